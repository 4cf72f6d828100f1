// What the editing commands keep between events: the selection, a Select
// drag under way, the floating paste and Tessel's own copy; and the patch,
// the rectangle of cells they lift and lay down. GL-free: the functions
// over them are in edit/.
#pragma once

#include "ground/cell.h"

#include <cstddef>
#include <vector>

// The most live cells a patch holds: 128 MB of cells, all of a 4096 x 4096
// world. A selection or a pattern with more is refused with one line.
constexpr std::size_t largestPatchCells = std::size_t(1) << 24;

// The live cells of a width x height rectangle, relative to its lower-left
// corner, y upward as in the world, sorted by row from the bottom, then by
// column; the others are dead. Under a rule of more than two states "live"
// means in any state but dead: `states` then gives each cell of `live` its
// state (rules/staterule.h's numbering), and is empty while every one is
// alive (state 1), as in every patch of a two-state world.
struct CellPatch {
    int width = 0;
    int height = 0;
    std::vector<Cell> live;
    std::vector<unsigned char> states = {};
};

inline bool operator==(const CellPatch& a, const CellPatch& b) {
    return a.width == b.width && a.height == b.height && a.live == b.live &&
           a.states == b.states;
}

// The floating paste: a patch that follows the pointer until a click
// places it (edit/paste.h).
struct FloatingPaste {
    bool floating = false;  // a paste follows the pointer
    CellPatch patch;
    Cell offset{0, 0};      // the patch's lower-left corner from the cell under the pointer
};

struct EditState {
    CellBox selection{0, 0, 0, 0};  // selected cells, inside the world; empty for none
    bool selecting = false;         // a Select drag runs
    Cell selectFrom = noCell;       // the cell the drag was pressed on
    bool selectMoved = false;       // the pointer moved since that press
    FloatingPaste paste;            // follows the pointer while floating
    bool copied = false;            // Tessel's own copy holds the last copy or cut
    CellPatch copy;
};
