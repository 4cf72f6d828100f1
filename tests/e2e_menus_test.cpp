// The right-button menu of the real program, driven with real X input:
// it opens with its labels, "Edge mode" > "Wrap around" lets a glider
// cross the right edge, "World size" > "1024 x 1024" grows the window and
// the world, "512 x 512" keeps the world while running and at the window's
// own size, "Rule" > "Seeds" rules the next generation, and "Quit (esc)"
// ends the program. A menu opened before shows all its rows from its
// first picture on.
#include "tests/support/e2efixture.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr unsigned leftButton = 1;
constexpr unsigned rightButton = 3;

// Rows of the menus, top to bottom, as the menu table lists them.
constexpr int mainMenuRows = 20;
constexpr int edgeModeRow = 4;
constexpr int ruleRow = 13;
constexpr int quitRow = 19;
constexpr int ruleMenuRows = 17;
constexpr int seedsRow = 3;
constexpr int edgeMenuRows = 3;
constexpr int wrapAroundRow = 1;
constexpr int worldSizeRow = 3;
constexpr int worldSizeMenuRows = 4;
constexpr int worldSize512Row = 2;
constexpr int largestWorldRow = 3;
constexpr int largestWorld = 1024;

// The world and where the pattern file puts the glider: 64 x 48 cells at
// zoom 1, so cell (x, y) is window pixel (x, y), y upward.
constexpr int worldWidth = 64;
constexpr int worldHeight = 48;

// A glider heading up and to the right. The reader lays later lines
// higher, so the picture lines are given bottom row first; "#P 26 -2"
// from the world centre (32, 24) puts the first line at y = 23.
constexpr const char* gliderFile =
    "#Life 1.05\n"
    "#D glider near the right edge\n"
    "#P 26 -2\n"
    ".*.\n"
    "..*\n"
    "***\n";

Spots gliderCells(int dx, int dy) {
    Spots cells;
    for (auto [x, y] : {std::pair{59, 23}, {60, 24}, {58, 25}, {59, 25}, {60, 25}})
        cells.insert({(x + dx) % worldWidth, (y + dy) % worldHeight});
    return cells;
}

bool isDark(std::uint32_t pixel) {
    return isKnown(pixel) && redOf(pixel) < 64 && greenOf(pixel) < 64 && blueOf(pixel) < 64;
}

bool isLight(std::uint32_t pixel) {
    return isKnown(pixel) && redOf(pixel) > 128 && greenOf(pixel) > 128 && blueOf(pixel) > 128;
}

// How many dark and how many light pixels a row of a menu holds.
struct Shades {
    int dark = 0;
    int light = 0;
};

std::vector<Shades> rowShades(const WindowPicture& picture, int rows) {
    std::vector<Shades> shades(rows);
    for (int row = 0; row < rows; ++row) {
        const int top = picture.height * row / rows;
        const int bottom = picture.height * (row + 1) / rows;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const std::uint32_t pixel = picture.pixels[size_t(y) * picture.width + x];
                shades[row].dark += isDark(pixel);
                shades[row].light += isLight(pixel);
            }
    }
    return shades;
}

// More than this many pixels of each shade make a label: dark text on a
// light ground, or light text on the dark highlight.
constexpr int labelPixels = 20;

bool everyRowLabelled(const WindowPicture& picture, int rows) {
    for (const Shades& row : rowShades(picture, rows))
        if (row.dark <= labelPixels || row.light <= labelPixels)
            return false;
    return true;
}

// Polls until every row of the menu shows a label; gives the last picture
// read. Until the menu has drawn itself, its window shows what lies
// beneath it, and under load that first frame can take a while.
WindowPicture waitForLabels(Display* display, Window menu, int rows, int timeoutMs = 3000) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    WindowPicture picture = capturePicture(display, menu);
    while (!everyRowLabelled(picture, rows) && std::chrono::steady_clock::now() < deadline) {
        sleepFor(10);
        picture = capturePicture(display, menu);
    }
    return picture;
}

