// The frame cycle and the window's reshape handling.
#include "app/clock.h"
#include "app/shell.h"
#include "app/speed.h"
#include "app/state.h"
#include "app/windowhints.h"
#include "app/worldstate.h"
#include "engine/population.h"
#include "engine/world.h"
#include "input/menus.h"
#include "view/view.h"

#include <GL/glut.h>

#include <algorithm>

// The world's part of the frame: the restore a reshape asked for, then the
// steps the speed gives this frame, or else the refresh of a stale snapshot.
// Nothing while the window waits for its size or doesn't cover the world.
static void updateWorld() {
    if (!prepareWorldForFrame())
        return;
    // k generations per frame are drawn once, after the last of them; a
    // frame between two timed steps draws like a stopped one.
    if (const int steps = takeFrameSteps(); steps > 0) {
        // Only the generation shown is counted for the overlay.
        leaveStepsUncounted(true);
        for (int i = 1; i < steps; ++i)
            stepGeneration();
        leaveStepsUncounted(false);
        stepGeneration();
    } else if (state.snapshotStale) {
        refreshSnapshot();
        state.snapshotStale = false;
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
    if (worldHeld())
        drawHeldNotice(heldWorldLine().c_str());
    glFinish();
    markRuleInForce();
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
    setUpWindowSize(width, height);
    noteWindowResized();
}

void setUpWindowSize(int width, int height) {
    takeUpWindowSize();
    matchProjectionToViewport(width, height);
    state.windowWidth = width;
    state.windowHeight = height;
    // Every reshape centres the world again and drops any panning.
    centreWorld();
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

void onIdle() {
    glutPostRedisplay();
}
