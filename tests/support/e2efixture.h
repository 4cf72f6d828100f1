// What the end-to-end tests share: the colours of tessel's picture, sets of
// pixel or cell positions, the Life rule on such sets, the check of a whole
// picture against the cells it should show, and a fixture that starts
// tessel and ends it after each test.
#pragma once

#include "tests/support/xdriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t green = 0x00FF00;

// The border's half grey, whichever way the driver rounds it.
bool isGrey(std::uint32_t pixel);

// Positions (x, y), pixels in GL window coordinates or cells, y upward.
using Spots = std::set<std::pair<int, int>>;

// Every green pixel of the picture.
Spots greenPixels(const WindowPicture& picture);

// Every position moved by (dx, dy).
Spots shifted(const Spots& spots, int dx, int dy);

// Every position blown up into the `zoom` x `zoom` block from (zoom x, zoom y):
// the pixels of cells at that zoom with the world origin at pixel (0, 0).
Spots scaled(const Spots& spots, int zoom);

// The cells whose `zoom` x `zoom` blocks hold green pixels, with the world
// origin at window pixel (0, 0): the live cells of the default view.
Spots shownCells(const WindowPicture& picture, int zoom = 2);

// One generation of B3/S23 on an unbounded plane.
Spots stepLife(const Spots& live);

// One generation of a Life-like rule on an unbounded plane: the counts, as
// digits, that bring a dead cell to life and that keep a live one alive.
// Births with no neighbours can't be had on an unbounded plane.
Spots stepLifeLike(const Spots& live, const std::string& birth, const std::string& survival);

// Waits until the green pixels of the window are exactly `expected`, or
// `timeoutMs` have passed; gives the last picture read.
WindowPicture waitForGreen(Display* display, Window window, const Spots& expected, int timeoutMs);

// Live cells are `zoom` x `zoom` green blocks with the world origin at
// window pixel (0, 0); every other pixel on the screen is black (the border
// lies just outside a world that fills the window).
void expectCellsPicture(const WindowPicture& picture, const Spots& cells, int zoom);

// The menus that are open: top-level windows other than `programWindow`
// that the window manager doesn't handle, mapped over it.
std::vector<Window> openMenus(Display* display, Window programWindow);

// Waits for a menu that is not in `known` to open; 0 when none does.
Window waitForMenu(Display* display, Window programWindow, const std::vector<Window>& known,
                   int timeoutMs = 3000);

// Waits until no menu is open; false when one still is after `timeoutMs`.
bool waitForMenusClosed(Display* display, Window programWindow, int timeoutMs = 3000);

// A right press inside the program's window opens the main menu; gives the
// menu, or 0 when none opened.
Window openMainMenu(Display* display, Window programWindow);

// The middle of row `row` of a menu that draws `rows` rows of one height
// from top to bottom, in the menu window's pointer coordinates (y down).
std::pair<int, int> rowCentre(Display* display, Window menu, int rows, int row);

// Moves the pointer to the middle of that row.
void pointAtRow(Display* display, Window menu, int rows, int row);

// The shell script that starts tessel, $0, in folder $1 with the arguments
// after it. It execs, so the program keeps the started process's id.
constexpr const char* startInFolder = "cd \"$1\" && shift && exec \"$0\" \"$@\"";

// A display of the test's own, a temp folder for pattern files, and the
// program it starts, ended after the test.
class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Ended from here, so the tests don't depend on the quit key.
    void TearDown() override;

    // Starts tessel with `args` and waits for its window, found by the
    // title "Tessel v1.0"; a fatal failure when it doesn't open.
    void launch(const std::vector<std::string>& args);

    // Launches tessel with `args`, gives its window the keyboard focus and
    // waits for the first frame, given in `firstFrame`.
    void launchFocused(const std::vector<std::string>& args, WindowPicture* firstFrame);

    // Starts tessel with `args` through the shell script `script`, which
    // gets the folder `where` as $1, so that saves land there; waits for its
    // window and first frame, given in `firstFrame`, then gives the window
    // the keyboard focus. Stdout lines count from the start again.
    void launchInFolder(const std::string& where, const std::vector<std::string>& args,
                        WindowPicture* firstFrame, const char* script = startInFolder);

    // Writes a pattern file into the test's folder and gives its path.
    std::string writePattern(const std::string& name, const std::string& text);

    // The program's stdout lines that came since the last call, once at
    // least `atLeast` have come or `timeoutMs` have passed.
    std::vector<std::string> newLines(size_t atLeast, int timeoutMs = 5000);

    Display* display = nullptr;
    std::string folder;
    Program program;
    Window window = 0;
    size_t seenLines = 0;  // of stdout, that newLines gave
};