// A menu's ground is light grey; what lies beneath a menu that hasn't
// drawn itself yet (the world, its half-grey border, the black root) has
// no light pixel.
bool showsMenuGround(const WindowPicture& picture) {
    return std::any_of(picture.pixels.begin(), picture.pixels.end(), isLight);
}

// The menu's first picture: nothing draws a menu again until the pointer
// moves over it, so the first picture with the menu's ground in it stays
// on the screen while it is read. No ground at all after `timeoutMs`
// gives the last picture, with a failure.
WindowPicture waitForFirstMenuPicture(Display* display, Window menu, int timeoutMs = 3000) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    WindowPicture picture = capturePicture(display, menu);
    while (!showsMenuGround(picture) && std::chrono::steady_clock::now() < deadline) {
        sleepFor(5);
        picture = capturePicture(display, menu);
    }
    EXPECT_TRUE(showsMenuGround(picture)) << "the menu drew nothing in " << timeoutMs << " ms";
    return picture;
}

// The submenus of the main menu: the row of the entry that opens each one,
// and its rows.
struct SubmenuEntry {
    const char* label;
    int entryRow;
    int rows;
};

constexpr SubmenuEntry submenuEntries[] = {
    {"Mode", 2, 5},
    {"World size", worldSizeRow, worldSizeMenuRows},
    {"Edge mode", edgeModeRow, edgeMenuRows},
    {"View mode (p)", 5, 2},
    {"Cell display (f)", 6, 2},
    {"Rule", ruleRow, ruleMenuRows},
    {"Edit", 14, 11},
};

// What a visit of every menu looks at.
enum class MenuVisit {
    showEach,             // each menu shows all its labels once, the pointer over a row
    checkFirstPictures,   // each menu's first picture must be complete
};

class EndToEndMenus : public EndToEndTest {
protected:
    // Starts tessel on the glider world and waits for its first frame.
    void start() {
        ASSERT_NO_FATAL_FAILURE(launch({"-size", std::to_string(worldWidth),
                                        std::to_string(worldHeight),
                                        writePattern("glider.lif", gliderFile)}));
        waitForFirstFrame(display, window);
    }

    // Opens the main menu, releases on the submenu entry at `entryRow` and
    // clicks the submenu's row `row`; false when a menu didn't show up.
    bool chooseFromSubmenu(int entryRow, int submenuRows, int row) {
        const Window menu = openMainMenu(display, window);
        if (menu == 0)
            return false;
        // A release on a submenu entry leaves both menus open.
        pointAtRow(display, menu, mainMenuRows, entryRow);
        releaseButton(display, rightButton);
        const Window submenu = waitForMenu(display, window, {menu});
        if (submenu == 0)
            return false;
        pointAtRow(display, submenu, submenuRows, row);
        pressButton(display, rightButton);
        releaseButton(display, rightButton);
        return waitForMenusClosed(display, window);
    }

    // Reads the menu's first picture, then has the menu drawn again in the
    // same state, the pointer over its first row and back at (`backX`,
    // `backY`) in `backWindow`: the first picture must be that picture, with
    // a label in every row.
    void expectCompleteFirstPicture(Window menu, int rows, Window backWindow, int backX,
                                    int backY, const std::string& name) {
        SCOPED_TRACE(name);
        const WindowPicture first = waitForFirstMenuPicture(display, menu);
        pointAtRow(display, menu, rows, 0);
        const WindowPicture highlighted = waitForPictureChange(display, menu, first, 2000);
        movePointer(display, backWindow, backX, backY);
        waitForPictureChange(display, menu, highlighted, 2000);
        const WindowPicture again = waitForSteadyPicture(display, menu, 100, 2000);
        ASSERT_TRUE(everyRowLabelled(again, rows));
        EXPECT_TRUE(samePicture(first, again));
        EXPECT_TRUE(everyRowLabelled(first, rows));
    }

