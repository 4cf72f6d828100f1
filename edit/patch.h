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
