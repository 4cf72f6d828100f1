// Start-up: the window, its visual, the callbacks and the first content.
#include "app/shell.h"
#include "desktop/clipboard.h"
#include "desktop/dragdrop.h"
#include "engine/home.h"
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

static bool fitAfterStart = false;  // the window was made smaller than the world's picture

// The window is made at the world's size at its zoom; once its context
// tells whether the world can have a home of its own, a world larger than
// the screen keeps its size in one, and the window fits the screen.
static void createWindow() {
    const int screenWidth = glutGet(GLUT_SCREEN_WIDTH);
    const int screenHeight = glutGet(GLUT_SCREEN_HEIGHT);
    sizeWorldForPattern(screenWidth, screenHeight, largestWorldSide);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_ALPHA | GLUT_STENCIL);
    glutInitWindowSize(std::min(state.windowWidth, std::max(screenWidth, 1)),
                       std::min(state.windowHeight, std::max(screenHeight, 1)));
    glutCreateWindow(windowTitle);
    requireWorldPlanes();
    if (!offscreenHomesAvailable()) {
        sizeWorldWithoutOffscreenHomes(screenWidth, screenHeight, largestSupportedSide());
        glutReshapeWindow(state.windowWidth, state.windowHeight);
        shrinkToGlLimits(largestSupportedSide());
        return;
    }
    limitWorldSize(std::min(largestSupportedSide(), largestOffscreenSide()));
    fitAfterStart = fitWindowToScreen(screenWidth, screenHeight);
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
    if (state.patternNamed) {
        const Cell centre = loadCentre();
        loadPattern(state.patternPath, centre.x, centre.y);
    } else {
        plantSeed(seedPattern, seedPatternLength, state.worldWidth / 2, state.worldHeight / 2);
    }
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
    settleWorldHome();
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
    if (fitAfterStart)
        fitViewToLiveCells();
}
