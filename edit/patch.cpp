#include "edit/patch.h"

#include "edit/selection.h"

#include <algorithm>

namespace {

bool rowFirst(Cell a, Cell b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

// Where cell (x, y) of a w x h rectangle goes; y grows upward.
Cell turnedCell(Cell cell, int w, int h, PatchTurn turn) {
    switch (turn) {
    case PatchTurn::clockwise: return {cell.y, w - 1 - cell.x};
    case PatchTurn::anticlockwise: return {h - 1 - cell.y, cell.x};
    case PatchTurn::flipLeftRight: return {w - 1 - cell.x, cell.y};
    case PatchTurn::flipTopBottom: return {cell.x, h - 1 - cell.y};
    }
    return cell;
}

bool isTurn(PatchTurn turn) {
    return turn == PatchTurn::clockwise || turn == PatchTurn::anticlockwise;
}

}  // namespace

CellPatch turnedPatch(const CellPatch& patch, PatchTurn turn) {
    CellPatch turned;
    turned.width = isTurn(turn) ? patch.height : patch.width;
    turned.height = isTurn(turn) ? patch.width : patch.height;
    turned.live.reserve(patch.live.size());
    for (Cell cell : patch.live)
        turned.live.push_back(turnedCell(cell, patch.width, patch.height, turn));
    std::sort(turned.live.begin(), turned.live.end(), rowFirst);
    return turned;
}

CellPatch patchFromBytes(const unsigned char* cells, int width, int height, bool trimmed) {
    CellPatch patch;
    int left = width, right = -1, bottom = height, top = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (cells[std::size_t(y) * width + x]) {
                patch.live.push_back({x, y});
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    if (!trimmed) {
        patch.width = width;
        patch.height = height;
        return patch;
    }
    if (patch.live.empty())
        return patch;
    for (Cell& cell : patch.live)
        cell = {cell.x - left, cell.y - bottom};
    patch.width = right - left + 1;
    patch.height = top - bottom + 1;
    return patch;
}

std::vector<unsigned char> bytesOfPatch(const CellPatch& patch) {
    std::vector<unsigned char> cells(std::size_t(patch.width) * patch.height, 0);
    for (Cell cell : patch.live)
        cells[std::size_t(cell.y) * patch.width + cell.x] = 1;
    return cells;
}

// In long long: a corner far beside the world plus a cell of the patch may
// lie beyond int.
PatchPlacement placePatch(const CellPatch& patch, Cell corner, int width, int height) {
    PatchPlacement placement;
    for (Cell cell : patch.live) {
        const long long x = (long long)corner.x + cell.x;
        const long long y = (long long)corner.y + cell.y;
        if (x >= 0 && x < width && y >= 0 && y < height)
            placement.inside.push_back({int(x), int(y)});
        else
            ++placement.dropped;
    }
    placement.area = clippedBox({corner.x, corner.y, patch.width, patch.height}, width, height);
    return placement;
}
