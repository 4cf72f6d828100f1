// The mouse on the real program: view gestures with buttons and modifiers,
// and the drawing tools, driven by XTest and read back through X.
//
// Without arguments the 256 x 256 world fills the 512 x 512 window at zoom
// 2: cell (x, y) is the GL pixel block (2x, 2y) to (2x + 1, 2y + 1), and
// the pointer at (2x, 511 - 2y) lies over it.
#include "tests/support/e2efixture.h"
#include "tests/support/strokecells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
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

// The pixels turned a quarter counter-clockwise about the window centre.
Spots turnedQuarter(const Spots& spots) {
    Spots turned;
    for (const Spot& s : spots)
        turned.insert({side - 1 - s.second, s.first});
    return turned;
}

// The cells of a drag as dragPointer moves the pointer: the press, then
// `steps` positions evenly spaced in whole pixels, joined cell to cell.
Spots dragCellsWritten(Spot from, Spot to, int steps) {
    const int x0 = 2 * from.first, y0 = side - 1 - 2 * from.second;
    const int x1 = 2 * to.first, y1 = side - 1 - 2 * to.second;
    std::vector<CellSpot> path = {from};
    for (int i = 1; i <= steps; ++i) {
        const int x = x0 + (x1 - x0) * i / steps;
        const int y = y0 + (y1 - y0) * i / steps;
        path.push_back({x / 2, (side - 1 - y) / 2});
    }
    return pathCells(path);
}

// The pixels of cells at zoom 2 with the world filling the window.
Spots cellPixels(const Spots& cells) {
    Spots pixels;
    for (const Spot& cell : cells)
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                pixels.insert({2 * cell.first + dx, 2 * cell.second + dy});
    return pixels;
}

class EndToEndMouse : public EndToEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EndToEndTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(launchFocused({}, &picture));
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

// Exactly the cells under the pointer's path, the first and the last
// included: a stroke used to light the row below and the column left of
// it, and leave out its end cell.
TEST_F(EndToEndMouse, DrawDragWritesExactlyTheCellsOfThePath) {
    struct Stroke {
        const char* name;
        Spot from;
        Spot to;
        int steps;
    };
    const Stroke strokes[] = {
        {"across five cells", {100, 100}, {105, 100}, 5},
        {"slow diagonal", {20, 30}, {60, 70}, 40},
        {"up", {200, 20}, {200, 51}, 4},
        {"fast with large jumps", {15, 200}, {222, 40}, 3},
    };
    for (const Stroke& stroke : strokes) {
        SCOPED_TRACE(stroke.name);
        clearAndChoose('d');
        dragCells(stroke.from, stroke.to, stroke.steps);
        const Spots expected = dragCellsWritten(stroke.from, stroke.to, stroke.steps);
        picture = waitForGreen(display, window, cellPixels(expected), 2000);
        EXPECT_EQ(shownCells(picture), expected);
    }
}

TEST_F(EndToEndMouse, EraseClearsExactlyTheCellsItCrosses) {
    clearAndChoose('d');
    Spots band;
    for (int row = 100; row <= 110; ++row) {
        dragCells({80, row}, {180, row}, 4);
        for (int column = 80; column <= 180; ++column)
            band.insert({column, row});
    }
    picture = waitForGreen(display, window, cellPixels(band), 2000);
    ASSERT_EQ(shownCells(picture), band);

    ASSERT_TRUE(typeCharacter(display, 'e'));
    dragCells({130, 90}, {130, 120}, 6);
    Spots left = band;
    for (int row = 100; row <= 110; ++row)
        left.erase({130, row});
    picture = waitForGreen(display, window, cellPixels(left), 2000);
    EXPECT_EQ(shownCells(picture), left);
}

