// Comparing and printing boxes of cells in test expectations.
#pragma once

#include "engine/region.h"

#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const CellBox& box) {
    return out << "{" << box.x << ", " << box.y << ", " << box.width << " x " << box.height
               << "}";
}

inline bool operator==(const CellBox& a, const CellBox& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
