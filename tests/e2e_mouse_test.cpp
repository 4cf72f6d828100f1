// The mouse on the real program: view gestures with buttons and modifiers,
// and the drawing tools, driven by XTest and read back through X.
//
// Without arguments the 256 x 256 world fills the 512 x 512 window at zoom
// 2: cell (x, y) is the GL pixel block (2x, 2y) to (2x + 1, 2y + 1), and
// the pointer at (2x, 511 - 2y) lies over it.
#include "tests/support/e2efixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int side = 512;  // window pixels
constexpr int worldSide = 256;

constexpr unsigned leftButton = 1;
constexpr unsigned middleButton = 2;

// Long enough for a frame after input that changes nothing visible.
constexpr int quietMs = 400;

using Spot = std::pair<int, int>;

// The live cells the picture shows in the default view.
Spots shownCells(const WindowPicture& picture) {
    Spots cells;
    for (const Spot& pixel : greenPixels(picture))
        cells.insert({pixel.first / 2, pixel.second / 2});
    return cells;
}

// The pixels turned a quarter counter-clockwise about the window centre.
Spots turnedQuarter(const Spots& spots) {
    Spots turned;
    for (const Spot& s : spots)
        turned.insert({side - 1 - s.second, s.first});
    return turned;
}

bool touches(const Spot& a, const Spot& b) {
    return std::abs(a.first - b.first) <= 1 && std::abs(a.second - b.second) <= 1;
}

// The cells can all be reached from one another through touching cells.
bool connected(const Spots& cells) {
    if (cells.empty())
        return false;
    Spots reached = {*cells.begin()};
    std::vector<Spot> open = {*cells.begin()};
    while (!open.empty()) {
        const Spot cell = open.back();
        open.pop_back();
        for (const Spot& other : cells)
            if (!reached.count(other) && touches(cell, other)) {
                reached.insert(other);
                open.push_back(other);
            }
    }
    return reached.size() == cells.size();
}

bool nextTo(const Spots& cells, const Spot& cell) {
    for (const Spot& c : cells)
        if (touches(c, cell))
            return true;
    return false;
}

class EndToEndMouse : public EndToEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EndToEndTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(launch({}));
        focusWindow(display, window);
        picture = waitForFirstFrame(display, window);
        ASSERT_FALSE(greenPixels(picture).empty());
    }

    // Types the keys and takes the picture they lead to.
    void type(const std::string& keys, int timeoutMs = 1000) {
        ASSERT_TRUE(typeText(display, keys));
        picture = waitForUpdate(display, window, picture, timeoutMs);
    }

    // Clears the world ("c") and chooses a tool by its key.
    void clearAndChoose(char tool) {
        type("c");
        ASSERT_TRUE(greenPixels(picture).empty());
        ASSERT_TRUE(typeCharacter(display, tool));
    }

    void dragCells(Spot from, Spot to, int steps) {
        dragPointer(display, window, leftButton, 2 * from.first, side - 1 - 2 * from.second,
                    2 * to.first, side - 1 - 2 * to.second, steps);
    }

    void clickCell(Spot cell) {
        clickAt(display, window, 2 * cell.first, side - 1 - 2 * cell.second, leftButton);
    }

    // Waits for the picture that follows the input.
    void update(int timeoutMs = 1000) { picture = waitForUpdate(display, window, picture, timeoutMs); }

    WindowPicture picture;
};

TEST_F(EndToEndMouse, LeftDragPansThePictureByTheDrag) {
    const Spots start = greenPixels(picture);
    dragPointer(display, window, leftButton, 200, 200, 260, 170, 6);
    update();
    // 60 pixels right; 30 pixels up the screen, which is up in GL as well.
    EXPECT_EQ(greenPixels(picture), shifted(start, 60, 30));
    dragPointer(display, window, leftButton, 300, 300, 250, 340, 3);
    update();
    EXPECT_EQ(greenPixels(picture), shifted(start, 10, -10));
}

TEST_F(EndToEndMouse, ShiftWithTheLeftButtonZoomsLikeTheMiddleButton) {
    const WindowPicture start = picture;
    // One motion of 50 pixels: the zoom goes from 2 to 3 and back exactly.
    dragPointer(display, window, middleButton, 250, 200, 250, 250, 1);
    update();
    const WindowPicture zoomed = picture;
    EXPECT_FALSE(samePicture(zoomed, start));
    // The seed at the window centre grows by half.
    EXPECT_EQ(greenPixels(zoomed).size(), greenPixels(start).size() * 9 / 4);

    dragPointer(display, window, leftButton, 250, 250, 250, 200, 1, shiftModifier);
    update();
    EXPECT_TRUE(samePicture(picture, start));
    dragPointer(display, window, leftButton, 250, 200, 250, 250, 1, shiftModifier);
    update();
    EXPECT_TRUE(samePicture(picture, zoomed));
}

TEST_F(EndToEndMouse, CtrlWithTheLeftButtonRotates) {
    const Spots start = greenPixels(picture);
    // 270 pixels to the right turn the view by 90 degrees.
    dragPointer(display, window, leftButton, 100, 300, 370, 300, 1, controlModifier);
    update();
    EXPECT_EQ(greenPixels(picture), turnedQuarter(start));
}

