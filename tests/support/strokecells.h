// The cells a Draw or Erase stroke must write, worked out on the CPU, for
// the in-process and the end-to-end tests alike.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

using CellSpot = std::pair<int, int>;

// The cells of the straight segment from cell `from` to cell `to`, both
// included: in every column it crosses (every row, for a steep segment) the
// cell whose centre lies nearest to the line between the two cell centres.
// Keep to segments without a tie between two cells: horizontal, vertical
// and diagonal ones, and those whose longer side spans an odd number of
// cells.
inline std::vector<CellSpot> segmentCells(CellSpot from, CellSpot to) {
    const int dx = to.first - from.first;
    const int dy = to.second - from.second;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    std::vector<CellSpot> cells;
    for (int k = 0; k <= steps; ++k) {
        // Rounds k * d / steps to the nearest whole number, halves away from 0.
        auto along = [&](int d) {
            if (steps == 0)
                return 0;
            const int twice = 2 * k * d / steps;
            return (twice + (twice > 0 ? 1 : twice < 0 ? -1 : 0)) / 2;
        };
        cells.push_back({from.first + along(dx), from.second + along(dy)});
    }
    return cells;
}

// The cells of a path through successive cells, joined segment by segment.
inline std::set<CellSpot> pathCells(const std::vector<CellSpot>& path) {
    std::set<CellSpot> cells;
    for (size_t i = 0; i + 1 < path.size(); ++i)
        for (const CellSpot& cell : segmentCells(path[i], path[i + 1]))
            cells.insert(cell);
    if (path.size() == 1)
        cells.insert(path[0]);
    return cells;
}
