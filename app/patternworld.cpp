// The world's size at start-up when a pattern file names none.
#include "app/shell.h"
#include "ground/state.h"
#include "patterns/pattern.h"
#include "world/files.h"

void sizeWorldForPattern(int screenWidth, int screenHeight, int maxSide) {
    if (!state.patternNamed || state.worldSizeGiven)
        return;
    const std::optional<PatternBox> box = measurePatternFile(state.patternPath.c_str());
    if (!box)
        return;  // nothing to hold: the default world, and loading tells why
    const PatternWorld world = worldForPattern(*box, screenWidth, screenHeight, maxSide);
    state.worldWidth = world.width;
    state.worldHeight = world.height;
    state.zoom = world.zoom;
    state.windowWidth = int(state.zoom) * state.worldWidth;
    state.windowHeight = int(state.zoom) * state.worldHeight;
}
