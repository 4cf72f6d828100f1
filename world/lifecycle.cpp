// The window's phase and every change of it.
#include "world/lifecycle.h"

#include "engine/home.h"
#include "engine/population.h"
#include "engine/world.h"
#include "ground/clock.h"
#include "ground/state.h"
#include "world/files.h"
#include "world/census.h"
#include "world/pacing.h"
#include "world/plane.h"
#include "world/windowhints.h"

#include <GL/glut.h>

#include <cstdio>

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

// The home the world wants now: offscreen where the window doesn't cover
// it, on the unbounded plane, or when tests force it; else the back buffer,
// as ever. Without offscreen homes, always the back buffer.
static WorldHome wantedHome() {
    if (!offscreenHomesAvailable())
        return WorldHome::backBuffer;
    if (offscreenHomeForced() || state.unbounded || !windowCoversWorld())
        return WorldHome::framebuffer;
    return WorldHome::backBuffer;
}

// An offscreen world stays as it is through a reshape, unless a world size
// emptied it (`worldEmptied`); a new home, or one of a new size, is drawn
// from the snapshot. Where the driver can't give the world a home of its
// own, a world the window can't cover is held rather than restored half.
static void restoreOrHold(bool worldEmptied) {
    const WorldHome wanted = wantedHome();
    if (wanted == WorldHome::framebuffer) {
        if (worldHome() == WorldHome::framebuffer && homeFitsWorld()) {
            const bool restore = worldEmptied || state.windowPhase == WindowPhase::restoreDue;
            enterPhase(restore ? WindowPhase::restoreDue : WindowPhase::steady);
            return;
        }
        if (moveWorldHome(WorldHome::framebuffer)) {
            enterPhase(WindowPhase::restoreDue);
            return;
        }
    } else if (worldHome() == WorldHome::framebuffer) {
        moveWorldHome(WorldHome::backBuffer);
    }
    if (!windowCoversWorld()) {
        if (!worldHeld())
            holdWorld();
        return;
    }
    enterPhase(WindowPhase::restoreDue);
}

void noteWindowResized() {
    if (state.windowPhase == WindowPhase::opening && worldHome() == wantedHome() &&
        (windowCoversWorld() || worldHome() == WorldHome::framebuffer))
        enterPhase(WindowPhase::steady);
    else
        restoreOrHold(state.windowPhase == WindowPhase::awaitingSize);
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
    restoreOrHold(true);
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

static bool prepareWorldForFrame() {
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

bool canEditWorld() {
    takeDueRestore();
    return !worldAwaitsRestore();
}

// A stale snapshot lacks an edit made while running, which waits in the
// newest generation for the frame; bringing the snapshot back would lose it.
// Between the steps of a speed per second the picture stands still as when
// stopped, and edits work the same way.
bool prepareEdit() {
    if (!canEditWorld())
        return false;
    if (steppingEveryFrame() || state.snapshotStale ||
        state.worldHolds != WorldHolds::nextGeneration)
        return true;
    restoreWorld();
    return true;
}

void updateWorldForFrame() {
    if (!prepareWorldForFrame())
        return;
    finishPendingOpen();
    // k generations per frame are drawn once, after the last of them; a
    // frame between two timed steps draws like a stopped one.
    if (const int steps = takeFrameSteps(); steps > 0) {
        // Only the generation shown is counted, for the overlay and the graph.
        leaveStepsUncounted(true);
        for (int i = 1; i < steps; ++i)
            stepWorld();
        leaveStepsUncounted(false);
        stepWorld();
    } else if (state.snapshotStale) {
        refreshSnapshot();
        state.snapshotStale = false;
    }
}

void stepWorld() {
    keepPlaneRoom(1);
    stepGeneration();
    reportGlErrors("OpenGL error: ");
}

void reportGlErrors(const char* label) {
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        char text[32];
        std::fprintf(stderr, "%s: error - %s\n", label, describeGlError(error, text, sizeof text));
    }
}

// Until the reshape arrives nothing may step: the snapshot is the only copy
// of the old world. The minimum size goes first, as a window manager holds
// the window to it.
void resizeWorld(int width, int height) {
    state.worldWidth = width;
    state.worldHeight = height;
    state.zoom = 1.0f;
    renewMinimumWindowSize();
    glutReshapeWindow(width, height);
    clearWorld();
    restartPopulations();
    if (state.windowWidth == width && state.windowHeight == height)
        requestRestore();  // no reshape follows
    else
        awaitWindowSize();
    glutPostRedisplay();
}

void centreWorld() {
    state.offsetX = float(state.windowWidth / 2 - state.worldWidth / 2);
    state.offsetY = float(state.windowHeight / 2 - state.worldHeight / 2);
}

void settleWorldHome() {
    const WorldHome wanted = wantedHome();
    if (wanted == worldHome() || worldAwaitsRestore())
        return;
    if (moveWorldHome(wanted))
        restoreWorld();  // the generation on screen, into its new home
}
