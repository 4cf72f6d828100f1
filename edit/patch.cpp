/*
 * Turns, trims, filters, places and groups patches held as a sparse list of cells, `live`, with a
 * parallel list `states` that is empty when all cells are in state 1. Whatever reorders or drops
 * cells must do the same to their states, since the two are matched by index alone. patchFromBytes
 * and bytesOfPatch convert between this form and a full byte grid.
 */
#include "edit/patch.h"

#include "edit/selection.h"

#include <algorithm>

namespace {

bool rowFirst(Cell a, Cell b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

// Where cell (x, y) of a w x h rectangle goes; y grows upward.
Cell turnedCell(Cell cell, int w, int h, PatchTurn turn) {
    // In a patch 3 wide and 2 high, clockwise takes the top-left cell (0, 1) to (1, 2), the top
    // right of the turned patch, which is 2 wide and 3 high.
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

void sortPatchCells(CellPatch& patch) {
    if (patch.states.empty()) {
        std::sort(patch.live.begin(), patch.live.end(), rowFirst);
        patch.live.erase(std::unique(patch.live.begin(), patch.live.end()), patch.live.end());
        return;
    }
    // The states go where their cells go.
    std::vector<std::size_t> order(patch.live.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Stable, so that equal cells keep their listed order and the loop below, which skips repeats,
    // keeps the first one's state: (2, 0) in state 3 and then in state 1 stays in state 3.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return rowFirst(patch.live[a], patch.live[b]);
    });
    std::vector<Cell> cells;
    std::vector<unsigned char> states;
    cells.reserve(order.size());
    states.reserve(order.size());
    for (std::size_t i : order)
        if (cells.empty() || cells.back() != patch.live[i]) {
            cells.push_back(patch.live[i]);
            states.push_back(patch.states[i]);
        }
    patch.live = std::move(cells);
    patch.states = std::move(states);
}

void dropPlainStates(CellPatch& patch) {
    if (std::all_of(patch.states.begin(), patch.states.end(),
                    [](unsigned char cellState) { return cellState == 1; }))
        patch.states.clear();
}

CellPatch turnedPatch(const CellPatch& patch, PatchTurn turn) {
    CellPatch turned;
    turned.width = isTurn(turn) ? patch.height : patch.width;
    turned.height = isTurn(turn) ? patch.width : patch.height;
    turned.live.reserve(patch.live.size());
    for (Cell cell : patch.live)
        turned.live.push_back(turnedCell(cell, patch.width, patch.height, turn));
    // Still matches turned.live, whose cells were pushed in the old order; the sort then moves
    // both lists together, as a turn or flip upsets the row order.
    turned.states = patch.states;
    sortPatchCells(turned);
    return turned;
}

CellPatch patchFromBytes(const unsigned char* cells, int width, int height, bool trimmed) {
    CellPatch patch;
    // The bounds start inside out, so the first live cell sets all four. The scan goes row by row
    // from the bottom, which leaves the cells already sorted.
    int left = width, right = -1, bottom = height, top = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (const unsigned char cellState = cells[std::size_t(y) * width + x]) {
                patch.live.push_back({x, y});
                patch.states.push_back(cellState);
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    dropPlainStates(patch);
    if (!trimmed) {
        patch.width = width;
        patch.height = height;
        return patch;
    }
    if (patch.live.empty())
        return patch;
    // Cells spanning x 3 to 5 in row 2 move to x 0 to 2 in row 0, in a patch 3 wide and 1 high.
    for (Cell& cell : patch.live)
        cell = {cell.x - left, cell.y - bottom};
    patch.width = right - left + 1;
    patch.height = top - bottom + 1;
    return patch;
}

// Relies on the patch's live cells lying inside its width x height rectangle, since the index is
// worked out from them directly.
std::vector<unsigned char> bytesOfPatch(const CellPatch& patch) {
    std::vector<unsigned char> cells(std::size_t(patch.width) * patch.height, 0);
    for (std::size_t i = 0; i < patch.live.size(); ++i)
        cells[std::size_t(patch.live[i].y) * patch.width + patch.live[i].x] =
            (unsigned char)patchCellState(patch, i);
    return cells;
}

CellPatch patchUpToState(const CellPatch& patch, int highest, long long* left) {
    *left = 0;
    // No state byte exceeds 255, and a patch without states comes back whole whatever `highest`
    // is.
    if (patch.states.empty() || highest >= 255)
        return patch;
    CellPatch kept;
    kept.width = patch.width;
    kept.height = patch.height;
    for (std::size_t i = 0; i < patch.live.size(); ++i) {
        if (patch.states[i] > highest) {
            ++*left;
            continue;
        }
        kept.live.push_back(patch.live[i]);
        kept.states.push_back(patch.states[i]);
    }
    // The cells left may all be in state 1: states 1, 3, 1 with `highest` 2 keep 1, 1, which
    // become an empty list, and *left is 1. The rectangle keeps its size.
    dropPlainStates(kept);
    return kept;
}

// In long long: a corner far beside the world plus a cell of the patch may
// lie beyond int.
PatchPlacement placePatch(const CellPatch& patch, Cell corner, int width, int height) {
    PatchPlacement placement;
    for (std::size_t i = 0; i < patch.live.size(); ++i) {
        const long long x = (long long)corner.x + patch.live[i].x;
        const long long y = (long long)corner.y + patch.live[i].y;
        if (x >= 0 && x < width && y >= 0 && y < height) {
            placement.inside.push_back({int(x), int(y)});
            if (!patch.states.empty())
                placement.states.push_back(patch.states[i]);
        } else {
            ++placement.dropped;
        }
    }
    // Covers the dead cells of the rectangle too, so it may hold something even when no live cell
    // landed inside.
    placement.area = clippedBox({corner.x, corner.y, patch.width, patch.height}, width, height);
    return placement;
}

std::vector<CellsInState> cellsByState(const std::vector<Cell>& cells,
                                       const std::vector<unsigned char>& states) {
    if (cells.empty())
        return {};
    if (states.empty())
        return {{1, cells}};
    std::vector<CellsInState> groups;
    // Maps a state byte to its group's index, -1 until that state turns up. The indices go stale
    // once the groups are sorted, so the sort waits until all cells are in: states 3, 1, 3 make
    // groups 3 and 1, then 1 and 3.
    std::vector<int> groupOf(256, -1);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        int& group = groupOf[states[i]];
        if (group < 0) {
            group = int(groups.size());
            groups.push_back({states[i], {}});
        }
        groups[std::size_t(group)].cells.push_back(cells[i]);
    }
    std::sort(groups.begin(), groups.end(),
              [](const CellsInState& a, const CellsInState& b) { return a.state < b.state; });
    return groups;
}
