// Start-up: the window, its visual, the callbacks and the first content.
#include "app/shell.h"
#include "desktop/clipboard.h"
#include "desktop/dragdrop.h"
#include "engine/world.h"
#include "ground/clock.h"
#include "ground/state.h"
#include "input/edit.h"
#include "input/keyboard.h"
#include "input/menus.h"
#include "input/mouse.h"
#include "world/drops.h"
#include "world/files.h"
#include "world/lifecycle.h"
#include "world/windowhints.h"

#include <GL/glut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

static void requireWorldPlanes() {
    if (glutGet(GLUT_WINDOW_ALPHA_SIZE) > 0 && glutGet(GLUT_WINDOW_STENCIL_SIZE) >= 4)
        return;
    std::fprintf(stderr, "tessel: the display offers no visual with alpha and stencil planes\n");
    std::exit(EXIT_FAILURE);
}

static void createWindow() {
    sizeWorldForPattern(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT),
                        largestWorldSide);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_ALPHA | GLUT_STENCIL);
    glutInitWindowSize(state.windowWidth, state.windowHeight);
    glutCreateWindow(windowTitle);
    requireWorldPlanes();
    shrinkToGlLimits(largestSupportedSide());
}

void shrinkToGlLimits(int maxSide) {
    if (!limitWorldSize(maxSide))
        return;
    glutReshapeWindow(state.windowWidth, state.windowHeight);
    noteStartUpShrink();
}

static void registerCallbacks() {
    glutDisplayFunc(onDisplay);
    glutKeyboardFunc(onKey);
    glutSpecialFunc(onSpecialKey);
    glutReshapeFunc(onReshape);
    glutMouseFunc(onMouse);
    glutMotionFunc(onMotion);
    glutPassiveMotionFunc(onPassiveMotion);
    glutEntryFunc(onPointerEntry);
}

// Answers other clients' clipboard requests and drags between GLUT's own
// events, and opens what was dropped.
static void onClipboardTimer(int) {
    serveClipboard();
    serveDragDrop();
    takeDrops();
    glutTimerFunc(clipboardServeInterval, onClipboardTimer, 0);
}

static void startClipboard() {
    if (!openClipboard())
        return;
    openDragDrop();
    glutTimerFunc(clipboardServeInterval, onClipboardTimer, 0);
}

// The pattern file named on the command line, else the seed.
static void putFirstContent() {
    const int ox = state.worldWidth / 2;
    const int oy = state.worldHeight / 2;
    if (state.patternNamed)
        loadPattern(state.patternPath, ox, oy);
    else
        plantSeed(seedPattern, seedPatternLength, ox, oy);
}

void initWindow() {
    createWindow();
    registerCallbacks();
    startClipboard();
    buildMenus();
    setEngineGlState();
    startWorld();
}

void startWorld() {
    clearWorld();
    // Sets up the view only: the window system's first reshape, when the
    // window is shown, must not restore the world either.
    setUpWindowSize(state.windowWidth, state.windowHeight);
    renewMinimumWindowSize();
    putFirstContent();
    // Copies the first content into the snapshot: the view shows it as
    // generation 0 while the back buffer holds generation 1.
    stepWorld();
    state.rateBaseTime = elapsedMilliseconds();
}
