// The step under every rule of the menu and a few corner rules, on the real
// pipeline, against the CPU reference of the general rule.
#include "engine/home.h"
#include "engine/region.h"
#include "engine/world.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"
#include "tests/support/randomrules.h"

#include <random>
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
    {"Tlife", "B3/S2-i34q"},
    {"Snowflakes", "B2ci3ai4c8/S02ea3ekiqj4iz5ar6i7e"},
    {"JustFriends", "B2-a/S12"},
    // Conway's rule as a table.
    {"ConwayAsMap",
     "MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA"},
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
    for (const char* notation : {"B36/S23", "B3/S12345", "B2/S", "B2-a/S12", "B3/S2-i34q"}) {
        resetProgram(side, side);
        state.rule = readRule(notation).rule;
        const Cells start = randomCells(side, side, 3, 11);
        enterWorld(WorldAccess::draw);
        glColor4f(1.0f, 1.0f, 1.0f, 0.25f);
        glBegin(GL_POINTS);
        for (const Cell& cell : liveCells(start, side))
            glVertex2f(cell.x + 0.5f, cell.y + 0.5f);
        glEnd();
        leaveWorld();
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

// Conway's rule written as a table is Conway's rule, step for step.
TEST_F(RuleStep, ConwayWrittenAsMapRunsAsConway) {
    constexpr int width = 80, height = 48;
    resetProgram(width, height);
    state.rule = readRule("MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA").rule;
    ASSERT_EQ(state.rule, conwayRule);
    Cells expected = randomCells(width, height, 3, 77);
    writeWorld(expected);
    for (int g = 1; g <= 40; ++g) {
        stepGeneration();
        expected = stepReference(expected, width, height, false);
        ASSERT_EQ(readWorld(), expected) << "generation " << g;
    }
}

// Rules drawn at random, of either kind, in either edge mode, over the
// whole world or only its active region: a soup in one corner of a world
// of several tiles, so that the region covers part of it, spreading over
// the edges when they wrap.
struct RandomCase {
    bool table;  // a MAP rule, else an isotropic one
    unsigned seed;
    bool wrap;
    bool partial;  // steps may keep to the active region
};

std::string randomCaseName(const ::testing::TestParamInfo<RandomCase>& info) {
    const RandomCase& c = info.param;
    return std::string(c.table ? "Map" : "Isotropic") + std::to_string(c.seed) +
           (c.wrap ? "Wrap" : "Die") + (c.partial ? "Region" : "WholeWorld");
}

std::vector<RandomCase> randomCases() {
    std::vector<RandomCase> cases;
    for (bool table : {false, true})
        for (unsigned seed : {1u, 2u, 3u})
            for (bool wrap : {false, true})
                for (bool partial : {true, false})
                    cases.push_back({table, seed, wrap, partial});
    return cases;
}

class RandomRule : public GlTest, public ::testing::WithParamInterface<RandomCase> {
protected:
    void TearDown() override {
        allowPartialSteps(true);
        GlTest::TearDown();
    }
};

TEST_P(RandomRule, SoupMatchesReferenceEveryGeneration) {
    const RandomCase& c = GetParam();
    constexpr int width = 96, height = 80, generations = 50;
    resetProgram(width, height);
    state.wrapEdges = c.wrap;
    allowPartialSteps(c.partial);
    std::mt19937 generator(c.seed);
    state.rule = c.table ? randomTable(generator) : randomIsotropic(generator);
    ASSERT_EQ(familyOf(state.rule), c.table ? RuleFamily::anyTable : RuleFamily::isotropic);
    const Cells soup = randomCells(width, height, 3, c.seed);
    Cells expected(soup.size());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            expected[size_t(y) * width + x] = soup[size_t(y) * width + x];
    writeWorld(expected);
    for (int g = 1; g <= generations; ++g) {
        stepGeneration();
        expected = stepRuleReference(expected, width, height, c.wrap, state.rule);
        ASSERT_EQ(readWorld(), expected) << formatRule(state.rule) << ", generation " << g;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, RandomRule, ::testing::ValuesIn(randomCases()), randomCaseName);

}  // namespace
