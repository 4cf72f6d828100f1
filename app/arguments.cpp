// The command line, after GLUT has taken its own options.
#include "app/shell.h"
#include "app/state.h"
#include "app/text.h"
#include "engine/world.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

void parseArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-size") == 0 && i + 2 < argc) {
            state.worldWidth = parseInt(argv[i + 1]);
            state.worldHeight = parseInt(argv[i + 2]);
            state.windowWidth = state.worldWidth;
            state.windowHeight = state.worldHeight;
            state.zoom = 1.0f;
            i += 2;
        } else if (std::strcmp(argv[i], "-rule") == 0 && i + 1 < argc) {
            chooseRule(argv[i + 1]);
            i += 1;
        } else if (std::strcmp(argv[i], "-rule") == 0) {
            std::fprintf(stderr, "tessel: -rule needs a rule after it, such as B3/S23\n");
        } else if (std::strcmp(argv[i], "-size") != 0) {
            state.patternPath = argv[i];
        }
    }
    limitWorldSize(largestWorldSide);
}

bool limitWorldSize(int maxSide) {
    const int width = std::clamp(state.worldWidth, smallestWorldSide, maxSide);
    const int height = std::clamp(state.worldHeight, smallestWorldSide, maxSide);
    if (width == state.worldWidth && height == state.worldHeight)
        return false;
    std::fprintf(stderr,
                 "tessel: world size %d x %d is out of range, each side must be %d to %d; "
                 "using %d x %d\n",
                 state.worldWidth, state.worldHeight, smallestWorldSide, maxSide, width, height);
    // Only "-size" can leave the range, and with it the window is the world.
    state.worldWidth = state.windowWidth = width;
    state.worldHeight = state.windowHeight = height;
    return true;
}
