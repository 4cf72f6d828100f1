// Undo and redo on the real program: strokes, z and a run taken back and
// done again with Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z typed through XTest, the
// cells read back through X.
//
// Without arguments the 256 x 256 world fills the 512 x 512 window at zoom
// 2: cell (x, y) is the GL pixel block (2x, 2y) to (2x + 1, 2y + 1), and
// the pointer at (2x, 511 - 2y) lies over it.
#include "tests/support/e2efixture.h"
#include "tests/support/overlayreader.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace {

constexpr int side = 512;  // window pixels
constexpr unsigned leftButton = 1;

using Spot = std::pair<int, int>;

bool includes(const Spots& larger, const Spots& smaller) {
    return std::includes(larger.begin(), larger.end(), smaller.begin(), smaller.end());
}

class EndToEndUndo : public EndToEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EndToEndTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(launchFocused({}, &picture));
        ASSERT_FALSE(greenPixels(picture).empty());
    }

    // Types a key with modifiers and gives the cells of the picture it leads to.
    Spots tap(KeySym key, unsigned modifiers = noModifiers) {
        EXPECT_TRUE(tapKey(display, key, modifiers));
        picture = waitForUpdate(display, window, picture);
        return shownCells(picture);
    }

    Spots undo() { return tap(XK_z, controlModifier); }

    void dragCells(Spot from, Spot to) {
        dragPointer(display, window, leftButton, 2 * from.first, side - 1 - 2 * from.second,
                    2 * to.first, side - 1 - 2 * to.second, 8);
        picture = waitForUpdate(display, window, picture);
    }

    // The overlay's generation number, read with the overlay shown for a
    // moment; -2 when it doesn't read.
    long long shownGeneration() {
        tap(XK_n);
        long long generation = -2;
        char fps[32];
        const std::string line = readOverlayText(picture, 5, 5, 50);
        if (std::sscanf(line.c_str(), "gen: %lld  fps: %31s", &generation, fps) != 2)
            generation = -2;
        tap(XK_n);
        return generation;
    }

    WindowPicture picture;
};

TEST_F(EndToEndUndo, StrokesAndZComeBackAndGoAgain) {
    const Spots start = shownCells(picture);
    tap(XK_d);
    dragCells({20, 20}, {60, 40});
    const Spots stroked = shownCells(picture);
    ASSERT_TRUE(includes(stroked, start));
    ASSERT_GT(stroked.size(), start.size() + 30);
    const Spots scattered = tap(XK_z);
    ASSERT_GT(scattered.size(), stroked.size() + 5000);

    EXPECT_EQ(undo(), stroked) << "z undone";
    EXPECT_EQ(undo(), start) << "the stroke undone";
    EXPECT_EQ(tap(XK_y, controlModifier), stroked) << "the stroke redone with Ctrl+Y";
    EXPECT_EQ(tap(XK_z, controlModifier | shiftModifier), scattered)
        << "z redone with Ctrl+Shift+Z";
    EXPECT_EQ(undo(), stroked) << "z undone again";

    // A new stroke drops z from the redo list.
    tap(XK_e);
    dragCells({20, 20}, {40, 30});
    const Spots erased = shownCells(picture);
    EXPECT_TRUE(includes(stroked, erased));
    EXPECT_LT(erased.size(), stroked.size());
    readStdout(program);
    EXPECT_TRUE(tapKey(display, XK_y, controlModifier));
    EXPECT_EQ(waitForStdoutLines(program, 1), "Nothing to redo\n");
    EXPECT_EQ(shownCells(picture), erased);
}

TEST_F(EndToEndUndo, UndoingARunBringsBackItsFirstGenerationAndNumber) {
    const Spots start = shownCells(picture);
    const long long generation = shownGeneration();
    ASSERT_GE(generation, 0);
    tap(XK_g);
    sleepFor(300);
    tap(XK_g);
    ASSERT_NE(shownCells(picture), start);
    ASSERT_GT(shownGeneration(), generation);
    EXPECT_EQ(undo(), start);
    EXPECT_EQ(shownGeneration(), generation);
    EXPECT_TRUE(readStderr(program).empty()) << readStderr(program);
}

}  // namespace