// A drag whose press went to another window (the root, which takes no
// grab) erased cells that no undo step held: Ctrl+Z said "Nothing to undo"
// and the cells never came back. Such a drag now changes nothing, with
// either tool, and the history stays whole.
TEST_F(EndToEndMouse, ADragWhosePressWasElsewhereChangesNothing) {
    clearAndChoose('d');
    Spots band;
    for (int row = 100; row <= 104; ++row) {
        dragCells({80, row}, {180, row}, 4);
        for (int column = 80; column <= 180; ++column)
            band.insert({column, row});
    }
    picture = waitForGreen(display, window, cellPixels(band), 2000);
    ASSERT_EQ(shownCells(picture), band);
    for (char tool : {'e', 'd'}) {
        SCOPED_TRACE(tool);
        ASSERT_TRUE(typeCharacter(display, tool));
        // From beside the window, across the band and the empty rows above it.
        dragPointer(display, window, leftButton, side + 150, side - 1 - 2 * 102, 2 * 120,
                    side - 1 - 2 * 106, 12);
        update(quietMs);
        EXPECT_EQ(shownCells(picture), band);
    }
    Spots withoutLastRow = band;
    for (int column = 80; column <= 180; ++column)
        withoutLastRow.erase({column, 104});
    ASSERT_TRUE(typeCharacter(display, 'z', controlModifier));  // the last stroke drawn
    picture = waitForGreen(display, window, cellPixels(withoutLastRow), 2000);
    EXPECT_EQ(shownCells(picture), withoutLastRow);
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

namespace {

constexpr unsigned wheelUpButton = 4;    // X buttons; GLUT gets 3 and 4
constexpr unsigned wheelDownButton = 5;

// The green pixels of `cells` at `zoom` about the window centre (256, 256)
// with the offset (offsetX, offsetY): each pixel whose centre lies in a
// live cell.
Spots zoomedPixels(const Spots& cells, double zoom, double offsetX, double offsetY) {
    Spots pixels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double u = (x + 0.5 - 256) / zoom + 256 - offsetX;
            const double v = (y + 0.5 - 256) / zoom + 256 - offsetY;
            if (cells.count({int(std::floor(u)), int(std::floor(v))}))
                pixels.insert({x, y});
        }
    return pixels;
}

// A wheel notch zooms about the pointer and, in Toggle mode, flips no
// cell; the sideways wheel and side buttons change nothing.
TEST_F(EndToEndMouse, WheelZoomsAboutThePointerAndNoButtonButTheLeftToggles) {
    const Spots seed = shownCells(picture);
    ASSERT_EQ(seed.size(), 5u);
    const WindowPicture start = picture;
    ASSERT_TRUE(typeCharacter(display, 't'));
    const Spot cell = *seed.begin();
    const int px = 2 * cell.first, py = side - 1 - 2 * cell.second;
    movePointer(display, window, px, py);

    clickAt(display, window, px, py, wheelUpButton);
    // Zoom 3; the world point under the pointer's pixel centre stays put,
    // which moves the offset, (128, 128) at the start, by
    // (pointer - centre) (1 / 3 - 1 / 2).
    const double offsetX = 128 + (px + 0.5 - 256) * (1.0 / 3 - 1.0 / 2);
    const double offsetY = 128 + (side - py - 0.5 - 256) * (1.0 / 3 - 1.0 / 2);
    const Spots zoomed = zoomedPixels(seed, 3.0, offsetX, offsetY);
    picture = waitForGreen(display, window, zoomed, 2000);
    EXPECT_EQ(greenPixels(picture), zoomed);
    EXPECT_TRUE(greenPixels(picture).count({px, side - 1 - py}));

    clickAt(display, window, px, py, wheelDownButton);
    picture = waitForGreen(display, window, greenPixels(start), 2000);
    EXPECT_TRUE(samePicture(picture, start));

    takeXError(display);
    for (unsigned button : {6u, 7u, 8u, 9u})
        clickAt(display, window, px, py, button);
    EXPECT_EQ(takeXError(display), 0) << "the server refused a side button";
    update(quietMs);
    EXPECT_TRUE(samePicture(picture, start));
    // The left button still toggles, so the clicks above reached the window.
    clickAt(display, window, px, py, leftButton);
    Spots toggled = seed;
    toggled.erase(cell);
    picture = waitForGreen(display, window, cellPixels(toggled), 2000);
    EXPECT_EQ(shownCells(picture), toggled);
}

// A wheel notch and a side button in the middle of a Draw stroke neither
// draw nor end it.
TEST_F(EndToEndMouse, WheelAndSideButtonsDuringAStrokeLeaveItGoing) {
    clearAndChoose('d');
    movePointer(display, window, 2 * 60, side - 1 - 2 * 60);
    pressButton(display, leftButton);
    movePointer(display, window, 2 * 65, side - 1 - 2 * 60);
    for (unsigned button : {8u, 6u}) {
        pressButton(display, button);
        releaseButton(display, button);
    }
    movePointer(display, window, 2 * 70, side - 1 - 2 * 60);
    releaseButton(display, leftButton);
    const Spots expected = pathCells({{60, 60}, {70, 60}});
    picture = waitForGreen(display, window, cellPixels(expected), 2000);
    EXPECT_EQ(shownCells(picture), expected);
}

class EndToEndBlinker : public EndToEndTest {};

// Toggling a cell after a step changes the picture by exactly that cell,
// and each space then shows the next generation of the edited world. The
// click used to show the blinker's next phase plus the cell.
TEST_F(EndToEndBlinker, AToggleAfterAStepChangesExactlyThatCell) {
    const std::string path = writePattern("blinker.lif", "#Life 1.05\n#P -1 0\n***\n");
    WindowPicture picture;
    ASSERT_NO_FATAL_FAILURE(launchFocused({path}, &picture));
    const Spots start = shownCells(picture);
    ASSERT_EQ(start.size(), 3u);
    ASSERT_EQ(start.begin()->second, std::prev(start.end())->second) << "not a row of three";

    ASSERT_TRUE(typeText(display, "t "));
    const Spots vertical = stepLife(start);
    picture = waitForGreen(display, window, cellPixels(vertical), 2000);
    ASSERT_EQ(shownCells(picture), vertical);

    const Spot middle = *std::next(vertical.begin());
    const Spot added = {middle.first + 1, middle.second};
    clickAt(display, window, 2 * added.first, side - 1 - 2 * added.second, leftButton);
    Spots expected = vertical;
    expected.insert(added);
    picture = waitForGreen(display, window, cellPixels(expected), 2000);
    EXPECT_EQ(shownCells(picture), expected);

    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(typeCharacter(display, ' '));
        expected = stepLife(expected);
        picture = waitForGreen(display, window, cellPixels(expected), 2000);
        EXPECT_EQ(shownCells(picture), expected);
    }
}

}  // namespace
