// The frame cycle and the window's reshape handling.
#include "app/shell.h"
#include "app/state.h"
#include "engine/world.h"
#include "view/view.h"

#include <GL/glut.h>

#include <algorithm>

void onDisplay() {
    if (state.restorePending) {
        restoreWorld();  // a reshape may have destroyed the back buffer
        state.restorePending = false;
    }
    if (state.running) {
        stepGeneration();
    } else if (state.snapshotStale) {
        refreshSnapshot();
        state.snapshotStale = false;
    }
    glDrawBuffer(GL_FRONT);
    drawView();
    if (state.showInfo)
        drawInfo();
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

void onReshape(int width, int height) {
    takeUpWindowSize();
    // A minimised window may report 0; an empty ortho box is a GL error.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, std::max(width, 1), 0.0, std::max(height, 1), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glViewport(0, 0, width, height);
    state.windowWidth = width;
    state.windowHeight = height;
    // Every reshape centres the world again and drops any panning.
    centreWorld();
    if (state.firstReshape)
        state.firstReshape = false;
    else
        state.restorePending = true;
}

void centreWorld() {
    state.offsetX = float(state.windowWidth / 2 - state.worldWidth / 2);
    state.offsetY = float(state.windowHeight / 2 - state.worldHeight / 2);
}

void onIdle() {
    glutPostRedisplay();
}
