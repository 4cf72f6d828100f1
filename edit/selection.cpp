/*
 * Works out boxes of cells, each a corner with the lowest x and y plus a width and height, so that
 * x + width is the first column past the box. A selection can be built from two cells, clipped to
 * the world, turned in place or fitted around the live cells of a byte grid.
 */
#include "edit/selection.h"

#include <algorithm>
#include <cstddef>

// Both corners belong to the box, hence the + 1: (5, 2) and (3, 2) give x 3, y 2, width 3, height
// 1.
CellBox boxBetween(Cell a, Cell b) {
    const long long left = std::min(a.x, b.x);
    const long long bottom = std::min(a.y, b.y);
    const long long width = (long long)std::max(a.x, b.x) - left + 1;
    const long long height = (long long)std::max(a.y, b.y) - bottom + 1;
    // Corners at the far ends of int would span more than an int holds.
    return {int(left), int(bottom), int(std::min<long long>(width, INT_MAX)),
            int(std::min<long long>(height, INT_MAX))};
}

bool isEmptyBox(const CellBox& box) {
    return box.width <= 0 || box.height <= 0;
}

CellBox clippedBox(const CellBox& box, int width, int height) {
    // In a world 10 wide, a box at x -2 of width 5 keeps columns 0 to 2.
    const long long left = std::max<long long>(box.x, 0);
    const long long bottom = std::max<long long>(box.y, 0);
    const long long right = std::min<long long>((long long)box.x + box.width, width);
    const long long top = std::min<long long>((long long)box.y + box.height, height);
    if (left >= right || bottom >= top)
        return {0, 0, 0, 0};
    return {int(left), int(bottom), int(right - left), int(top - bottom)};
}

// Division truncates toward zero, so the shifts of the two ways cancel.
CellBox turnedBox(const CellBox& box) {
    // A 5 x 2 box at (0, 0) becomes 2 x 5 at (1, -1), and turning that gives the first box again.
    // The result isn't clipped.
    const int shiftX = (box.width - box.height) / 2;
    const int shiftY = (box.height - box.width) / 2;
    return {box.x + shiftX, box.y + shiftY, box.height, box.width};
}


CellBox liveCellsBox(const unsigned char* cells, int width, int height) {
    int left = width, right = -1, bottom = height, top = -1;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = cells + std::size_t(y) * width;
        for (int x = 0; x < width; ++x)
            if (row[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                // Rows come in increasing y, so the latest live row is the highest.
                top = y;
            }
    }
    if (right < 0)
        return {0, 0, 0, 0};
    return {left, bottom, right - left + 1, top - bottom + 1};
}
