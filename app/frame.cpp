// The frame cycle and the window's reshape handling.
#include "app/clock.h"
#include "app/shell.h"
#include "app/speed.h"
#include "app/state.h"
#include "engine/world.h"
#include "view/view.h"

#include <GL/glut.h>

#include <algorithm>

// How long a world size waits for the window system to give the window its
// size before the world is restored into the window as it is.
constexpr std::int64_t reshapeWaitLimit = 1000;  // milliseconds

// While a world size waits for its reshape the snapshot holds the only copy
// of the old world: a step or a refresh would copy the cleared world over it.
static bool waitingForReshape() {
    if (!state.reshapeAwaited)
        return false;
    if (elapsedMilliseconds() - state.reshapeAskedTime < reshapeWaitLimit)
        return true;
    // The window system kept the size: the world is stretched into the
    // window as it is, and the simulation goes on.
    state.reshapeAwaited = false;
    centreWorld();
    state.restorePending = true;
    return false;
}

// Start-up left generation 1 in the world, one step after the first
// content in the snapshot; the restore brought the first content back. The
// next step catches up, so the first content isn't shown twice. Ends once
// the window has the size asked for, or an edit made the snapshot the world.
static void catchUpAfterStartUpShrink() {
    if (state.worldHolds == WorldHolds::nextGeneration)
        state.worldHolds = WorldHolds::shownGeneration;
    if (state.windowWidth == state.worldWidth && state.windowHeight == state.worldHeight)
        state.startUpShrinking = false;
}

// The world's part of the frame: the restore a reshape asked for, then the
// steps the speed gives this frame, or else the refresh of a stale snapshot.
static void updateWorld() {
    if (waitingForReshape())
        return;
    if (state.restorePending) {
        restoreWorld();  // a reshape may have destroyed the back buffer
        state.restorePending = false;
        if (state.startUpShrinking)
            catchUpAfterStartUpShrink();
    }
    // k generations per frame are drawn once, after the last of them; a
    // frame between two timed steps draws like a stopped one.
    if (const int steps = takeFrameSteps(); steps > 0) {
        for (int i = 0; i < steps; ++i)
            stepGeneration();
    } else if (state.snapshotStale) {
        refreshSnapshot();
        state.snapshotStale = false;
        state.startUpShrinking = false;
    }
}

void onDisplay() {
    updateWorld();
    glDrawBuffer(GL_FRONT);
    drawView();
    if (state.showInfo)
        drawInfo();
    if (state.showHelp)
        drawHelp();
    glFinish();
}

// Mesa's software drivers pick up a new window size only when drawing into
// the front buffer is flushed. Until then the back buffer keeps its old
// size and is replaced later, and the world restored into it is lost. The
// frame that follows the reshape draws the front buffer anew.
static void takeUpWindowSize() {
    glDrawBuffer(GL_FRONT);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
}

// GL clamps the viewport to GL_MAX_VIEWPORT_DIMS. The projection covers the
// viewport in force, so that a pixel stays a pixel in a window beyond that
// size instead of the whole window being squeezed into the viewport.
static void matchProjectionToViewport(int width, int height) {
    glViewport(0, 0, width, height);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A minimised window may report 0; an empty ortho box is a GL error.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, std::max(int(viewport[2]), 1), 0.0, std::max(int(viewport[3]), 1), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
}

void onReshape(int width, int height) {
    takeUpWindowSize();
    matchProjectionToViewport(width, height);
    state.reshapeAwaited = false;  // whatever size the window system gave
    state.windowWidth = width;
    state.windowHeight = height;
    // Every reshape centres the world again and drops any panning.
    centreWorld();
    if (state.firstReshape)
        state.firstReshape = false;
    else
        state.restorePending = true;
}

// Until the reshape arrives nothing may step: the snapshot is the only copy
// of the old world.
void resizeWorld(int width, int height) {
    state.worldWidth = width;
    state.worldHeight = height;
    state.zoom = 1.0f;
    glutReshapeWindow(width, height);
    clearWorld();
    if (state.windowWidth == width && state.windowHeight == height)
        restoreInPlace();  // no reshape follows
    else
        awaitReshape();
}

void awaitReshape() {
    state.reshapeAwaited = true;
    state.reshapeAskedTime = elapsedMilliseconds();
    // A stopped simulation draws no frames by itself: this one ends the
    // wait if no reshape does.
    glutTimerFunc(unsigned(reshapeWaitLimit), [](int) { glutPostRedisplay(); }, 0);
}

void restoreInPlace() {
    centreWorld();
    state.restorePending = true;
    glutPostRedisplay();
}

void centreWorld() {
    state.offsetX = float(state.windowWidth / 2 - state.worldWidth / 2);
    state.offsetY = float(state.windowHeight / 2 - state.worldHeight / 2);
}

void onIdle() {
    glutPostRedisplay();
}