    // Moves the pointer over one row after another until the menu shows a
    // label in every row; false when it never does. A move that comes
    // before the menu's first picture is drawn shows in that picture.
    bool showOnce(Window menu, int rows) {
        for (int row = 0; row < rows; ++row) {
            pointAtRow(display, menu, rows, row);
            if (everyRowLabelled(waitForLabels(display, menu, rows, 500), rows))
                return true;
        }
        return false;
    }

    // Opens the main menu and, from it, every submenu in turn.
    void openEveryMenu(MenuVisit visit) {
        const bool check = visit == MenuVisit::checkFirstPictures;
        const Window menu = openMainMenu(display, window);
        ASSERT_NE(menu, 0u) << "no menu window appeared";
        // The menu opens with its top-left corner at the pointer, on no
        // entry: the release there leaves it open.
        releaseButton(display, rightButton);
        if (check) {
            expectCompleteFirstPicture(menu, mainMenuRows, menu, 0, 0, "main menu");
        } else {
            ASSERT_TRUE(showOnce(menu, mainMenuRows));
            movePointer(display, menu, 0, 0);
        }
        for (const SubmenuEntry& entry : submenuEntries) {
            const std::vector<Window> before = openMenus(display, window);
            pointAtRow(display, menu, mainMenuRows, entry.entryRow);
            const Window submenu = waitForMenu(display, window, before);
            ASSERT_NE(submenu, 0u) << "no submenu " << entry.label;
            const auto [x, y] = rowCentre(display, menu, mainMenuRows, entry.entryRow);
            if (check) {
                expectCompleteFirstPicture(submenu, entry.rows, menu, x, y, entry.label);
            } else {
                ASSERT_TRUE(showOnce(submenu, entry.rows)) << entry.label;
                movePointer(display, menu, x, y);
            }
        }
        // A click away from the menus closes them.
        movePointer(display, window, 5, 40);
        pressButton(display, leftButton);
        releaseButton(display, leftButton);
        ASSERT_TRUE(waitForMenusClosed(display, window));
    }
};

TEST_F(EndToEndMenus, RightPressOpensTheMainMenuWithItsLabels) {
    start();
    ASSERT_TRUE(openMenus(display, window).empty());
    const Window menu = openMainMenu(display, window);
    ASSERT_NE(menu, 0u) << "no menu window appeared";
    // With the pointer over the first row, every row shows its label,
    // whether that row is drawn highlighted or not.
    pointAtRow(display, menu, mainMenuRows, 0);
    const WindowPicture picture = waitForLabels(display, menu, mainMenuRows);
    ASSERT_TRUE(hasContent(picture));
    const std::vector<Shades> shades = rowShades(picture, mainMenuRows);
    for (int row = 0; row < mainMenuRows; ++row) {
        EXPECT_GT(shades[row].dark, labelPixels) << "row " << row;
        EXPECT_GT(shades[row].light, labelPixels) << "row " << row;
    }
    // A release away from the menu leaves it open; a click away from it
    // closes it and chooses nothing. (A right click there would open the
    // menu again at the pointer.)
    movePointer(display, window, 5, 40);
    releaseButton(display, rightButton);
    sleepFor(100);
    EXPECT_EQ(openMenus(display, window), std::vector<Window>{menu});
    pressButton(display, leftButton);
    releaseButton(display, leftButton);
    EXPECT_TRUE(waitForMenusClosed(display, window));
    EXPECT_TRUE(isRunning(program));
}

// Every menu opened again shows all its rows from its first picture on,
// while the running world draws frame after frame into the front buffer
// of Tessel's window beneath it.
TEST_F(EndToEndMenus, AMenuOpenedBeforeShowsEveryRowInItsFirstPicture) {
    start();
    focusWindow(display, window);
    typeCharacter(display, 'g');
    ASSERT_NO_FATAL_FAILURE(openEveryMenu(MenuVisit::showEach));
    ASSERT_NO_FATAL_FAILURE(openEveryMenu(MenuVisit::checkFirstPictures));
    EXPECT_EQ(readStderr(program), "");
}

