// Tessel: Conway's Game of Life computed on the graphics card.
//
//   tessel [GLUT options] [-size WIDTH HEIGHT] [PATTERN-FILE]
//
// The world lives in the alpha channel of the back buffer of a
// double-buffered window whose buffers are never swapped; every generation
// is counted out in the stencil buffer, and the view is drawn into the
// front buffer. Without a pattern file the world starts with an
// R-pentomino at its centre. The keys, the mouse and the right-button menu
// are described in README.md.
#include "app/shell.h"

#include <GL/glut.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // Answered before glutInit, which needs a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Tessel 1.0\n");
        return 0;
    }
    glutInit(&argc, argv);
    parseArguments(argc, argv);
    initWindow();
    glutMainLoop();
    return 0;
}
