// Pattern files into the world: the readers' cells are gathered as points
// and written in one draw, a few for a huge file.
#include "world/files.h"

#include "engine/world.h"
#include "ground/state.h"
#include "ground/text.h"
#include "patterns/pattern.h"
#include "ground/limits.h"
#include "world/change.h"
#include "world/commands.h"
#include "world/lifecycle.h"

#include <GL/glut.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Cells per draw: 32 MB of points, so that a file of any size costs bounded
// memory and a world of 1024 x 1024 still loads in one draw.
constexpr std::size_t cellsPerDraw = std::size_t(1) << 22;

void drawGathered(std::vector<GLfloat>& centres) {
    setLiveCells(centres.data(), int(centres.size() / 2));
    centres.clear();
}

void gatherCell(void* context, int x, int y) {
    std::vector<GLfloat>& centres = *static_cast<std::vector<GLfloat>*>(context);
    centres.push_back(GLfloat(x) + 0.5f);
    centres.push_back(GLfloat(y) + 0.5f);
    if (centres.size() == 2 * cellsPerDraw)
        drawGathered(centres);
}

void takeRuleOf(const std::string& path, const PatternResult& result) {
    if (result.rule.empty() || result.refused)
        return;
    const std::string file = "Pattern file '" + path + "' was made for the rule " + result.rule;
    const RuleReading reading = readDeclaredRule(result.rule);
    if (!reading.accepted) {
        tellLine(stdout, file + ", which Tessel doesn't run; the rule stays " +
                             formatRule(state.rule));
    } else if (state.ruleFixed) {
        if (reading.rule != state.rule)
            tellLine(stdout, file + "; Tessel runs " + formatRule(state.rule) + ", as -rule says");
    } else {
        changeRule(reading.rule);
        if (reading.rule != conwayRule)
            tellLine(stdout, file + "; Tessel runs it");
    }
}

}  // namespace

void loadPattern(const std::string& path, int ox, int oy) {
    std::vector<GLfloat> centres;
    const PatternResult result = readPatternFile(path.c_str(), ox, oy, state.worldWidth,
                                                 state.worldHeight, gatherCell, &centres);
    takeRuleOf(path, result);
    if (result.generation && !result.refused) {
        state.generation = *result.generation;
        resetRate();
    }
    state.patternName = result.name;  // a save names the world after it
    if (!centres.empty())
        drawGathered(centres);
}

namespace {

// The cells a reading would set, counted and not kept.
void countCell(void* context, int, int) {
    ++*static_cast<long long*>(context);
}

// Start-up's rule for the world a pattern asks for: never below the
// default side, nor above what the screen shows at zoom 1 and GL takes.
int sideFor(long long needed, int screenSide) {
    GLint textureSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSide);
    const int defaultSide = ProgramState{}.worldWidth;
    const int cap = std::max(defaultSide, std::min({screenSide, int(textureSide), largestWorldSide}));
    return int(std::clamp<long long>(needed, defaultSide, cap));
}

// The world's size for the file, or none when the file has no cells to
// hold (the reading tells why) or the world keeps its size.
std::optional<WorldSides> sidesFor(const std::string& path, bool* hasCells) {
    const std::optional<PatternBox> box = measurePatternFile(path.c_str());
    if (box) {
        *hasCells = true;
    } else {
        // No box: most often no cell to open; the reading says why in one
        // line, and whether cells came after all.
        long long cells = 0;
        const PatternResult result = readPatternFile(path.c_str(), state.worldWidth / 2,
                                                     state.worldHeight / 2, state.worldWidth,
                                                     state.worldHeight, countCell, &cells);
        *hasCells = !result.refused && cells > 0;
    }
    if (!box || state.worldSizeGiven)
        return std::nullopt;
    const WorldSize needed = worldSizeHolding(*box);
    return WorldSides{sideFor(needed.width, glutGet(GLUT_SCREEN_WIDTH)),
                      sideFor(needed.height, glutGet(GLUT_SCREEN_HEIGHT))};
}

void openInWorld(const std::string& path) {
    changeWholeWorld(WorldChange::anew, [&] {
        clearWorld();
        state.snapshotStale = true;
        state.patternPath = path;
        state.patternNamed = true;
        loadPattern(path, state.worldWidth / 2, state.worldHeight / 2);
    });
    glutPostRedisplay();  // a stopped world draws no frame by itself
}

std::string waitingPath;  // the file to open once the window has its size

void onSizeTaken(int) {
    if (state.windowPhase == WindowPhase::awaitingSize) {
        glutTimerFunc(50, onSizeTaken, 0);
        return;
    }
    openInWorld(waitingPath);
}

}  // namespace

void openPattern(const std::string& path) {
    bool hasCells = false;
    const std::optional<WorldSides> sides = sidesFor(path, &hasCells);
    if (!hasCells)
        return;
    if (!sides || *sides == WorldSides{state.worldWidth, state.worldHeight}) {
        openInWorld(path);
        return;
    }
    if (!changeWholeWorld(WorldChange::newSize, [&] { resizeWorld(sides->width, sides->height); }))
        return;
    waitingPath = path;
    glutTimerFunc(50, onSizeTaken, 0);
}