// freeglut 3.4 makes every menu window 300 x 300 and gives it its size
// only as it opens. Mesa's software GLX reads a window's size again only
// after a swap, so the first picture of each menu is drawn at 300 x 300:
// a taller menu loses its top rows, a shorter one shows nothing, until the
// pointer moves over it. Nothing in GLUT reaches a menu's window to mend
// this; run with --gtest_also_run_disabled_tests to see it.
TEST_F(EndToEndMenus, DISABLED_AMenuOpenedTheFirstTimeShowsEveryRowInItsFirstPicture) {
    start();
    ASSERT_NO_FATAL_FAILURE(openEveryMenu(MenuVisit::checkFirstPictures));
}

TEST_F(EndToEndMenus, WrapAroundLetsAGliderCrossTheRightEdge) {
    start();
    focusWindow(display, window);
    const WindowPicture first = waitForSteadyPicture(display, window, 150, 2000);
    ASSERT_EQ(greenPixels(first), gliderCells(0, 0));

    ASSERT_TRUE(chooseFromSubmenu(edgeModeRow, edgeMenuRows, wrapAroundRow));

    // The space key steps; every fourth generation the glider stands one
    // cell further up and to the right, so 40 steps take it 10 cells on:
    // across the right edge and in again on the left.
    focusWindow(display, window);
    for (int i = 0; i < 40; ++i)
        typeCharacter(display, ' ');
    const WindowPicture after = waitForGreen(display, window, gliderCells(10, 10), 5000);
    EXPECT_EQ(greenPixels(after), gliderCells(10, 10));
    EXPECT_EQ(readStderr(program), "");
}

// The window grows to 1024 x 1024, beyond the size its buffers had, and
// the world grows with it: the glider comes back stretched over the new
// world, and the steps that follow compute on all of it.
TEST_F(EndToEndMenus, WorldSize1024StretchesTheWorldAndStepsIt) {
    start();
    ASSERT_TRUE(chooseFromSubmenu(worldSizeRow, worldSizeMenuRows, largestWorldRow));
    const WindowSize size =
        waitForWindowSize(display, window, {largestWorld, largestWorld}, 3000);
    ASSERT_EQ(size.width, largestWorld);
    ASSERT_EQ(size.height, largestWorld);
    const WindowPicture stretched = waitForSteadyPicture(display, window, 200, 3000);
    const Spots live = greenPixels(stretched);
    // Each cell of the 64 x 48 world covers 16 x 21 or 22 cells now; at
    // zoom 1 a cell is a pixel.
    const int cellWidth = largestWorld / worldWidth;
    const int cellHeight = largestWorld / worldHeight;
    EXPECT_GE(live.size(), size_t(5 * cellWidth * cellHeight));
    EXPECT_LE(live.size(), size_t(5 * cellWidth * (cellHeight + 1)));
    for (auto [x, y] : gliderCells(0, 0)) {
        const std::pair<int, int> middle{x * largestWorld / worldWidth + cellWidth / 2,
                                         y * largestWorld / worldHeight + cellHeight / 2};
        EXPECT_TRUE(live.count(middle)) << "cell " << x << ", " << y;
    }

    // The first space copies the world into the picture's snapshot, the
    // second shows the generation after it.
    focusWindow(display, window);
    typeCharacter(display, ' ');
    typeCharacter(display, ' ');
    const WindowPicture stepped = waitForGreen(display, window, stepLife(live), 5000);
    EXPECT_EQ(greenPixels(stepped), stepLife(live));
    EXPECT_EQ(readStderr(program), "");
}

// Two loaves, a still life: the world stays as it is while running. Twice
// as large, each loaf settles into another still life of 12 cells within
// five generations, so the running world ends in a picture known ahead.
constexpr const char* loavesFile =
    "#Life 1.05\n"
    "#P -40 -20\n"
    ".**.\n"
    "*..*\n"
    ".*.*\n"
    "..*.\n"
    "#P 30 25\n"
    "..*.\n"
    ".*.*\n"
    "*..*\n"
    ".**.\n";

