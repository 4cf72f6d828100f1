// A window that doesn't cover the world: the minimum size Tessel asks the
// window manager for, the world held intact while the window is too small,
// and the counter level with the picture after every resize.
#include "app/shell.h"
#include "world/pacing.h"
#include "world/lifecycle.h"
#include "engine/world.h"
#include "input/keyboard.h"
#include "input/menus.h"
#include "input/mouse.h"
#include "patterns/writer.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"
#include "world/files.h"

#include <GL/glx.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The held world is what a driver without offscreen homes leaves.
using WindowHold = WithoutOffscreenHomes;

// The minimum size in the window's WM_NORMAL_HINTS, as a window manager
// reads it; 0 x 0 when the hints name none.
struct MinimumSize {
    int width = 0;
    int height = 0;
};

MinimumSize readMinimumSize() {
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    MinimumSize size;
    XSizeHints* hints = XAllocSizeHints();
    long supplied = 0;
    XSync(display, False);
    if (XGetWMNormalHints(display, window, hints, &supplied) && (hints->flags & PMinSize)) {
        size.width = hints->min_width;
        size.height = hints->min_height;
    }
    XFree(hints);
    return size;
}

// The generation `generations` steps after `start`.
Cells generationOf(const Cells& start, std::int64_t generations, int w, int h, bool wrap) {
    Cells cells = start;
    for (std::int64_t g = 0; g < generations; ++g)
        cells = stepReference(cells, w, h, wrap);
    return cells;
}

// The frames GLUT's idle callback would draw while running.
void runFrames(int count) {
    for (int i = 0; i < count; ++i)
        onDisplay();
}

// The picture is the generation the overlay names (generation - 1) and the
// world the one after it, or the picture itself after a restore.
void expectPictureAtCounter(const Cells& start, bool wrap) {
    const int w = state.worldWidth, h = state.worldHeight;
    const Cells shown = generationOf(start, state.generation - 1, w, h, wrap);
    EXPECT_EQ(readSnapshot(), shown) << "the picture at generation " << state.generation - 1;
    if (state.worldHolds == WorldHolds::shownGeneration)
        EXPECT_EQ(readWorld(), shown);
    else
        EXPECT_EQ(readWorld(), stepReference(shown, w, h, wrap));
}

TEST_F(WindowHold, MinimumSizeHintIsTheWorldsSizeAfterEveryWorldSize) {
    onDisplay();
    EXPECT_EQ(readMinimumSize().width, 256);
    EXPECT_EQ(readMinimumSize().height, 256);
    for (int side : {512, 128, 1024, 256}) {
        SCOPED_TRACE(side);
        onWorldSizeMenu(side);
        const MinimumSize hinted = readMinimumSize();
        EXPECT_EQ(hinted.width, side);
        EXPECT_EQ(hinted.height, side);
        resizeWindow(side, side);
        pumpEvents(20);
    }
}

// A world size set by other means (start-up's own limits, a reset) is
// hinted by the next frame.
TEST_F(WindowHold, MinimumSizeFollowsTheWorldAtTheNextFrame) {
    resetProgram(300, 200, 512, 512);
    onDisplay();
    EXPECT_EQ(readMinimumSize().width, 300);
    EXPECT_EQ(readMinimumSize().height, 200);
}

struct ShrinkCase {
    const char* name;
    int width;  // the window while too small
    int height;
    bool wrap;
};

void PrintTo(const ShrinkCase& c, std::ostream* out) {
    *out << c.name;
}

class ShrunkWindow : public WithoutOffscreenHomes,
                     public ::testing::WithParamInterface<ShrinkCase> {};

// Running, the window is shrunk below the 256 x 256 world, stepped, edited
// and grown back: nothing ran meanwhile, the world comes back cell for cell
// and runs on at the generation the overlay names.
TEST_P(ShrunkWindow, HoldsTheWorldUntilGrownBack) {
    const ShrinkCase& c = GetParam();
    state.wrapEdges = c.wrap;
    const Cells start = randomCells(256, 256, 3, 19);
    writeWorld(start);
    refreshSnapshot();
    startRunning();
    runFrames(4);
    ASSERT_EQ(state.generation, 4);

    ::testing::internal::CaptureStderr();
    resizeWindow(c.width, c.height);
    pumpEvents(50);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(worldHeld());
    EXPECT_FALSE(state.running);
    EXPECT_EQ(said, "tessel: the " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                        " window doesn't cover the 256 x 256 world, which is held as it was: "
                        "enlarge the window, or choose a smaller world size\n");
    EXPECT_EQ(heldWorldLine(),
              "World held: enlarge the window to 256 x 256, or choose a smaller world size");
    const std::int64_t heldAt = state.generation;
    const Cells picture = readSnapshot();

    // Nothing that would touch the back buffer runs.
    for (unsigned char key : {' ', 'z', 'c', 'l'})
        onKey(key, 0, 0);
    EXPECT_FALSE(prepareEdit());
    state.toolMode = ToolMode::toggle;  // in the middle of the window
    startTool(c.width / 2, c.height / 2);
    state.toolMode = ToolMode::move;
    onKey('g', 0, 0);  // stays stopped once the world is back
    onKey('g', 0, 0);  // runs again then
    runFrames(3);
    EXPECT_FALSE(state.running);
    EXPECT_EQ(state.generation, heldAt);
    EXPECT_EQ(readSnapshot(), picture);

    resizeWindow(512, 512);
    runFrames(3);
    EXPECT_FALSE(worldHeld());
    EXPECT_TRUE(state.running) << "it ran when held, and 'g' twice left that so";
    stopRunning();
    EXPECT_GT(state.generation, heldAt);
    expectPictureAtCounter(start, c.wrap);
}

