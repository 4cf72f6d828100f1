// Tessel: Conway's Game of Life computed on the graphics card.
//
//   tessel [GLUT options] [-size WIDTH HEIGHT] [PATTERN-FILE]
//   tessel --help | -h | --version
//
// The world lives in the alpha channel of the back buffer of a
// double-buffered window whose buffers are never swapped; every generation
// is counted out in the stencil buffer, and the view is drawn into the
// front buffer. Without a pattern file the world starts with an
// R-pentomino at its centre. The keys, the mouse and the right-button menu
// are described in README.md; `h` lists the keys and gestures in the window
// (view/keytable.cpp).
#include "app/shell.h"

#include <GL/glut.h>

int main(int argc, char** argv) {
    // Before glutInit, which needs a display.
    if (const std::optional<int> status = answerOptions(argc, argv))
        return *status;
    glutInit(&argc, argv);
    parseArguments(argc, argv);
    initWindow();
    glutMainLoop();
    return 0;
}
