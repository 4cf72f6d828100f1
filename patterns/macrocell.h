// The macrocell reader: "[M2]", "#" lines, then a quadtree written one node
// a line, whose nodes are shared, so that a small file can hold a pattern
// far larger than any world.
#pragma once

#include "patterns/formats.h"

// File cells from (left, top) to (right, bottom), both included, y downward;
// empty when left > right.
struct FileWindow {
    long long left, top, right, bottom;
};

// The most nodes a macrocell file may have: a pattern that fits the largest
// world, 16384 x 16384, lies in at most 2049 x 2049 leaves, 1025 x 1025 nodes
// of the level above and so on, some 5.6 million in all.
constexpr long long mostMacrocellNodes = 6000000;

// Reads a two-state macrocell file, positioned: a root of level k has its
// top-left cell at (-2^(k-1), 1 - 2^(k-1)). The live cells' extent is
// measured from the tree before any cell is given, and set as result.box;
// only the runs inside `window` go to the sink (none for a null sink), the
// live cells outside it are counted in cellsDropped, so no more of the tree
// is expanded than the window holds. A multi-state file, one of more than
// mostMacrocellNodes nodes, and one whose live cells span more than the
// largest world or lie past farthestCoordinate are refused; a broken file
// gives no cells.
PatternResult readMacrocell(std::string_view bytes, const FileWindow& window, RunSink sink,
                            void* context);
