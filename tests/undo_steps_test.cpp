// Undo and redo of every kind of step, through the keys, the mouse and the
// menu as the user reaches them: the exact cells on screen and the
// generation number after each, and that the world goes on from there as
// it would have.
#include "app/shell.h"
#include "world/lifecycle.h"
#include "engine/undo.h"
#include "engine/world.h"
#include "input/keyboard.h"
#include "input/menus.h"
#include "input/mouse.h"
#include "tests/fixtures/patternfiles.h"
#include "engine/home.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"
#include "view/view.h"
#include "world/pacing.h"

#include <GL/glut.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr ToolMode drawTool = ToolMode::draw;
constexpr ToolMode eraseTool = ToolMode::erase;
constexpr ToolMode toggleTool = ToolMode::toggle;
constexpr unsigned char ctrlY = 25;
constexpr unsigned char ctrlZ = 26;

void press(unsigned char key) {
    onKey(key, 0, 0);
}

// What the user sees: the cells of the picture, its size and the number.
struct Shown {
    Cells cells;
    int width = 0;
    int height = 0;
    std::int64_t generation = 0;
};

bool operator==(const Shown& a, const Shown& b) {
    return a.cells == b.cells && a.width == b.width && a.height == b.height &&
           a.generation == b.generation;
}

bool operator!=(const Shown& a, const Shown& b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    out << shown.width << " x " << shown.height << ", generation " << shown.generation << ",";
    for (Cell cell : liveCells(shown.cells, shown.width))
        out << " (" << cell.x << ", " << cell.y << ")";
    return out;
}

// Lets a world size's reshape arrive, then draws the frame.
Shown settleAndShow() {
    for (int i = 0; i < 100 && worldAwaitsRestore(); ++i) {
        pumpEvents(10);
        onDisplay();
    }
    onDisplay();
    Shown shown;
    shown.cells = readSnapshot(&shown.width, &shown.height);
    shown.generation = state.generation;
    return shown;
}

// Rows 72, 71 and 70 from the top: "**.*", "*..*", ".***" from x = 60,
// with a blinker beside it.
Cells someCells() {
    Cells cells = cellsFromText(256, 256, 60, 70, {"**.*", "*..*", ".***"});
    cells[80 * 256 + 90] = cells[80 * 256 + 91] = cells[80 * 256 + 92] = 1;
    return cells;
}

// A stopped world after a few presses of Space: the picture shows
// someCells() with generation 6 on the counter.
void setUpShownWorld() {
    resetProgram();
    writeWorld(someCells());
    refreshSnapshot();
    state.generation = 5;
    stepGeneration();
    onDisplay();
}

// The pointer position over `cell` in the last frame's view: the first
// window pixel that shows it.
void pointerOver(Cell cell, int* x, int* y) {
    for (*y = 0; *y < state.windowHeight; ++*y)
        for (*x = 0; *x < state.windowWidth; ++*x)
            if (windowToCell(*x, *y) == cell)
                return;
    ADD_FAILURE() << "no pixel shows cell (" << cell.x << ", " << cell.y << ")";
}

// A left drag with `tool` through the cells, pressed on the first and
// released on the last.
void dragThrough(ToolMode tool, std::initializer_list<Cell> cells) {
    state.toolMode = tool;
    int x = 0;
    int y = 0;
    bool pressed = false;
    for (Cell cell : cells) {
        pointerOver(cell, &x, &y);
        if (!pressed)
            startTool(x, y);
        else
            onMotion(x, y);
        pressed = true;
    }
    onMouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
}

void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        onIdle();
        pumpEvents();
    }
}

struct View {
    const char* name;
    float zoom;
    float rotation;
    bool perspective;
};

struct StepCase {
    const char* name;
    std::function<void()> change;
    int steps;  // the steps of the history it makes
};

std::string patternFolder;