const ShrinkCase shrinkCases[] = {
    {"BothSidesDie", 200, 200, false},
    {"WidthOnlyWrap", 255, 400, true},
    {"HeightOnlyDie", 400, 100, false},
};
INSTANTIATE_TEST_SUITE_P(, ShrunkWindow, ::testing::ValuesIn(shrinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Stopped, held, grown back: stopped still, the picture as it was, and
// one Space moves it on by exactly one generation.
TEST_F(WindowHold, StoppedWorldStaysStoppedAndStepsOnByOne) {
    const Cells start = cellsFromText(256, 256, 60, 60, {".*.", "..*", "***"});
    writeWorld(start);
    stepGeneration();
    stepGeneration();  // the picture: generation 1, as the overlay says
    resizeWindow(100, 100);
    pumpEvents(30);
    ASSERT_TRUE(worldHeld());
    resizeWindow(512, 512);
    pumpEvents(30);
    EXPECT_FALSE(worldHeld());
    EXPECT_FALSE(state.running);
    EXPECT_EQ(state.generation, 2);
    expectPictureAtCounter(start, false);
    onKey(' ', 0, 0);
    EXPECT_EQ(state.generation, 3);
    expectPictureAtCounter(start, false);
}

struct DueRestoreCase {
    const char* name;
    unsigned char key;  // pressed between the reshape and its frame; 0: a click of the toggle tool
};

void PrintTo(const DueRestoreCase& c, std::ostream* out) {
    *out << c.name;
}

class BeforeTheRestore : public WithoutOffscreenHomes,
                         public ::testing::WithParamInterface<DueRestoreCase> {};

// A reshape that replaced the back buffer, then a key or a click that came
// with it, before the frame that restores the world: the command acts on
// the world as it was, and nothing of it is lost.
TEST_P(BeforeTheRestore, CommandActsOnTheWorldAsItWas) {
    const DueRestoreCase& c = GetParam();
    const Cells start = cellsFromText(256, 256, 60, 60, {".*.", "..*", "***"});
    writeWorld(start);
    stepGeneration();
    onDisplay();
    onReshape(state.windowWidth, state.windowHeight);
    glDrawBuffer(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT);  // as a window system may leave a new back buffer
    Cells expected = start;
    if (c.key != 0) {
        onKey(c.key, 0, 0);
        expected = stepReference(start, 256, 256, false);
    } else {
        state.toolMode = ToolMode::toggle;
        startTool(2 * 120, 511 - 2 * 120);  // cell (120, 120) in the default view
        state.toolMode = ToolMode::move;
        expected[120 * 256 + 120] = 1;
    }
    runFrames(2);
    EXPECT_EQ(readSnapshot(), expected);
}

const DueRestoreCase dueRestoreCases[] = {
    {"Space", ' '},
    {"ToggleClick", 0},
};
INSTANTIATE_TEST_SUITE_P(, BeforeTheRestore, ::testing::ValuesIn(dueRestoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A world size chosen while held is the way out the line names.
TEST_F(WindowHold, SmallerWorldSizeEndsTheHold) {
    resizeWindow(200, 200);
    pumpEvents(30);
    ASSERT_TRUE(worldHeld());
    onWorldSizeMenu(128);
    pumpEvents(100);
    EXPECT_FALSE(worldHeld());
    EXPECT_EQ(state.worldWidth, 128);
    EXPECT_EQ(readMinimumSize().width, 128);
}

// After any resize the overlay and a save name the generation on screen,
// and the save holds it.
TEST_F(WindowHold, SaveAfterAResizeHoldsTheGenerationOnScreen) {
    const fs::path folder = fs::temp_directory_path() / ("tessel-hold-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const Cells start = cellsFromText(256, 256, 100, 100, {"**.", ".**", ".*."});
    writeWorld(start);
    for (int i = 0; i < 5; ++i)
        stepGeneration();
    resizeWindow(520, 530);
    pumpEvents(30);
    const SavedWorld saved = saveWorld(folder.string());
    ASSERT_TRUE(saved.file.written);
    EXPECT_EQ(fs::path(saved.file.path).filename(), "tessel-4.rle");
    const Cells shown = generationOf(start, 4, 256, 256, false);
    long long live = 0;
    for (unsigned char cell : shown)
        live += cell;
    EXPECT_EQ(saved.cells, live);
    EXPECT_EQ(readSnapshot(), shown);
    fs::remove_all(folder);
}

}  // namespace
