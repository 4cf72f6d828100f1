// What the real program shows of the view and the population, read from
// its window: the overlay's zoom and the cell under the pointer as X moves
// it, and the population graph that G shows and hides.
#include "tests/support/e2efixture.h"
#include "tests/support/overlayreader.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool, ...) would break its headers.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdint>
#include <string>

namespace {

// A glider of 5 cells, far from the edges of the default world.
const char* gliderText = "#Life 1.05\n.*.\n..*\n***\n";

class EndToEndOverlay : public EndToEndTest {
protected:
    void start(const std::vector<std::string>& args) {
        ASSERT_NO_FATAL_FAILURE(launch(args));
        waitForFirstFrame(display, window);
        focusWindow(display, window);
    }

    void type(char character) { ASSERT_TRUE(typeCharacter(display, character)); }

    // Polls until the text `length` glyphs long at (x, baseline) reads
    // `expected`; gives the last text read.
    std::string waitForText(int x, int baseline, int length, const std::string& expected,
                            int timeoutMs = 3000) {
        return waitForOverlayText(display, window, x, baseline, length, expected, timeoutMs);
    }

    std::string waitForInfo(const std::string& expected) {
        return waitForText(5, 5, 55, expected);
    }
};

// The pointer at window pixel (x, y), y down, of the default view: zoom 2,
// the 256 x 256 world filling the 512 x 512 window.
TEST_F(EndToEndOverlay, NamesTheZoomAndTheCellUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(start({}));
    type('n');
    struct Step {
        const char* what;
        int x, y;    // the pointer, or -1 to leave it
        char key;    // typed after moving it, or 0
        const char* line;
    };
    const Step steps[] = {
        {"the world centre", 256, 256, 0, "gen: 0  fps: 0.00  zoom: 2  x: 0  y: 0"},
        {"the top-left cell", 0, 0, 0, "gen: 0  fps: 0.00  zoom: 2  x: -128  y: -128"},
        {"the bottom-right cell", 511, 511, 0, "gen: 0  fps: 0.00  zoom: 2  x: 127  y: 127"},
        {"one cell right, one down", 100, 50, 0, "gen: 0  fps: 0.00  zoom: 2  x: -78  y: -103"},
        // At zoom 1 the world is the window's middle quarter: beside it no cell.
        {"zoom 1", -1, -1, '-', "gen: 0  fps: 0.00  zoom: 1"},
        {"zoom 1 over the world", 200, 300, 0, "gen: 0  fps: 0.00  zoom: 1  x: -56  y: 44"},
        // Zoom acts about the window's centre: the cell under the pointer moves.
        {"zoom 2 again", -1, -1, '+', "gen: 0  fps: 0.00  zoom: 2  x: -28  y: 22"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.x >= 0)
            movePointer(display, window, step.x, step.y);
        if (step.key != 0)
            type(step.key);
        EXPECT_EQ(waitForInfo(step.line), step.line);
    }
}

TEST_F(EndToEndOverlay, NamesNoCellOnceThePointerLeavesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(start({}));
    type('n');
    movePointer(display, window, 300, 300);
    ASSERT_EQ(waitForInfo("gen: 0  fps: 0.00  zoom: 2  x: 22  y: 22"),
              "gen: 0  fps: 0.00  zoom: 2  x: 22  y: 22");
    movePointer(display, window, 700, 300);  // beside the window, on the screen
    EXPECT_EQ(waitForInfo("gen: 0  fps: 0.00  zoom: 2"), "gen: 0  fps: 0.00  zoom: 2");
}

// The graph's box in the default window: 240 x 120 pixels, 4 from the top
// and right edges; its labels and the plot inside (view/graph.h).
constexpr int boxLeft = 268, boxBottom = 388;
constexpr int plotLeft = 274, plotBottom = 414, plotWidth = 228, plotTop = 481;
constexpr int topBaseline = 491, bottomBaseline = 397;
constexpr std::uint32_t lineColour = 0xFFCC00;
constexpr std::uint32_t boxColour = 0x1A1A1A;

// A still life of 5 cells: the line is level at the top of the plot, from
// the first generation to the last, and G hides it all again.
TEST_F(EndToEndOverlay, GShowsTheGraphOfTheGenerationsComputedAndHidesIt) {
    ASSERT_NO_FATAL_FAILURE(start({writePattern("glider.lif", gliderText)}));
    const WindowPicture without = capturePicture(display, window);
    type('G');
    EXPECT_EQ(waitForText(plotLeft, topBaseline, 10, "5 cells"), "5 cells");
    EXPECT_EQ(waitForText(plotLeft, bottomBaseline, 10, "gen 0"), "gen 0");
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(tapKey(display, XK_Tab));
    EXPECT_EQ(waitForText(plotLeft + plotWidth - 9 * 6, bottomBaseline, 6, "gen 12"), "gen 12");
    const WindowPicture with = capturePicture(display, window);
    EXPECT_EQ(pixelAt(with, boxLeft, boxBottom), boxColour);
    EXPECT_EQ(pixelAt(with, 511 - 4, 511 - 4), boxColour);
    EXPECT_EQ(pixelAt(with, boxLeft - 1, boxBottom), pixelAt(without, boxLeft - 1, boxBottom));
    for (int x = plotLeft; x < plotLeft + plotWidth - 1; ++x)
        ASSERT_EQ(pixelAt(with, x, plotTop), lineColour) << "column " << x;
    for (int y = plotBottom + 1; y < plotTop; ++y)
        ASSERT_NE(pixelAt(with, plotLeft + 100, y), lineColour) << "row " << y;
    type('G');
    const WindowPicture hidden = waitForUpdate(display, window, with, 2000);
    for (int y = boxBottom; y < 508; ++y)
        for (int x = boxLeft; x < 508; ++x)
            ASSERT_NE(pixelAt(hidden, x, y), boxColour) << x << ", " << y;
}

}  // namespace
