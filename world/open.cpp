// Opening a pattern file from inside Tessel, with the world start-up would
// choose for it, and what a save is named after once the file's cells are gone.
#include "world/files.h"

#include "engine/world.h"
#include "ground/limits.h"
#include "ground/state.h"
#include "ground/text.h"
#include "world/change.h"
#include "world/lifecycle.h"
#include "world/pacing.h"

#include <GL/glut.h>

#include <algorithm>
#include <vector>

namespace {

// An open that gave the world a new size waits for the window to take it.
bool openPending = false;
std::string pendingPath;

// The world's side never goes below the default's, not even for a screen
// smaller than it; above that the screen and the GL limits cap it.
int cappedSide(long long needed, int screenSide, int maxSide) {
    const int defaultSide = ProgramState{}.worldWidth;
    const int cap = std::max(defaultSide, std::min(screenSide, maxSide));
    return int(std::clamp<long long>(needed, defaultSide, cap));
}

void putFileIn(const std::string& path) {
    clearWorld();
    state.snapshotStale = true;
    loadPattern(path, state.worldWidth / 2, state.worldHeight / 2);
}

void takePath(const std::string& path) {
    state.patternPath = path;
    state.patternNamed = true;
}

}  // namespace

PatternWorld worldForPattern(const PatternBox& box, int screenWidth, int screenHeight,
                             int maxSide) {
    const WorldSize needed = worldSizeHolding(box);
    PatternWorld world;
    world.width = cappedSide(needed.width, screenWidth, maxSide);
    world.height = cappedSide(needed.height, screenHeight, maxSide);
    const bool doubleFits = 2 * world.width <= screenWidth && 2 * world.height <= screenHeight;
    world.zoom = doubleFits ? 2.0f : 1.0f;
    return world;
}

int largestSupportedSide() {
    GLint textureSize = 0;
    GLint viewportDims[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewportDims);
    return std::min({int(textureSize), int(viewportDims[0]), int(viewportDims[1]),
                     largestWorldSide});
}

std::string openPattern(const std::string& path) {
    const PatternCheck check = checkPatternFile(path.c_str());
    std::string refusal = check.refusal;
    if (refusal.empty() && (openPending || !canEditWorld()))
        refusal = whyWorldTakesNoCommand();
    if (!refusal.empty()) {
        tellLine(stdout, refusal);
        return refusal;
    }
    if (state.running)
        stopRunning();
    int width = state.worldWidth;
    int height = state.worldHeight;
    if (!state.worldSizeGiven) {
        const PatternWorld world = worldForPattern(*check.box, glutGet(GLUT_SCREEN_WIDTH),
                                                   glutGet(GLUT_SCREEN_HEIGHT),
                                                   largestSupportedSide());
        width = world.width;
        height = world.height;
    }
    takePath(path);
    if (width == state.worldWidth && height == state.worldHeight) {
        changeWholeWorld(WorldChange::anew, [&path] { putFileIn(path); });
        glutPostRedisplay();  // a drop comes between frames, and a stopped world draws none
        return "";
    }
    // One step from the size change until the cells are in the new world.
    beginLongChange(LongChange::open);
    resizeWorld(width, height);
    openPending = true;
    pendingPath = path;
    return "";
}

void finishPendingOpen() {
    if (!openPending || worldAwaitsRestore())
        return;
    openPending = false;
    putFileIn(pendingPath);
    endLongChange(LongChange::open);
    glutPostRedisplay();
}

void notePatternGone() {
    if (state.patternCellsGone || !state.patternNamed)
        return;
    const std::vector<unsigned char> cells = readShownCells();
    // Empty while a world size waits: nothing can be told then.
    if (!cells.empty() && std::none_of(cells.begin(), cells.end(),
                                       [](unsigned char cell) { return cell != 0; }))
        state.patternCellsGone = true;
}
