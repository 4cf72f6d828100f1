// Cell positions, shared by every part of Tessel. GL-free.
#pragma once

#include <climits>

// A cell position or offset in cells, origin at the lower-left corner.
struct Cell {
    int x;
    int y;
};

constexpr bool operator==(Cell a, Cell b) {
    return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(Cell a, Cell b) {
    return !(a == b);
}

// Stands for "no cell": lies outside every world and is never the cell of a
// real position.
constexpr Cell noCell = {INT_MIN, INT_MIN};
