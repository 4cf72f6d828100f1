// Pattern files into the world: the readers' cells are gathered as points
// and written in one draw, a few for a huge file.
#include "world/files.h"

#include "engine/world.h"
#include "ground/state.h"
#include "ground/text.h"
#include "patterns/pattern.h"
#include "world/census.h"
#include "world/commands.h"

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
                             formatStateRule(state.rule));
    } else if (state.ruleFixed) {
        if (reading.rule != state.rule)
            tellLine(stdout, file + "; Tessel runs " + formatStateRule(state.rule) + ", as -rule says");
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
    restartPopulations();
    if (result.generation && !result.refused) {
        state.generation = *result.generation;
        resetRate();
    }
    state.patternName = result.name;  // a save names the world after it
    state.patternCellsGone = false;
    if (!centres.empty())
        drawGathered(centres);
}