// The frames of the running simulation used to step the cleared world
// before the window had its new size: the world came back empty.
TEST_F(EndToEndMenus, WorldSizeWhileRunningKeepsTheStretchedWorld) {
    ASSERT_NO_FATAL_FAILURE(
        launch({"-size", "256", "256", writePattern("loaves.lif", loavesFile)}));
    const Spots loaves = greenPixels(waitForFirstFrame(display, window));
    ASSERT_EQ(loaves.size(), 14u);
    focusWindow(display, window);
    typeCharacter(display, 'g');
    ASSERT_TRUE(chooseFromSubmenu(worldSizeRow, worldSizeMenuRows, worldSize512Row));
    ASSERT_EQ(waitForWindowSize(display, window, {512, 512}, 3000).width, 512);
    // Every cell doubled into a 2 x 2 block, as a world twice as large gets it.
    Spots settled = scaled(loaves, 2);
    for (int g = 0; g < 5; ++g)
        settled = stepLife(settled);
    ASSERT_EQ(stepLife(settled), settled);
    ASSERT_EQ(settled.size(), 24u);
    EXPECT_EQ(greenPixels(waitForGreen(display, window, settled, 5000)), settled);
    EXPECT_EQ(readStderr(program), "");
}

// The default 512 x 512 window already has the size "512 x 512": no
// reshape follows. The world used to stay cleared behind a picture that
// still showed the old cells.
TEST_F(EndToEndMenus, WorldSizeOfTheWindowKeepsTheWorld) {
    ASSERT_NO_FATAL_FAILURE(launch({}));
    const Spots before = greenPixels(waitForFirstFrame(display, window));
    // The R-pentomino at zoom 2: 20 pixels, one per cell of the new world.
    ASSERT_EQ(before.size(), 20u);
    ASSERT_TRUE(chooseFromSubmenu(worldSizeRow, worldSizeMenuRows, worldSize512Row));
    EXPECT_EQ(greenPixels(waitForSteadyPicture(display, window, 200, 2000)), before);
    // The first space shows the world as restored, the second its next
    // generation.
    focusWindow(display, window);
    typeCharacter(display, ' ');
    typeCharacter(display, ' ');
    const Spots next = stepLife(before);
    EXPECT_EQ(greenPixels(waitForGreen(display, window, next, 5000)), next);
    EXPECT_EQ(windowSize(display, window).width, 512);
    EXPECT_EQ(readStderr(program), "");
}

// Start-up computed the generation after the picture under B3/S23; choosing
// Seeds brings the picture's back, so the first space already shows Seeds.
TEST_F(EndToEndMenus, SeedsChangesTheNextGeneration) {
    start();
    ASSERT_TRUE(chooseFromSubmenu(ruleRow, ruleMenuRows, seedsRow));
    const Spots seeds = stepLifeLike(gliderCells(0, 0), "2", "");
    ASSERT_NE(seeds, stepLife(gliderCells(0, 0)));
    focusWindow(display, window);
    typeCharacter(display, ' ');
    EXPECT_EQ(greenPixels(waitForGreen(display, window, seeds, 5000)), seeds);
    typeCharacter(display, ' ');
    const Spots next = stepLifeLike(seeds, "2", "");
    EXPECT_EQ(greenPixels(waitForGreen(display, window, next, 5000)), next);
    EXPECT_EQ(readStderr(program), "");
}

TEST_F(EndToEndMenus, QuitEndsTheProgramWithStatusZero) {
    start();
    const Window menu = openMainMenu(display, window);
    ASSERT_NE(menu, 0u) << "no menu window appeared";
    pointAtRow(display, menu, mainMenuRows, quitRow);
    releaseButton(display, rightButton);
    ASSERT_TRUE(waitForExit(program, 5000)) << "still running after \"Quit (esc)\"";
    EXPECT_EQ(program.exitSignal, 0);
    EXPECT_EQ(program.exitCode, 0);
}

}  // namespace
