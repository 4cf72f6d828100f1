// The test window opened by the program's own start-up.
#include "tests/support/glfixture.h"
#include "tests/support/statereference.h"

#include "app/shell.h"
#include "desktop/clipboard.h"
#include "ground/clock.h"
#include "engine/home.h"
#include "engine/undo.h"
#include "engine/world.h"
#include "view/view.h"
#include "world/lifecycle.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

StartUpRecord record;

// GLUT can't cancel a timer: a world size leaves one that draws a frame
// windowSizeWaitLimit later, into whatever case runs then. A reset forgets
// when the size was asked, so the latest such frame is kept here
// (elapsedMilliseconds(), 0 for none).
std::int64_t worldSizeFrameDue = 0;

void noteWorldSizeFrame() {
    if (state.sizeAskedTime != 0)
        worldSizeFrameDue = std::max(worldSizeFrameDue, state.sizeAskedTime + windowSizeWaitLimit);
}

}  // namespace

void finishTestCase() {
    glutIdleFunc(nullptr);
    settleGlut();
    noteWorldSizeFrame();
    if (worldSizeFrameDue != 0) {
        const std::int64_t wait = worldSizeFrameDue - elapsedMilliseconds();
        pumpEvents(int(std::max<std::int64_t>(wait, 0)) + 20);
        worldSizeFrameDue = 0;
    }
    // Closing the connection gives the selection up; Tessel's own copy stays.
    closeClipboard();
    openClipboard();
    resetProgram();
    settleGlut();
}

const StartUpRecord& startUpRecord() {
    openTestWindow();
    return record;
}

void openTestWindow() {
    static bool opened = false;
    if (opened)
        return;
    opened = true;
    static char name[] = "tessel-tests";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
    parseArguments(argc, argv);
    initWindow();
    record.stateAfterInit = state;
    // The reshape the window system sends once the window is shown.
    if (!pumpUntil([] { return state.windowPhase != WindowPhase::opening; }, 5000))
        std::fprintf(stderr, "test window: no reshape notification arrived\n");
    pumpEvents(100);
    record.stateAfterShowing = state;
    record.world = readWorld();
    record.snapshot = readSnapshot();
}

void resetProgram(int worldWidth, int worldHeight, int windowWidth, int windowHeight) {
    resizeWindow(windowWidth, windowHeight);
    glutIdleFunc(nullptr);
    noteWorldSizeFrame();
    state = ProgramState{};
    state.worldWidth = worldWidth;
    state.worldHeight = worldHeight;
    takeTestHome();
    onReshape(windowWidth, windowHeight);  // first reshape: centres, no restore
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    clearWorld();
    refreshSnapshot();
    forgetUndoHistory();
    reportGlErrors("test reset");
}

Pointer pointerOverCell(Cell cell) {
    const States kept = readWorldStates();  // every state, under every rule
    Cells lone(kept.size(), 0);
    lone[size_t(cell.y) * state.worldWidth + cell.x] = 1;
    writeWorld(lone);
    refreshSnapshot();
    // Drawn as a live cell of two states, green under every rule.
    const StateRule rule = state.rule;
    state.rule = conwayRule;
    state.viewFrame = drawView();
    state.rule = rule;
    int count = 0;
    const Point centre = greenCentre(readPicture(), &count);
    writeWorldStates(kept);
    refreshSnapshot();
    EXPECT_GT(count, 0) << "cell " << cell << " is not in the picture";
    if (count == 0)
        return {-1, -1};
    const int glY = int(std::lround(centre.y));
    return {int(std::lround(centre.x)), state.windowHeight - 1 - glY};
}

