// Printing boxes of cells in test expectations.
#pragma once

#include "ground/cell.h"

#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const CellBox& box) {
    return out << "{" << box.x << ", " << box.y << ", " << box.width << " x " << box.height
               << "}";
}
