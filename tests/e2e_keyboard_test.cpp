// The keyboard commands of the real program, driven by real X key events:
// stepping, running and stopping, Tab, Enter and the arrow keys as their
// twins, keys that only redraw, the view
// parameters on stdout, and quitting.
#include "tests/support/e2efixture.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool, ...) would break its headers.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t red = 0xFF0000;

// A glider in Life 1.05 text. Every line read, the header included, moves
// the picture up one row, and y grows upward, so with the origin at the
// centre (128, 128) of the default world the text comes out upside down.
const char* gliderText = "#Life 1.05\n.*.\n..*\n***\n";
const Spots gliderCells = {{129, 129}, {130, 130}, {128, 131}, {129, 131}, {130, 131}};

// The cells `generations` generations later.
Spots advance(Spots cells, int generations) {
    for (int g = 0; g < generations; ++g)
        cells = stepLife(cells);
    return cells;
}

// At the default start the world fills the window at zoom 2. Cells far from
// the window's edges lie entirely on the screen.
bool shows(const WindowPicture& picture, const Spots& cells) {
    return greenPixels(picture) == scaled(cells, 2);
}

class EndToEndKeys : public EndToEndTest {
protected:
    // Starts tessel on the glider file and waits for its first frame.
    void startOnGlider() {
        ASSERT_NO_FATAL_FAILURE(launch({writePattern("glider.lif", gliderText)}));
        picture = waitForFirstFrame(display, window);
        focusWindow(display, window);
    }

    void type(char character) { ASSERT_TRUE(typeCharacter(display, character)); }

    // Types keys and waits for the picture to change and settle.
    void typeAndWait(const std::string& keys) {
        const WindowPicture before = capturePicture(display, window);
        for (char key : keys)
            type(key);
        picture = waitForUpdate(display, window, before, 2000);
    }

    // Waits until the picture shows `cells`; gives the last picture read.
    bool waitToShow(const Spots& cells, int timeoutMs = 2000) {
        for (int waited = 0; waited <= timeoutMs; waited += 10) {
            picture = capturePicture(display, window);
            if (shows(picture, cells))
                return true;
            sleepFor(10);
        }
        return false;
    }

    // Waits until stdout holds `count` lines.
    std::vector<std::string> waitForLines(size_t count) {
        return splitLines(waitForStdoutLines(program, count));
    }

    // Paints the window red behind the program's back: only a new frame
    // brings the picture back.
    void paintWindowRed() {
        GC gc = XCreateGC(display, window, 0, nullptr);
        XSetForeground(display, gc, red);
        XFillRectangle(display, window, gc, 0, 0, 512, 512);
        XFreeGC(display, gc);
        XSync(display, False);
    }

    WindowPicture picture;
};

TEST_F(EndToEndKeys, EachSpaceShowsTheGliderOneGenerationOn) {
    startOnGlider();
    // Start-up steps once, so the first frame shows the file's content
    // while the world already holds the next generation; each space steps
    // again and its frame shows the generation the world held before.
    ASSERT_TRUE(shows(picture, gliderCells));
    for (int presses = 1; presses <= 5; ++presses) {
        type(' ');
        EXPECT_TRUE(waitToShow(advance(gliderCells, presses)))
            << "after " << presses << " presses";
        sleepFor(100);
        EXPECT_TRUE(shows(capturePicture(display, window), advance(gliderCells, presses)))
            << "the picture moved on by itself after " << presses << " presses";
    }
}

TEST_F(EndToEndKeys, GRunsAndGStops) {
    startOnGlider();
    const WindowPicture first = picture;
    type('g');
    const WindowPicture moving = waitForPictureChange(display, window, first, 3000);
    ASSERT_FALSE(samePicture(moving, first)) << "\"g\" did not start the simulation";
    type('g');
    const WindowPicture stopped = waitForSteadyPicture(display, window, 300, 5000);
    sleepFor(500);
    EXPECT_TRUE(samePicture(stopped, capturePicture(display, window))) << "\"g\" did not stop";
    // The picture shows the glider some generations on, before it reaches
    // an edge of the world, 4 x 125 generations away.
    Spots cells = gliderCells;
    int generation = 0;
    while (generation < 480 && !shows(stopped, cells)) {
        cells = stepLife(cells);
        ++generation;
    }
    EXPECT_TRUE(shows(stopped, cells)) << "the stopped picture is no glider generation";
    EXPECT_GT(generation, 0);
}

// Tab steps as Space does, also while running: it stops first.
TEST_F(EndToEndKeys, EachTabShowsTheGliderOneGenerationOn) {
    startOnGlider();
    for (int presses = 1; presses <= 3; ++presses) {
        ASSERT_TRUE(tapKey(display, XK_Tab));
        EXPECT_TRUE(waitToShow(advance(gliderCells, presses))) << "after " << presses << " tabs";
    }
    type('g');
    waitForPictureChange(display, window, picture, 3000);
    ASSERT_TRUE(tapKey(display, XK_Tab));
    const WindowPicture stepped = waitForSteadyPicture(display, window, 300, 5000);
    sleepFor(300);
    EXPECT_TRUE(samePicture(stepped, capturePicture(display, window))) << "Tab did not stop the run";
}