const std::vector<StepCase>& stepCases() {
    static const std::vector<StepCase> cases = {
        {"a Draw stroke", [] { dragThrough(drawTool, {{58, 68}, {64, 74}, {70, 74}}); }, 1},
        {"an Erase stroke", [] { dragThrough(eraseTool, {{59, 71}, {64, 71}, {92, 80}}); }, 1},
        {"a toggle on", [] { dragThrough(toggleTool, {{62, 71}}); }, 1},
        {"a toggle off", [] { dragThrough(toggleTool, {{60, 72}}); }, 1},
        {"z",
         [] {
             std::srand(1);
             press('z');
         },
         1},
        {"c", [] { press('c'); }, 1},
        {"l",
         [] {
             state.patternNamed = true;
             state.patternPath =
                 writePatternFile(patternFolder, "glider.lif", "#Life 1.05\n.*.\n..*\n***\n");
             press('l');
         },
         1},
        {"Space", [] { press(' '); }, 1},
        {"two presses of Space",
         [] {
             press(' ');
             onDisplay();
             press(' ');
         },
         2},
        {"a run from g until g",
         [] {
             press('g');
             runFrames(4);
             press('g');
         },
         1},
        {"a run from the menu's Go until Space",
         [] {
             onMainMenu('g');
             runFrames(3);
             press(' ');
         },
         2},
        {"a run at 10 per second",
         [] {
             state.speed = 3;
             press('g');
             pumpEvents(350);
             press('g');
             state.speed = ProgramState{}.speed;
         },
         1},
        {"a world size smaller", [] { onWorldSizeMenu(128); }, 1},
        {"a world size larger", [] { onWorldSizeMenu(512); }, 1},
    };
    return cases;
}

class UndoSteps : public GlTestWithFolder {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GlTestWithFolder::SetUp());
        patternFolder = folder;
    }
};

// For each step: undo brings back what the screen showed before it, redo
// what it showed after, and a Space from either goes on exactly as it did
// from there without undo.
TEST_F(UndoSteps, UndoAndRedoBringBackTheCellsAndTheNumber) {
    for (const StepCase& c : stepCases()) {
        SCOPED_TRACE(c.name);
        setUpShownWorld();
        press(' ');
        const Shown spaceFromBefore = settleAndShow();

        setUpShownWorld();
        c.change();
        settleAndShow();
        press(' ');
        const Shown spaceFromAfter = settleAndShow();

        setUpShownWorld();
        const Shown before = settleAndShow();
        c.change();
        const Shown after = settleAndShow();
        ASSERT_NE(after, before) << "the step changed nothing";
        for (int i = 0; i < c.steps; ++i)
            press(ctrlZ);
        EXPECT_EQ(settleAndShow(), before) << "undone";
        for (int i = 0; i < c.steps; ++i)
            press(ctrlY);
        EXPECT_EQ(settleAndShow(), after) << "redone";
        press(' ');
        EXPECT_EQ(settleAndShow(), spaceFromAfter) << "a Space after redoing";
        for (int i = 0; i <= c.steps; ++i)
            press(ctrlZ);
        EXPECT_EQ(settleAndShow(), before) << "undone with the Space";
        press(' ');
        EXPECT_EQ(settleAndShow(), spaceFromBefore) << "a Space after undoing";
    }
}

// The stroke is drawn in each view; undo and redo act on the picture alike.
TEST_F(UndoSteps, AStrokeComesBackInEveryView) {
    const std::vector<View> views = {
        {"flat", 2.0f, 0.0f, false},
        {"zoomed and turned", 3.0f, 135.0f, false},
        {"perspective", 1.0f, 0.0f, true},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        setUpShownWorld();
        state.zoom = view.zoom;
        state.rotation = view.rotation;
        state.perspective = view.perspective;
        const Shown before = settleAndShow();
        dragThrough(drawTool, {{84, 78}, {91, 83}, {85, 95}});
        const Shown after = settleAndShow();
        ASSERT_NE(after, before);
        press(ctrlZ);
        EXPECT_EQ(settleAndShow(), before);
        press(ctrlY);
        EXPECT_EQ(settleAndShow(), after);
    }
}

TEST_F(UndoSteps, ANewChangeAfterUndoingDropsTheStepsToRedo) {
    setUpShownWorld();
    dragThrough(toggleTool, {{10, 10}});
    dragThrough(toggleTool, {{20, 20}});
    press(ctrlZ);
    press(ctrlZ);
    dragThrough(toggleTool, {{30, 30}});
    const Shown changed = settleAndShow();
    testing::internal::CaptureStdout();
    press(ctrlY);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Nothing to redo\n");
    EXPECT_EQ(settleAndShow(), changed);
    press(ctrlZ);
    testing::internal::CaptureStdout();
    press(ctrlZ);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Nothing to undo\n");
    Cells cells = someCells();
    EXPECT_EQ(liveCells(settleAndShow().cells, 256), liveCells(cells, 256));
}

