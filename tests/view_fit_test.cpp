// The view that F fits to a box of cells: the zoom, and where the box then
// lies in the window, pixel for pixel.
#include "view/view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FitCase {
    const char* name;
    CellBox box;
    int windowWidth, windowHeight;
    float zoom;
    double left, bottom;  // the box's lower-left corner in window pixels
};

// The view puts world point p at M + zoom (p + offset - M), M the integer
// half of the window, unturned.
double windowPixel(int cell, float offset, int windowSide, float zoom) {
    const double half = windowSide / 2;
    return half + double(zoom) * (cell + double(offset) - half);
}

TEST(FitView, LargestZoomWithItsMarginAndTheBoxCentred) {
    const FitCase cases[] = {
        // 496 pixels inside the margins hold a glider 165 pixels a cell; the
        // odd pixel left over goes to the left and the bottom.
        {"glider", {100, 50, 3, 3}, 512, 512, 165.0f, 9, 9},
        // 256 cells fit 496 pixels once: zoom 1, whatever the height allows.
        {"full width", {0, 10, 256, 191}, 512, 512, 1.0f, 128, 161},
        {"odd window", {10, 10, 5, 1}, 511, 300, 99.0f, 8, 101},
        // Wider than the window less its margins: 1/2, each pixel over 2 x 2 cells.
        {"a little too wide", {0, 0, 500, 20}, 512, 512, 0.5f, 131, 251},
        {"eight times too large", {0, 0, 4000, 4000}, 600, 600, 0.125f, 50, 50},
        // 4000 cells at 1/8 need 500 pixels, 16 more than the 484 there are.
        {"the height decides", {0, 0, 4000, 4000}, 600, 500, 0.0625f, 175, 125},
        // A window no larger than its margins still shows the box; below
        // zoom 1 whole-cell offsets centre it to within half a cell.
        {"tiny window", {0, 0, 3, 1}, 10, 10, 0.25f, 4.75, 5},
        {"one cell", {7, 9, 1, 1}, 40, 30, 14.0f, 13, 8},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FittedView view = fitView(c.box, c.windowWidth, c.windowHeight);
        EXPECT_EQ(view.zoom, c.zoom);
        const double left = windowPixel(c.box.x, view.offsetX, c.windowWidth, view.zoom);
        const double bottom = windowPixel(c.box.y, view.offsetY, c.windowHeight, view.zoom);
        // The offsets are floats: a hundredth of a pixel off at zoom 165.
        EXPECT_NEAR(left, c.left, 0.01);
        EXPECT_NEAR(bottom, c.bottom, 0.01);
        // Below zoom 1 the offsets are whole cells, so that every pixel
        // covers its own square of cells.
        if (view.zoom < 1.0f) {
            EXPECT_EQ(view.offsetX, std::round(view.offsetX));
            EXPECT_EQ(view.offsetY, std::round(view.offsetY));
        }
    }
}

}  // namespace