TEST_F(EndToEndMouse, LeftThenMiddleRotatesAndEitherReleaseEndsIt) {
    const Spots start = greenPixels(picture);
    for (unsigned firstReleased : {middleButton, leftButton}) {
        SCOPED_TRACE(firstReleased == leftButton ? "left released first" : "middle released first");
        const Spots before = greenPixels(picture);
        movePointer(display, window, 100, 300);
        pressButton(display, leftButton);
        pressButton(display, middleButton);
        movePointer(display, window, 370, 300);
        update();
        EXPECT_EQ(greenPixels(picture), turnedQuarter(before));
        // With one button still held the pointer no longer moves the view.
        releaseButton(display, firstReleased);
        movePointer(display, window, 200, 100);
        movePointer(display, window, 300, 400);
        releaseButton(display, firstReleased == leftButton ? middleButton : leftButton);
        update(quietMs);
        EXPECT_EQ(greenPixels(picture), turnedQuarter(before));
    }
    EXPECT_EQ(greenPixels(picture), turnedQuarter(turnedQuarter(start)));
}

TEST_F(EndToEndMouse, DrawPressWithoutMovingChangesNothing) {
    clearAndChoose('d');
    clickCell({100, 100});
    update(quietMs);
    EXPECT_TRUE(greenPixels(picture).empty());
}

TEST_F(EndToEndMouse, DrawDragLeavesAConnectedLine) {
    struct Stroke {
        const char* name;
        Spot from;
        Spot to;
        int steps;
    };
    const Stroke strokes[] = {
        {"across five cells", {100, 100}, {105, 100}, 5},
        {"slow diagonal", {20, 30}, {60, 70}, 40},
        {"fast with large jumps", {30, 200}, {230, 40}, 3},
    };
    for (const Stroke& stroke : strokes) {
        SCOPED_TRACE(stroke.name);
        clearAndChoose('d');
        dragCells(stroke.from, stroke.to, stroke.steps);
        update();
        const Spots cells = shownCells(picture);
        EXPECT_TRUE(connected(cells));
        EXPECT_TRUE(nextTo(cells, stroke.from));
        EXPECT_TRUE(nextTo(cells, stroke.to));
        EXPECT_GE(int(cells.size()), std::max(std::abs(stroke.to.first - stroke.from.first),
                                              std::abs(stroke.to.second - stroke.from.second)));
    }
}

TEST_F(EndToEndMouse, EraseClearsTheCellsItCrosses) {
    clearAndChoose('d');
    for (int row = 100; row <= 110; ++row)
        dragCells({80, row}, {180, row}, 4);
    update();
    const Spots band = shownCells(picture);
    ASSERT_GE(band.size(), 11u * 95u);

    ASSERT_TRUE(typeCharacter(display, 'e'));
    dragCells({130, 90}, {130, 120}, 6);
    update();
    const Spots left = shownCells(picture);
    std::set<int> brokenRows;
    for (const Spot& cell : band) {
        if (left.count(cell))
            continue;
        EXPECT_GE(cell.first, 129) << cell.first << ", " << cell.second;
        EXPECT_LE(cell.first, 131) << cell.first << ", " << cell.second;
        brokenRows.insert(cell.second);
    }
    // Every row of the band is cut, and nothing was drawn.
    std::set<int> bandRows;
    for (const Spot& cell : band)
        bandRows.insert(cell.second);
    EXPECT_EQ(brokenRows, bandRows);
    for (const Spot& cell : left)
        EXPECT_TRUE(band.count(cell)) << cell.first << ", " << cell.second;
}

TEST_F(EndToEndMouse, ToggleFlipsALiveCellDeadAndBack) {
    clearAndChoose('d');
    dragCells({60, 60}, {70, 60}, 5);
    update();
    const Spots line = shownCells(picture);
    ASSERT_FALSE(line.empty());
    const Spot cell = *std::next(line.begin(), line.size() / 2);

    ASSERT_TRUE(typeCharacter(display, 't'));
    clickCell(cell);
    update();
    Spots expected = line;
    expected.erase(cell);
    EXPECT_EQ(shownCells(picture), expected);
    // Moving with the button held flips nothing further.
    dragCells(cell, {cell.first + 20, cell.second + 5}, 5);
    update();
    EXPECT_EQ(shownCells(picture), line);
}

TEST_F(EndToEndMouse, ToggleOutsideTheWorldChangesNothing) {
    // At zoom 1 the world covers the middle 256 x 256 pixels of the window.
    type("c-");
    ASSERT_TRUE(typeCharacter(display, 't'));
    const Spot insideCell = {10, 10};  // pixel (138, 138), pointer row 373
    const WindowPicture empty = picture;
    const Spot outside[] = {{40, 40}, {470, 470}, {500, 256}, {256, 60}};
    for (const Spot& pointer : outside)
        clickAt(display, window, pointer.first, pointer.second, leftButton);
    update(quietMs);
    EXPECT_TRUE(samePicture(picture, empty));
    // A press inside still toggles, so the presses above were seen.
    clickAt(display, window, 128 + insideCell.first, 383 - insideCell.second, leftButton);
    update();
    EXPECT_EQ(greenPixels(picture), (Spots{{128 + insideCell.first, 128 + insideCell.second}}));
}

}  // namespace
