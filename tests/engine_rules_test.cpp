// The step under every rule of the menu and a few corner rules, on the real
// pipeline, against the CPU reference of the general rule.
#include "engine/region.h"
#include "engine/world.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"

#include <string>

namespace {

struct RuleCase {
    const char* name;
    const char* notation;
};

const RuleCase ruleCases[] = {
    {"Life", "B3/S23"},
    {"HighLife", "B36/S23"},
    {"DayAndNight", "B3678/S34678"},
    {"Seeds", "B2/S"},
    {"LifeWithoutDeath", "B3/S012345678"},
    {"Morley", "B368/S245"},
    {"TwoByTwo", "B36/S125"},
    {"Maze", "B3/S12345"},
    {"Coral", "B3/S45678"},
    {"Diamoeba", "B35678/S5678"},
    // Corners of the planner: no pass at all, one pass over everything,
    // births at the largest count, survival at none.
    {"NothingChanges", "B/S012345678"},
    {"EverythingDies", "B/S"},
    {"BirthAtEight", "B18/S0"},
    {"EverythingSurvives", "B1234567/S012345678"},
};

struct EvolutionCase {
    RuleCase rule;
    bool wrap;
};

std::string caseName(const ::testing::TestParamInfo<EvolutionCase>& info) {
    return std::string(info.param.rule.name) + (info.param.wrap ? "Wrap" : "Die");
}

void PrintTo(const EvolutionCase& c, std::ostream* out) {
    *out << c.rule.notation << (c.wrap ? " wrap" : " die");
}

std::vector<EvolutionCase> evolutionCases() {
    std::vector<EvolutionCase> cases;
    for (const RuleCase& rule : ruleCases)
        for (bool wrap : {false, true})
            cases.push_back({rule, wrap});
    return cases;
}

class RuleEvolution : public GlTest, public ::testing::WithParamInterface<EvolutionCase> {};

// A soup on a world that isn't square, so that the edges of both kinds
// come into play; every generation must equal the reference's.
TEST_P(RuleEvolution, SoupMatchesReferenceEveryGeneration) {
    const EvolutionCase& c = GetParam();
    constexpr int width = 96, height = 64, generations = 60;
    resetProgram(width, height);
    state.wrapEdges = c.wrap;
    state.rule = readRule(c.rule.notation).rule;
    Cells expected = randomCells(width, height, 3, 14);
    writeWorld(expected);
    for (int g = 1; g <= generations; ++g) {
        stepGeneration();
        expected = stepRuleReference(expected, width, height, c.wrap, state.rule);
        ASSERT_EQ(readWorld(), expected) << c.rule.notation << ", generation " << g;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleEvolution, ::testing::ValuesIn(evolutionCases()), caseName);

using RuleStep = GlTest;

TEST_F(RuleStep, ChangedRuleTakesEffectWithTheNextGeneration) {
    constexpr int side = 48;
    resetProgram(side, side);
    Cells expected = randomCells(side, side, 3, 5);
    writeWorld(expected);
    stepGeneration();
    expected = stepReference(expected, side, side, false);
    ASSERT_EQ(readWorld(), expected);
    const char* notations[] = {"B2/S", "B36/S23", "B3/S23", "B3678/S34678"};
    for (const char* notation : notations) {
        state.rule = readRule(notation).rule;
        stepGeneration();
        expected = stepRuleReference(expected, side, side, false, state.rule);
        ASSERT_EQ(readWorld(), expected) << notation;
    }
}

// HighLife's replicator copies itself; in Conway's rule it dies out differently.
TEST_F(RuleStep, HighLifeReplicatorCopiesItself) {
    constexpr int side = 64;
    resetProgram(side, side);
    state.rule = readRule("B36/S23").rule;
    Cells expected = cellsFromText(side, side, 30, 30, {"..***", ".*..*", "*...*", "*..*.", "***.."});
    writeWorld(expected);
    for (int g = 1; g <= 12; ++g) {
        stepGeneration();
        expected = stepRuleReference(expected, side, side, false, state.rule);
    }
    EXPECT_EQ(readWorld(), expected);
    int live = 0;
    for (unsigned char cell : expected)
        live += cell;
    EXPECT_EQ(live, 24);  // two copies of the replicator after 12 generations
}

// After a world size in "Blobby" mode the restored world holds alphas
// between 0 and 1; any of them is a live cell, for the mark as for the count.
TEST_F(RuleStep, PartlyTransparentCellsAreAlive) {
    constexpr int side = 40;
    for (const char* notation : {"B36/S23", "B3/S12345", "B2/S"}) {
        resetProgram(side, side);
        state.rule = readRule(notation).rule;
        const Cells start = randomCells(side, side, 3, 11);
        glDrawBuffer(GL_BACK);
        glColor4f(1.0f, 1.0f, 1.0f, 0.25f);
        glBegin(GL_POINTS);
        for (const Cell& cell : liveCells(start, side))
            glVertex2f(cell.x + 0.5f, cell.y + 0.5f);
        glEnd();
        markWholeWorldChanged();  // written behind the cell operations
        ASSERT_EQ(readWorld(), start) << notation;
        stepGeneration();
        EXPECT_EQ(readWorld(), stepRuleReference(start, side, side, false, state.rule))
            << notation;
    }
}

TEST_F(RuleStep, StepLeavesNoStateBehindForTheView) {
    resetProgram(32, 32);
    state.rule = readRule("B36/S23").rule;  // a plan with the mark
    writeWorld(randomCells(32, 32, 3, 9));
    stepGeneration();
    GLint writeMask = 0;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
    EXPECT_EQ(writeMask & 0xff, 0xff);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLboolean colorMask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    EXPECT_TRUE(colorMask[0] && colorMask[1] && colorMask[2] && colorMask[3]);
}

}  // namespace
