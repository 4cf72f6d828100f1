// Pattern files into the world: the readers' cells are gathered as points
// and written in one draw, a few for a huge file; the cells of a file of
// states in one draw for each state.
#include "world/files.h"

#include "engine/world.h"
#include "ground/state.h"
#include "ground/text.h"
#include "patterns/pattern.h"
#include "patterns/statepattern.h"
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

// A file's cells of states, gathered by state; all of them drawn once as
// many as cellsPerDraw wait. Live cells of a two-state file go into
// `live` as gatherCell gathers them.
struct Gathering {
    std::vector<GLfloat> live;
    std::vector<std::vector<GLfloat>> byState =
        std::vector<std::vector<GLfloat>>(highestFileState + 1);
    std::size_t waiting = 0;  // cells in byState
    int states = highestFileState + 1;  // the states the world's rule will have
    long long leftDead = 0;             // cells of states it doesn't have
};

void drawStates(Gathering& gathering) {
    for (std::size_t s = 1; s < gathering.byState.size(); ++s) {
        std::vector<GLfloat>& centres = gathering.byState[s];
        if (!centres.empty())
            setCellsInState(centres.data(), int(centres.size() / 2), int(s));
        std::vector<GLfloat>().swap(centres);
    }
    gathering.waiting = 0;
}

void gatherLiveCell(void* context, int x, int y) {
    gatherCell(&static_cast<Gathering*>(context)->live, x, y);
}

void gatherStateCell(void* context, int x, int y, int cellState) {
    Gathering& gathering = *static_cast<Gathering*>(context);
    if (cellState >= gathering.states) {
        ++gathering.leftDead;
        return;
    }
    std::vector<GLfloat>& centres = gathering.byState[std::size_t(cellState)];
    centres.push_back(GLfloat(x) + 0.5f);
    centres.push_back(GLfloat(y) + 0.5f);
    if (++gathering.waiting == cellsPerDraw)
        drawStates(gathering);
}

void takeRuleOf(const std::string& path, const StatePatternResult& result) {
    if (result.pattern.rule.empty() || result.pattern.refused)
        return;
    const std::string file =
        "Pattern file '" + path + "' was made for the rule " + result.pattern.rule;
    const StateRuleReading& reading = result.rule;
    if (!reading.accepted) {
        tellLine(stdout, file + ", which Tessel doesn't run; the rule stays " +
                             formatStateRule(state.rule));
    } else if (state.ruleFixed) {
        if (reading.rule != state.rule)
            tellLine(stdout, file + "; Tessel runs " + formatStateRule(state.rule) + ", as -rule says");
    } else {
        changeRule(reading.rule);
        if (reading.rule != StateRule(conwayRule))
            tellLine(stdout, file + "; Tessel runs it");
    }
}

// Cells of states the rule -rule fixed lacks were left out of the world.
void tellLeftDead(const std::string& path, long long cells) {
    if (cells == 0)
        return;
    const bool one = cells == 1;
    tellLine(stdout, "Pattern file '" + path + "': " + countOf(cells, "cell", "cells") +
                         (one ? " of a state " : " of states ") + formatStateRule(state.rule) +
                         " doesn't have " + (one ? "is" : "are") + " left dead");
}

}  // namespace

void loadPattern(const std::string& path, int ox, int oy) {
    Gathering gathering;
    if (state.ruleFixed)
        gathering.states = state.rule.states;
    const StatePatternResult result =
        readStatePatternFile(path.c_str(), ox, oy, state.worldWidth, state.worldHeight,
                             gatherLiveCell, gatherStateCell, &gathering);
    takeRuleOf(path, result);
    tellLeftDead(path, gathering.leftDead);
    restartPopulations();
    if (result.pattern.generation && !result.pattern.refused) {
        state.generation = *result.pattern.generation;
        resetRate();
    }
    state.patternName = result.pattern.name;  // a save names the world after it
    state.patternCellsGone = false;
    if (!gathering.live.empty())
        drawGathered(gathering.live);
    drawStates(gathering);
}
