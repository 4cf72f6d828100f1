// Cell geometry shared by every part of Tessel: positions, boxes and world
// sides, in cells. GL-free.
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

// A rectangle of cells: lower-left corner and size.
struct CellBox {
    int x;
    int y;
    int width;
    int height;
};

constexpr bool operator==(const CellBox& a, const CellBox& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const CellBox& a, const CellBox& b) {
    return !(a == b);
}

// A world's width and height in cells.
struct WorldSides {
    int width;
    int height;
};

constexpr bool operator==(WorldSides a, WorldSides b) {
    return a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(WorldSides a, WorldSides b) {
    return !(a == b);
}
