// A patch: a rectangle of cells lifted out of the world or read from a
// pattern, as copied, pasted, turned and flipped. GL-free.
#pragma once

#include "ground/editstate.h"

#include <cstddef>
#include <vector>

// The quarter turns and flips of a patch or a selection.
enum class PatchTurn {
    clockwise,
    anticlockwise,
    flipLeftRight,  // mirrored about the vertical middle line
    flipTopBottom,  // mirrored about the horizontal middle line
};

// The patch turned or flipped within its own rectangle (a turn swaps the
// rectangle's width and height).
CellPatch turnedPatch(const CellPatch& patch, PatchTurn turn);

// Puts the patch's cells in the order CellPatch keeps, each state with its
// cell; of a cell listed twice the first stays.
void sortPatchCells(CellPatch& patch);

// Empties patch.states when every cell is alive, as a patch of two states
// keeps them.
void dropPlainStates(CellPatch& patch);

// The patch of `cells`, one byte per cell (its state: 0 dead, 1 alive,
// more for the other states), rows from the bottom, width x height; all of
// them when `trimmed` is false, else only the box of its live cells (0 x 0
// without any). The caller keeps the count of live cells within
// largestPatchCells.
CellPatch patchFromBytes(const unsigned char* cells, int width, int height, bool trimmed);

// The patch as bytes in the layout patchFromBytes reads, each its state.
std::vector<unsigned char> bytesOfPatch(const CellPatch& patch);

// The state of cell `index` of patch.live.
inline int patchCellState(const CellPatch& patch, std::size_t index) {
    return patch.states.empty() ? 1 : patch.states[index];
}

// The patch without the cells of states above `highest`, which are
// counted in *left.
CellPatch patchUpToState(const CellPatch& patch, int highest, long long* left);

// Where the cells of a patch land in a width x height world with the
// patch's lower-left corner on `corner`, which may lie anywhere.
struct PatchPlacement {
    std::vector<Cell> inside;   // the live cells that land in the world
    std::vector<unsigned char> states;  // the state of each of them; empty: all alive
    long long dropped = 0;      // the live cells that fall outside it
    CellBox area{0, 0, 0, 0};   // the patch's rectangle clipped to the world
};

PatchPlacement placePatch(const CellPatch& patch, Cell corner, int width, int height);

// Cells of one state, as the engine writes them in one draw.
struct CellsInState {
    int state;
    std::vector<Cell> cells;
};

// The cells grouped by state, states in increasing order: one group of
// state 1 for cells without states (`states` empty), none for no cells.
std::vector<CellsInState> cellsByState(const std::vector<Cell>& cells,
                                       const std::vector<unsigned char>& states);
