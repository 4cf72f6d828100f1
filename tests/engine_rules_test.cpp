// The step under every rule of the menu and a few corner rules, on the real
// pipeline, against the CPU reference of the general rule.
#include "engine/home.h"
#include "engine/planchoice.h"
#include "engine/region.h"
#include "engine/world.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"
#include "tests/support/randomrules.h"

#include <GL/glext.h>

#include <algorithm>
#include <cctype>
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
        expected = stepRuleReference(expected, width, height, c.wrap, state.rule.rule);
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
        expected = stepRuleReference(expected, side, side, false, state.rule.rule);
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
        expected = stepRuleReference(expected, side, side, false, state.rule.rule);
    }
    EXPECT_EQ(readWorld(), expected);
    int live = 0;
    for (unsigned char cell : expected)
        live += cell;
    EXPECT_EQ(live, 24);  // two copies of the replicator after 12 generations
}

// After a world size in "Blobby" mode the restored world holds alphas
// between 0 and 1; any of them is a live cell, for the mark as for the count.
// Each plan of the rules on whole neighbourhoods in turn.
TEST_F(RuleStep, PartlyTransparentCellsAreAlive) {
    constexpr int side = 40;
    for (MethodPreference method : {MethodPreference::fastest, MethodPreference::passes, MethodPreference::lookup})
    for (const char* notation : {"B36/S23", "B3/S12345", "B2/S", "B2-a/S12", "B3/S2-i34q",
                                 "B2ci3ai4c8/S02ea3ekiqj4iz5ar6i7e", "B36-k/S23"}) {
        SCOPED_TRACE(int(method));
        resetProgram(side, side);
        preferStepMethod(method);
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
        EXPECT_EQ(readWorld(), stepRuleReference(start, side, side, false, state.rule.rule))
            << notation;
    }
    preferStepMethod(MethodPreference::fastest);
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
    ASSERT_EQ(familyOf(state.rule.rule), c.table ? RuleFamily::anyTable : RuleFamily::isotropic);
    const Cells soup = randomCells(width, height, 3, c.seed);
    Cells expected(soup.size());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            expected[size_t(y) * width + x] = soup[size_t(y) * width + x];
    writeWorld(expected);
    for (int g = 1; g <= generations; ++g) {
        stepGeneration();
        expected = stepRuleReference(expected, width, height, c.wrap, state.rule.rule);
        ASSERT_EQ(readWorld(), expected) << formatStateRule(state.rule) << ", generation " << g;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, RandomRule, ::testing::ValuesIn(randomCases()), randomCaseName);

// Each plan of the rules on whole neighbourhoods forced in turn, against
// the reference: the Rule submenu's rules with letters, random isotropic
// rules and random tables, both edge modes, over the whole world and over
// the active region (a soup in one corner, spreading over the edges when
// they wrap).
struct MethodCase {
    std::string name;
    Rule rule;
    MethodPreference method;
    bool wrap;
    bool partial;
};

std::string methodCaseName(const ::testing::TestParamInfo<MethodCase>& info) {
    return info.param.name;
}

void PrintTo(const MethodCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<MethodCase> methodCases() {
    std::vector<std::pair<std::string, Rule>> rules;
    for (int i = 0; i < namedRuleCount; ++i) {
        const Rule rule = readRule(namedRules[i].notation).rule;
        if (familyOf(rule) != RuleFamily::lifeLike) {
            std::string name;
            for (const char* c = namedRules[i].name; *c != '\0'; ++c)
                if (std::isalnum(static_cast<unsigned char>(*c)))
                    name += *c;
            rules.push_back({name, rule});
        }
    }
    for (unsigned seed : {4u, 5u}) {
        std::mt19937 generator(seed);
        rules.push_back({"Isotropic" + std::to_string(seed), randomIsotropic(generator)});
        rules.push_back({"Map" + std::to_string(seed), randomTable(generator)});
    }
    std::vector<MethodCase> cases;
    for (const auto& [name, rule] : rules)
        for (MethodPreference method : {MethodPreference::passes, MethodPreference::lookup})
            for (bool wrap : {false, true})
                for (bool partial : {true, false})
                    cases.push_back({name + (method == MethodPreference::lookup ? "Lookup" : "Passes") +
                                         (wrap ? "Wrap" : "Die") + (partial ? "Region" : "WholeWorld"),
                                     rule, method, wrap, partial});
    return cases;
}

class ForcedMethod : public GlTest, public ::testing::WithParamInterface<MethodCase> {
protected:
    void TearDown() override {
        allowPartialSteps(true);
        preferStepMethod(MethodPreference::fastest);
    }
};

TEST_P(ForcedMethod, SoupMatchesReferenceEveryGeneration) {
    const MethodCase& c = GetParam();
    constexpr int width = 96, height = 80, generations = 40;
    resetProgram(width, height);
    state.wrapEdges = c.wrap;
    allowPartialSteps(c.partial);
    preferStepMethod(c.method);
    state.rule = c.rule;
    const Cells soup = randomCells(width, height, 3, 6);
    Cells expected(soup.size());
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            expected[size_t(y) * width + x] = soup[size_t(y) * width + x];
    writeWorld(expected);
    for (int g = 1; g <= generations; ++g) {
        stepGeneration();
        expected = stepRuleReference(expected, width, height, c.wrap, state.rule.rule);
        ASSERT_EQ(readWorld(), expected) << formatStateRule(state.rule) << ", generation " << g;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, ForcedMethod, ::testing::ValuesIn(methodCases()), methodCaseName);

using MethodChoice = GlTest;

// The trial's steps cover the whole world, the steps after it the active
// region again: a patch in one corner of a world of many tiles, each edge
// mode, follows the rule through the trial and after it.
TEST_F(MethodChoice, TrialOverTheWholeWorldThenTheRegion) {
    constexpr int side = 160;
    for (bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "wrap" : "die");
        resetProgram(side, side);
        state.wrapEdges = wrap;
        preferStepMethod(MethodPreference::fastest);
        const RuleReading reading = readRule(wrap ? "B2-a/S12" : "B2ci3ai4c8/S02ea3ekiqj4iz5ar6i7e");
        ASSERT_TRUE(reading.accepted);
        state.rule = reading.rule;
        const Cells soup = randomCells(side, side, 3, 15);
        Cells expected(soup.size());
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                expected[size_t(y) * side + x] = soup[size_t(y) * side + x];
        writeWorld(expected);
        for (int g = 1; g <= 2 * trialStepsPerPlan + 20; ++g) {
            stepGeneration();
            expected = stepRuleReference(expected, side, side, wrap, state.rule.rule);
            ASSERT_EQ(readWorld(), expected) << "generation " << g;
        }
        EXPECT_TRUE(methodChosen());
        int columns = 0, rows = 0;
        const std::vector<bool> tiles = activeTiles(&columns, &rows);
        EXPECT_LT(std::count(tiles.begin(), tiles.end(), true), columns * rows);
    }
}

// The lookup puts back the pixel state it changes. (The map is read as
// floats: Mesa 22's glGetPixelMapuiv gives the bits of the floats it keeps.)
TEST_F(MethodChoice, LookupLeavesThePixelStateAsItFoundIt) {
    resetProgram(64, 64);
    preferStepMethod(MethodPreference::lookup);
    state.rule = readRule("B3/S2-i34q").rule;
    writeWorld(randomCells(64, 64, 3, 9));
    const GLuint map[2] = {7, 5};
    glPixelMapuiv(GL_PIXEL_MAP_S_TO_S, 2, map);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    // GL_INDEX_OFFSET stays 0: set, it sends llvmpipe's glCopyTexSubImage2D
    // of the step down a path that reads outside its own buffer (as
    // AddressSanitizer shows), which nothing of Tessel's ever leaves set.
    stepGeneration();
    stepGeneration();
    GLint size = 0, unpackAlignment = 0, offset = 0, pack = 0, unpack = 0;
    glGetIntegerv(GL_PIXEL_MAP_S_TO_S_SIZE, &size);
    GLfloat found[2] = {};
    glGetPixelMapfv(GL_PIXEL_MAP_S_TO_S, found);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glGetIntegerv(GL_INDEX_OFFSET, &offset);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &pack);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpack);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(found[0], 7.0f);
    EXPECT_EQ(found[1], 5.0f);
    EXPECT_EQ(unpackAlignment, 2);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(pack, 0);
    EXPECT_EQ(unpack, 0);
    GLboolean mapped = GL_TRUE;
    glGetBooleanv(GL_MAP_STENCIL, &mapped);
    EXPECT_FALSE(mapped);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_LOGIC_OP));
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    GLint logicOp = 0;
    glGetIntegerv(GL_LOGIC_OP_MODE, &logicOp);
    EXPECT_EQ(logicOp, GL_COPY);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glPixelMapuiv(GL_PIXEL_MAP_S_TO_S, 1, map);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    preferStepMethod(MethodPreference::fastest);
}

}  // namespace
