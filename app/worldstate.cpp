// The window's phase and every change of it.
#include "app/worldstate.h"

#include "app/clock.h"
#include "app/shell.h"
#include "app/speed.h"
#include "app/state.h"
#include "app/windowhints.h"
#include "engine/world.h"

#include <GL/glut.h>

#include <cstdio>

bool windowCoversWorld() {
    return state.windowWidth >= state.worldWidth && state.windowHeight >= state.worldHeight;
}

bool worldHeld() {
    return state.windowPhase == WindowPhase::held;
}

bool worldAwaitsRestore() {
    const WindowPhase phase = state.windowPhase;
    return phase == WindowPhase::restoreDue || phase == WindowPhase::awaitingSize ||
           phase == WindowPhase::held;
}

std::string heldWorldLine() {
    return "World held: enlarge the window to " + std::to_string(state.worldWidth) + " x " +
           std::to_string(state.worldHeight) + ", or choose a smaller world size";
}

// The simulation pauses while held and runs on once the world is back.
static void holdWorld() {
    std::fprintf(stderr,
                 "tessel: the %d x %d window doesn't cover the %d x %d world, which is held "
                 "as it was: enlarge the window, or choose a smaller world size\n",
                 state.windowWidth, state.windowHeight, state.worldWidth, state.worldHeight);
    state.runsAfterHold = state.running;
    if (state.running)
        stopRunning();
    state.windowPhase = WindowPhase::held;
}

// Every phase change but into held goes through here.
static void enterPhase(WindowPhase phase) {
    const bool wasHeld = worldHeld();
    state.windowPhase = phase;
    if (wasHeld && state.runsAfterHold) {
        state.runsAfterHold = false;
        startRunning();
    }
}

// A world the window can't cover is held rather than restored half.
static void restoreOrHold() {
    if (!windowCoversWorld()) {
        if (!worldHeld())
            holdWorld();
        return;
    }
    enterPhase(WindowPhase::restoreDue);
}

void noteWindowResized() {
    if (state.windowPhase == WindowPhase::opening && windowCoversWorld())
        enterPhase(WindowPhase::steady);
    else
        restoreOrHold();
}

void awaitWindowSize() {
    enterPhase(WindowPhase::awaitingSize);
    state.sizeAskedTime = elapsedMilliseconds();
    // A stopped simulation draws no frames by itself: this one ends the
    // wait if no reshape does.
    glutTimerFunc(unsigned(windowSizeWaitLimit), [](int) { glutPostRedisplay(); }, 0);
}

void requestRestore() {
    centreWorld();
    restoreOrHold();
}

void noteStartUpShrink() {
    enterPhase(WindowPhase::steady);
}

// The window system kept the window's size: the world is stretched into
// the window as it is, and the simulation goes on.
static bool sizeStillAwaited() {
    if (elapsedMilliseconds() - state.sizeAskedTime < windowSizeWaitLimit)
        return true;
    requestRestore();
    return false;
}

bool prepareWorldForFrame() {
    keepMinimumWindowSize();
    if (state.windowPhase == WindowPhase::awaitingSize && sizeStillAwaited())
        return false;
    if (worldHeld())
        return false;
    takeDueRestore();
    return true;
}

void takeDueRestore() {
    if (state.windowPhase != WindowPhase::restoreDue)
        return;
    // Brings back the generation on screen; the next step catches up.
    restoreWorld();
    enterPhase(WindowPhase::steady);
}
