// The frame cycle and the window's reshape handling.
#include "app/shell.h"
#include "ground/state.h"
#include "input/menus.h"
#include "input/prompt.h"
#include "view/graph.h"
#include "view/view.h"
#include "world/census.h"
#include "world/lifecycle.h"

#include <GL/glut.h>

#include <algorithm>

void onDisplay() {
    updateWorldForFrame();
    glDrawBuffer(GL_FRONT);
    state.viewFrame = drawView();
    recordShownPopulation();
    if (state.showInfo)
        drawInfo();
    if (state.showGraph)
        drawGraph();
    if (state.showHelp)
        drawHelp();
    if (worldHeld())
        drawHeldNotice(heldWorldLine().c_str());
    // A picture saved from the prompt shows the window without it.
    if (!state.prompt.pictureDue)
        drawPrompt();
    glFinish();
    takeDuePicture();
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
