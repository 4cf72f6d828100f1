// The world's size at start-up when a pattern file names none.
#include "app/shell.h"
#include "ground/state.h"
#include "patterns/pattern.h"

#include <algorithm>

namespace {

// The world's side never goes below the default's, not even for a screen
// smaller than it; above that the screen and the GL limits cap it.
int cappedSide(long long needed, int screenSide, int maxSide) {
    const int defaultSide = ProgramState{}.worldWidth;
    const int cap = std::max(defaultSide, std::min(screenSide, maxSide));
    return int(std::clamp<long long>(needed, defaultSide, cap));
}

}  // namespace

void sizeWorldForPattern(int screenWidth, int screenHeight, int maxSide) {
    if (!state.patternNamed || state.worldSizeGiven)
        return;
    const std::optional<PatternBox> box = measurePatternFile(state.patternPath.c_str());
    if (!box)
        return;  // nothing to hold: the default world, and loading tells why
    const WorldSize needed = worldSizeHolding(*box);
    state.worldWidth = cappedSide(needed.width, screenWidth, maxSide);
    state.worldHeight = cappedSide(needed.height, screenHeight, maxSide);
    const bool doubleFits =
        2 * state.worldWidth <= screenWidth && 2 * state.worldHeight <= screenHeight;
    state.zoom = doubleFits ? 2.0f : 1.0f;
    state.windowWidth = int(state.zoom) * state.worldWidth;
    state.windowHeight = int(state.zoom) * state.worldHeight;
}
