// The world at start-up when a pattern file is named: the bounded grid its
// rule names, else the unbounded plane around its cells (world/files.h);
// the window no larger than the screen.
#include "app/shell.h"
#include "ground/state.h"
#include "ground/text.h"
#include "patterns/grid.h"
#include "patterns/pattern.h"
#include "world/files.h"

#include <algorithm>

// -size wins over the file's grid, with one line.
static void tellGridReplaced(const PatternCheck& check, int maxSide) {
    const GridReading grid = readGrid(check.rule + check.grid, maxSide);
    if (grid.kind != GridKind::torus && grid.kind != GridKind::plane)
        return;
    tellLine(stderr, "tessel: -size replaces the " + std::to_string(grid.width) + " x " +
                         std::to_string(grid.height) +
                         (grid.kind == GridKind::torus ? " torus" : " bounded plane") +
                         " that pattern file '" + harmlessText(state.patternPath) +
                         "' asks for");
}

void sizeWorldForPattern(int screenWidth, int screenHeight, int maxSide) {
    if (!state.patternNamed)
        return;
    const PatternCheck check = checkPatternFile(state.patternPath.c_str());
    if (!check.box)
        return;  // nothing to hold: the default world, and loading tells why
    if (state.worldSizeGiven) {
        tellGridReplaced(check, maxSide);
        return;
    }
    const PatternWorld world =
        worldForFile(check, state.patternPath, screenWidth, screenHeight, maxSide);
    takePatternWorld(world);
    state.zoom = world.zoom;
    state.windowWidth = int(state.zoom) * state.worldWidth;
    state.windowHeight = int(state.zoom) * state.worldHeight;
}

void sizeWorldWithoutOffscreenHomes(int screenWidth, int screenHeight, int maxSide) {
    if (!state.unbounded && state.windowWidth <= screenWidth && state.windowHeight <= screenHeight)
        return;
    const PatternCheck check = checkPatternFile(state.patternPath.c_str());
    if (!state.patternNamed || state.worldSizeGiven || !check.box)
        return;
    const PatternWorld world = worldForPattern(*check.box, screenWidth, screenHeight, maxSide);
    state.unbounded = false;
    state.worldWidth = world.width;
    state.worldHeight = world.height;
    state.zoom = world.zoom;
    state.windowWidth = int(state.zoom) * state.worldWidth;
    state.windowHeight = int(state.zoom) * state.worldHeight;
}

bool fitWindowToScreen(int screenWidth, int screenHeight) {
    if (state.windowWidth <= screenWidth && state.windowHeight <= screenHeight)
        return false;
    state.windowWidth = std::min(state.windowWidth, screenWidth);
    state.windowHeight = std::min(state.windowHeight, screenHeight);
    return true;
}