TEST_F(EndToEndKeys, EnterRunsAndEnterStops) {
    startOnGlider();
    const WindowPicture first = picture;
    ASSERT_TRUE(tapKey(display, XK_Return));
    const WindowPicture moving = waitForPictureChange(display, window, first, 3000);
    ASSERT_FALSE(samePicture(moving, first)) << "Enter did not start the simulation";
    ASSERT_TRUE(tapKey(display, XK_Return));
    const WindowPicture stopped = waitForSteadyPicture(display, window, 300, 5000);
    sleepFor(500);
    EXPECT_TRUE(samePicture(stopped, capturePicture(display, window))) << "Enter did not stop";
    Spots cells = gliderCells;
    int generation = 0;
    while (generation < 480 && !shows(stopped, cells)) {
        cells = stepLife(cells);
        ++generation;
    }
    EXPECT_TRUE(shows(stopped, cells)) << "the stopped picture is no glider generation";
    EXPECT_GT(generation, 0);
}

// Each arrow moves the picture as its twin does: the opposite digit brings
// the picture back, and the twin then moves it to where the arrow did.
TEST_F(EndToEndKeys, ArrowKeysMoveThePictureAsTheirTwinsDo) {
    struct Arrow {
        KeySym key;
        const char* name;
        char twin;
        char opposite;
        int dx, dy;  // the glider's pixels move by this, y upward
    };
    const Arrow arrows[] = {
        {XK_Left, "Left", '4', '6', 2, 0},
        {XK_Right, "Right", '6', '4', -2, 0},
        {XK_Down, "Down", '2', '8', 0, 2},
        {XK_Up, "Up", '8', '2', 0, -2},
    };
    startOnGlider();
    const WindowPicture start = picture;
    for (const Arrow& arrow : arrows) {
        SCOPED_TRACE(arrow.name);
        const WindowPicture before = capturePicture(display, window);
        ASSERT_TRUE(tapKey(display, arrow.key));
        const WindowPicture moved = waitForUpdate(display, window, before, 2000);
        EXPECT_EQ(greenPixels(moved), shifted(scaled(gliderCells, 2), arrow.dx, arrow.dy));
        typeAndWait(std::string(1, arrow.opposite));
        EXPECT_TRUE(samePicture(picture, start));
        typeAndWait(std::string(1, arrow.twin));
        EXPECT_TRUE(samePicture(picture, moved));
        typeAndWait(std::string(1, arrow.opposite));
    }
}

TEST_F(EndToEndKeys, UpperCaseAAndZOnlyRedraw) {
    startOnGlider();
    const WindowPicture start = picture;
    paintWindowRed();
    sleepFor(200);
    ASSERT_EQ(pixelAt(capturePicture(display, window), 100, 100), red)
        << "nothing redraws by itself";
    for (char key : {'A', 'Z'}) {
        SCOPED_TRACE(std::string("key ") + key);
        paintWindowRed();
        type(key);
        picture = waitForPictureChange(display, window, capturePicture(display, window), 2000);
        // Not running and no new cells: the same picture comes back and stays.
        picture = waitForSteadyPicture(display, window, 300, 3000);
        EXPECT_TRUE(samePicture(picture, start));
    }
    // Their lower-case letters do act: "z" scatters cells over the world.
    typeAndWait("z");
    EXPECT_GT(greenPixels(picture).size(), 4000u);
}

TEST_F(EndToEndKeys, UPrintsTheViewParameters) {
    startOnGlider();
    type('u');
    std::vector<std::string> lines = waitForLines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "t: 128.000000 128.000000  z: 2.000000  r: 0.000000  c: 128.000000 128.000000");
    // The pivot is the one of the last frame drawn, after the pan.
    typeAndWait("++4");
    type('u');
    lines = waitForLines(2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1],
              "t: 129.000000 128.000000  z: 4.000000  r: 0.000000  c: 127.000000 128.000000");
    typeAndWait("/r");
    type('u');
    lines = waitForLines(3);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2],
              "t: 128.000000 128.000000  z: 1.000000  r: 0.000000  c: 128.000000 128.000000");
}

TEST_F(EndToEndKeys, EscapeEndsTheProgramWithStatusZero) {
    startOnGlider();
    type('g');
    type('\x1b');
    ASSERT_TRUE(waitForExit(program, 5000)) << "still running after Esc";
    EXPECT_EQ(program.exitSignal, 0);
    EXPECT_EQ(program.exitCode, 0);
    EXPECT_EQ(readStderr(program), "");
}

}  // namespace