TEST_F(UndoSteps, UndoWaitsForTheStrokeHeldAndThenTakesItAllBack) {
    setUpShownWorld();
    const Shown before = settleAndShow();
    state.toolMode = drawTool;
    int x = 0;
    int y = 0;
    pointerOver({30, 30}, &x, &y);
    startTool(x, y);
    pointerOver({40, 35}, &x, &y);
    onMotion(x, y);
    press(ctrlZ);  // refused: the stroke goes on
    pointerOver({40, 45}, &x, &y);
    onMotion(x, y);
    onMouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
    const Shown after = settleAndShow();
    ASSERT_NE(after, before);
    press(ctrlZ);
    EXPECT_EQ(settleAndShow(), before);
}

struct RefusalCase {
    const char* name;
    std::function<void()> enter;  // into the state that refuses undo and redo
    const char* said;             // on stdout for Ctrl+Z and then Ctrl+Y
};

// Pressed on the cell in the middle of the world and held.
void holdStroke() {
    state.toolMode = drawTool;
    int x = 0;
    int y = 0;
    pointerOver({128, 128}, &x, &y);
    startTool(x, y);
}

const RefusalCase refusalCases[] = {
    {"a stroke held", holdStroke,
     "Nothing undone: the stroke is still being drawn; release the mouse button first\n"
     "Nothing redone: the stroke is still being drawn; release the mouse button first\n"},
    {"the world held (a driver without offscreen homes)",
     [] {
         allowOffscreenHomes(false);
         resizeWindow(200, 200);
         pumpEvents(30);
     },
     "World held: enlarge the window to 256 x 256, or choose a smaller world size\n"
     "World held: enlarge the window to 256 x 256, or choose a smaller world size\n"},
    {"a world size waiting for its window", [] { onWorldSizeMenu(128); },
     "Nothing undone: the window is still taking the new world size\n"
     "Nothing redone: the window is still taking the new world size\n"},
    {"a restore due, before its frame", requestRestore,
     "Nothing undone: the world is still being drawn back into the window\n"
     "Nothing redone: the world is still being drawn back into the window\n"},
};

// With a step to undo and one to redo, each state that refuses both says
// why in one line for each key, and the history and the number stay.
TEST_F(UndoSteps, RefusedUndoAndRedoSayWhy) {
    for (const RefusalCase& c : refusalCases) {
        SCOPED_TRACE(c.name);
        setUpShownWorld();
        forgetUndoHistory();
        dragThrough(toggleTool, {{10, 10}});
        dragThrough(toggleTool, {{20, 20}});
        press(ctrlZ);
        ASSERT_TRUE(canUndo() && canRedo());
        c.enter();
        const bool couldUndo = canUndo();
        const bool couldRedo = canRedo();
        const std::int64_t generation = state.generation;
        testing::internal::CaptureStdout();
        press(ctrlZ);
        press(ctrlY);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.said);
        EXPECT_EQ(canUndo(), couldUndo);
        EXPECT_EQ(canRedo(), couldRedo);
        EXPECT_EQ(state.generation, generation);
        onMouse(GLUT_LEFT_BUTTON, GLUT_UP, 0, 0);  // ends a held stroke
        allowOffscreenHomes(true);
        resetProgram();
    }
}

// The run's own steps read nothing back for the history: the world is kept
// when the run starts and when it stops.
TEST_F(UndoSteps, ARunReadsBackOnlyAtItsStartAndStop) {
    setUpShownWorld();
    const UndoReadBacks start = undoReadBacks();
    press('g');
    const UndoReadBacks started = undoReadBacks();
    EXPECT_EQ(started.calls - start.calls, 1);
    runFrames(5);
    EXPECT_EQ(undoReadBacks().calls, started.calls) << "read back while running";
    press('g');
    EXPECT_EQ(undoReadBacks().calls - started.calls, 1);
}

// What the user draws and scatters while the simulation runs belongs to the
// run's step.
TEST_F(UndoSteps, EditsWhileRunningJoinTheRun) {
    setUpShownWorld();
    const Shown before = settleAndShow();
    press('g');
    runFrames(2);
    dragThrough(toggleTool, {{100, 100}});
    std::srand(3);
    press('z');
    runFrames(2);
    press('g');
    ASSERT_NE(settleAndShow(), before);
    press(ctrlZ);
    EXPECT_EQ(settleAndShow(), before);
    EXPECT_FALSE(canUndo());
}

}  // namespace
