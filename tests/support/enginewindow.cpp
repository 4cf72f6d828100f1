// The test window of the engine's tests: a bare GLUT window with the
// program's visual and GL state, and nothing of the program above the
// engine, whose tests link the engine and the floors below it alone.
#include "tests/support/glfixture.h"

#include "engine/home.h"
#include "engine/undo.h"
#include "engine/world.h"

#include <GL/freeglut.h>

#include <cstdio>

namespace {

// The pixel projection the engine draws with, as the program's reshape sets
// it; Mesa's software drivers take up a window's new size once drawing into
// the front buffer is flushed.
void onTestReshape(int width, int height) {
    glDrawBuffer(GL_FRONT);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width > 0 ? width : 1, 0.0, height > 0 ? height : 1, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    state.windowWidth = width;
    state.windowHeight = height;
}

void onTestDisplay() {}

void drainGlErrors(const char* label) {
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        char text[32];
        std::fprintf(stderr, "%s: error - %s\n", label, describeGlError(error, text, sizeof text));
    }
}

}  // namespace

void openTestWindow() {
    static bool opened = false;
    if (opened)
        return;
    opened = true;
    static char name[] = "tessel-engine-tests";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_ALPHA | GLUT_STENCIL);
    glutInitWindowSize(state.windowWidth, state.windowHeight);
    glutCreateWindow("Tessel engine tests");
    glutDisplayFunc(onTestDisplay);
    glutReshapeFunc(onTestReshape);
    setEngineGlState();
    pumpEvents(100);
}

void resetProgram(int worldWidth, int worldHeight, int windowWidth, int windowHeight) {
    resizeWindow(windowWidth, windowHeight);
    state = ProgramState{};
    state.worldWidth = worldWidth;
    state.worldHeight = worldHeight;
    takeTestHome();
    onTestReshape(windowWidth, windowHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    clearWorld();
    refreshSnapshot();
    forgetUndoHistory();
    drainGlErrors("test reset");
}

void finishTestCase() {
    settleGlut();
    resetProgram();
}
