// The world a pattern file asks for when the command line gives no size.
#include "patterns/pattern.h"

#include <algorithm>

namespace {

// The default world's side: no pattern makes the world smaller.
constexpr long long smallestSide = 256;
// The margin around the box on every side: at least this many cells, and
// a quarter of the box's side.
constexpr long long smallestMargin = 32;

// The smallest side n >= smallestSide whose centre, n / 2 in integers,
// holds the cells from centre + low to centre + high with `margin` cells
// to spare on both sides: low + n / 2 >= margin and
// high + n / 2 <= n - 1 - margin.
long long sideHolding(long long low, long long high) {
    const long long boxSide = high - low + 1;
    const long long margin = std::max(smallestMargin, (boxSide + 3) / 4);
    const long long below = margin - low;       // cells the centre needs below it
    const long long above = high + 1 + margin;  // and from it on
    long long side = std::max({smallestSide, 2 * below, 2 * above - 1});
    while (side / 2 < below || side - side / 2 < above)
        ++side;
    return side;
}

}  // namespace

WorldSize worldSizeHolding(const PatternBox& box) {
    return {sideHolding(box.left, box.right), sideHolding(box.bottom, box.top)};
}
