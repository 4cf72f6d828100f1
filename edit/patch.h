// A patch: a rectangle of cells lifted out of the world or read from a
// pattern, as copied, pasted, turned and flipped. GL-free.
#pragma once

#include "app/cell.h"
#include "engine/region.h"

#include <cstddef>
#include <vector>

// The most live cells a patch holds: 128 MB of cells, all of a 4096 x 4096
// world. A selection or a pattern with more is refused with one line.
constexpr std::size_t largestPatchCells = std::size_t(1) << 24;

// The live cells of a width x height rectangle, relative to its lower-left
// corner, y upward as in the world, sorted by row from the bottom, then by
// column; the others are dead.
struct CellPatch {
    int width = 0;
    int height = 0;
    std::vector<Cell> live;
};

bool operator==(const CellPatch& a, const CellPatch& b);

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

// The patch of `cells`, one byte per cell (non-zero alive), rows from the
// bottom, width x height; all of them when `trimmed` is false, else only
// the box of its live cells (0 x 0 without any). The caller keeps the
// count of live cells within largestPatchCells.
CellPatch patchFromBytes(const unsigned char* cells, int width, int height, bool trimmed);

// The patch as bytes in the layout patchFromBytes reads.
std::vector<unsigned char> bytesOfPatch(const CellPatch& patch);

// Where the cells of a patch land in a width x height world with the
// patch's lower-left corner on `corner`, which may lie anywhere.
struct PatchPlacement {
    std::vector<Cell> inside;   // the live cells that land in the world
    long long dropped = 0;      // the live cells that fall outside it
    CellBox area{0, 0, 0, 0};   // the patch's rectangle clipped to the world
};

PatchPlacement placePatch(const CellPatch& patch, Cell corner, int width, int height);
