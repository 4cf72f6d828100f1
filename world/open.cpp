// Opening a pattern file from inside Tessel, with the world start-up would
// choose for it, and what a save is named after once the file's cells are gone.
#include "world/files.h"

#include "engine/home.h"
#include "engine/world.h"
#include "ground/limits.h"
#include "ground/state.h"
#include "ground/text.h"
#include "world/change.h"
#include "world/lifecycle.h"
#include "world/pacing.h"
#include "world/census.h"
#include "world/plane.h"
#include "patterns/grid.h"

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
    const Cell centre = loadCentre();
    loadPattern(path, centre.x, centre.y);
}

// The unbounded plane's world around a pattern: the world start-up always
// gave it, centred on the plane's origin, where that is within `maxSide`;
// else one around the pattern's own cells, a quarter of their size to
// spare on every side.
PatternWorld planeWorldFor(const PatternBox& box, int maxSide) {
    PatternWorld world;
    world.zoom = 1.0f;
    world.edges = EdgeMode::unbounded;
    const WorldSize holding = worldSizeHolding(box);
    if (holding.width <= maxSide && holding.height <= maxSide) {
        world.width = int(holding.width);
        world.height = int(holding.height);
        world.planeX = -(world.width / 2);
        world.planeY = (world.height - 1) / 2;
        return world;
    }
    const long long boxWidth = box.right - box.left + 1;
    const long long boxHeight = box.top - box.bottom + 1;
    const auto side = [maxSide](long long cells) {
        return int(std::clamp<long long>(cells + 2 * std::max<long long>(cells / 4, planeMargin),
                                         ProgramState{}.worldWidth, maxSide));
    };
    world.width = side(boxWidth);
    world.height = side(boxHeight);
    // Box y grows upward; the plane's y downward.
    world.planeX = box.left - (world.width - boxWidth) / 2;
    world.planeY = -box.bottom + (world.height - boxHeight) / 2;
    return world;
}

// The plane's world of the file in its own home, the file's cells in it;
// the window stays as it is, the world centred in it.
void openOnPlane(const PatternWorld& world, const std::string& path) {
    takePatternWorld(world);
    if (!moveWorldHome(WorldHome::framebuffer)) {
        tellLine(stderr, "tessel: no home of its own can be had for a " +
                             std::to_string(world.width) + " x " + std::to_string(world.height) +
                             " world; the pattern opens as far as the world reaches");
    }
    putFileIn(path);
    restartPopulations();
    centreWorld();
}

float zoomFor(int width, int height, int screenWidth, int screenHeight) {
    return 2 * width <= screenWidth && 2 * height <= screenHeight ? 2.0f : 1.0f;
}

void tellGrid(const std::string& path, const std::string& what) {
    tellLine(stderr, "tessel: pattern file '" + harmlessText(path) + "' asks for " + what +
                         ", which Tessel doesn't run; it opens on the unbounded plane");
}

// The edges of the bounded grid a file opens in; the plane stays the plane.
void takeGridEdges(EdgeMode edges) {
    if (edges == EdgeMode::unbounded)
        return;
    leavePlane();
    state.wrapEdges = edges == EdgeMode::wrap;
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

PatternWorld worldForFile(const PatternCheck& check, const std::string& path, int screenWidth,
                          int screenHeight, int maxSide) {
    const GridReading grid = readGrid(check.rule + check.grid, maxSide);
    if (grid.kind == GridKind::torus || grid.kind == GridKind::plane) {
        PatternWorld world;
        world.width = grid.width;
        world.height = grid.height;
        world.zoom = zoomFor(grid.width, grid.height, screenWidth, screenHeight);
        world.edges = grid.kind == GridKind::torus ? EdgeMode::wrap : EdgeMode::die;
        return world;
    }
    if (grid.kind == GridKind::refused)
        tellGrid(path, grid.problem);
    PatternWorld world = planeWorldFor(*check.box, maxSide);
    world.zoom = zoomFor(world.width, world.height, screenWidth, screenHeight);
    return world;
}

void takePatternWorld(const PatternWorld& world) {
    state.worldWidth = world.width;
    state.worldHeight = world.height;
    state.unbounded = world.edges == EdgeMode::unbounded;
    state.wrapEdges = world.edges == EdgeMode::wrap;
    state.planeX = world.planeX;
    state.planeY = world.planeY;
}

Cell loadCentre() {
    if (!state.unbounded)
        return {state.worldWidth / 2, state.worldHeight / 2};
    return {int(-state.planeX), int(state.planeY + 1 - state.worldHeight % 2)};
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
    // Taken inside the open's undo step, so that undo brings them back with the size.
    EdgeMode edges = edgeMode();
    if (!state.worldSizeGiven && offscreenHomesAvailable()) {
        const PatternWorld world =
            worldForFile(check, path, glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT),
                         std::min(largestSupportedSide(), largestOffscreenSide()));
        takePath(path);
        if (world.edges == EdgeMode::unbounded) {
            changeWholeWorld(WorldChange::newSize, [&] { openOnPlane(world, path); });
            glutPostRedisplay();
            return "";
        }
        edges = world.edges;
        width = world.width;
        height = world.height;
    } else if (!state.worldSizeGiven) {
        const PatternWorld world = worldForPattern(*check.box, glutGet(GLUT_SCREEN_WIDTH),
                                                   glutGet(GLUT_SCREEN_HEIGHT),
                                                   largestSupportedSide());
        width = world.width;
        height = world.height;
    }
    takePath(path);
    if (width == state.worldWidth && height == state.worldHeight) {
        takeGridEdges(edges);
        changeWholeWorld(WorldChange::anew, [&path] { putFileIn(path); });
        glutPostRedisplay();  // a drop comes between frames, and a stopped world draws none
        return "";
    }
    // One step from the size change until the cells are in the new world.
    beginLongChange(LongChange::open);
    takeGridEdges(edges);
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
