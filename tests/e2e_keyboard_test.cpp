// The keyboard commands of the real program, driven by real X key events:
// stepping, running and stopping, keys that only redraw, the view
// parameters on stdout, and quitting.
#include "tests/fixtures/patternfiles.h"
#include "tests/support/xdriver.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool, ...) would break its headers.
#include <X11/Xlib.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::set<std::pair<int, int>>;

constexpr std::uint32_t green = 0x00FF00;
constexpr std::uint32_t red = 0xFF0000;

// A glider in Life 1.05 text. Every line read, the header included, moves
// the picture up one row, and y grows upward, so with the origin at the
// centre (128, 128) of the default world the text comes out upside down.
const char* gliderText = "#Life 1.05\n.*.\n..*\n***\n";
const Cells gliderCells = {{129, 129}, {130, 130}, {128, 131}, {129, 131}, {130, 131}};

// One generation of B3/S23 on an unbounded plane.
Cells advance(const Cells& cells) {
    std::map<std::pair<int, int>, int> neighbours;
    for (auto [x, y] : cells)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0)
                    ++neighbours[{x + dx, y + dy}];
    Cells next;
    for (auto [cell, count] : neighbours)
        if (count == 3 || (count == 2 && cells.count(cell)))
            next.insert(cell);
    return next;
}

Cells advance(Cells cells, int generations) {
    for (int g = 0; g < generations; ++g)
        cells = advance(cells);
    return cells;
}

// The green pixels of the picture, in GL window coordinates.
Cells greenPixels(const WindowPicture& picture) {
    Cells pixels;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (pixelAt(picture, x, y) == green)
                pixels.insert({x, y});
    return pixels;
}

// At the default start the world fills the window at zoom 2: cell (x, y)
// is the 2 x 2 block of pixels from (2x, 2y). Cells far from the window's
// edges lie entirely on the screen.
Cells pixelsOfCells(const Cells& cells) {
    Cells pixels;
    for (auto [x, y] : cells)
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                pixels.insert({2 * x + dx, 2 * y + dy});
    return pixels;
}

bool shows(const WindowPicture& picture, const Cells& cells) {
    return greenPixels(picture) == pixelsOfCells(cells);
}

class EndToEndKeys : public ::testing::Test {
protected:
    void SetUp() override {
        display = openDisplay();
        ASSERT_NE(display, nullptr) << "no X display with XTest; is DISPLAY set?";
        folder = makeTempFolder();
        ASSERT_FALSE(folder.empty());
    }

    void TearDown() override {
        stopProgram(program);
        closeDisplay(display);
        std::filesystem::remove_all(folder);
    }

    // Starts tessel on the glider file and waits for its first frame.
    void startOnGlider() {
        program = startTessel(display, {writePatternFile(folder, "glider.lif", gliderText)});
        ASSERT_GT(program.pid, 0);
        window = waitForProgramWindow(display, program, 10000);
        ASSERT_NE(window, 0u) << "no window; stderr: " << readStderr(program);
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
    bool waitToShow(const Cells& cells, int timeoutMs = 2000) {
        for (int waited = 0; waited <= timeoutMs; waited += 10) {
            picture = capturePicture(display, window);
            if (shows(picture, cells))
                return true;
            sleepFor(10);
        }
        return false;
    }

    // Waits until stdout holds `count` lines.
    std::vector<std::string> waitForLines(size_t count, int timeoutMs = 2000) {
        std::vector<std::string> lines = splitLines(readStdout(program));
        for (int waited = 0; lines.size() < count && waited < timeoutMs; waited += 10) {
            sleepFor(10);
            lines = splitLines(readStdout(program));
        }
        return lines;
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

    Display* display = nullptr;
    std::string folder;
    Program program;
    Window window = 0;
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
    Cells cells = gliderCells;
    int generation = 0;
    while (generation < 480 && !shows(stopped, cells)) {
        cells = advance(cells);
        ++generation;
    }
    EXPECT_TRUE(shows(stopped, cells)) << "the stopped picture is no glider generation";
    EXPECT_GT(generation, 0);
}

TEST_F(EndToEndKeys, UpperCaseGAndZOnlyRedraw) {
    startOnGlider();
    const WindowPicture start = picture;
    paintWindowRed();
    sleepFor(200);
    ASSERT_EQ(pixelAt(capturePicture(display, window), 100, 100), red)
        << "nothing redraws by itself";
    for (char key : {'G', 'Z'}) {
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
