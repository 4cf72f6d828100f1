// The geometry of a selection: boxes of cells between two corners, clipped
// to the world, and turned about their centre. GL-free.
#pragma once

#include "ground/cell.h"

// The box of cells from `a` to `b`, both included, whichever corners they are.
CellBox boxBetween(Cell a, Cell b);

// True for a box without cells.
bool isEmptyBox(const CellBox& box);

// The part of `box` that lies in a width x height world; empty when none does.
CellBox clippedBox(const CellBox& box, int width, int height);

// The box a quarter turn gives `box` about its centre, either way: its
// width and height swapped. An odd difference between them leaves the
// half cell on the side that makes the opposite turn give `box` back.
CellBox turnedBox(const CellBox& box);


// The bounding box of the live cells of `cells` (one byte each, non-zero
// alive, rows from the bottom, width x height); empty without any.
CellBox liveCellsBox(const unsigned char* cells, int width, int height);
