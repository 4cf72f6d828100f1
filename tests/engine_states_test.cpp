// The step under Generations rules and WireWorld, on the real pipeline,
// against the CPU reference written from the rules' definitions.
#include "engine/region.h"
#include "engine/stateplan.h"
#include "engine/world.h"
#include "tests/support/glfixture.h"
#include "tests/support/statereference.h"

#include <random>
#include <string>

namespace {

StateRule ruleOf(const char* notation) {
    const StateRuleReading reading = readStateRule(notation);
    EXPECT_TRUE(reading.accepted) << notation << ": " << reading.problem;
    return reading.rule;
}

// The plan on the CPU, as the stencil would apply it, for every state and
// every count of live neighbours.
void expectPlanMatchesReference(const StateRule& rule) {
    const StatePlan plan = planStates(rule);
    for (int cell = 0; cell < rule.states; ++cell)
        for (int live = 0; live <= 8; ++live) {
            States one(9, 0);
            one[4] = (unsigned char)cell;
            for (int i = 0, placed = 0; i < 9 && placed < live; ++i)
                if (i != 4) {
                    one[i] = 1;
                    ++placed;
                }
            const int expected = stepStateReference(one, 3, 3, false, rule)[4];
            EXPECT_EQ(stateOfAlpha(applyStatePlan(plan, alphaOfState(cell), live)), expected)
                << formatStateRule(rule) << ": state " << cell << " with " << live << " live";
        }
}

// A Generations rule drawn at random, without B0.
StateRule randomGenerations(std::mt19937& generator, int states) {
    std::uniform_int_distribution<unsigned> counts(0, 511);
    return generationsRule(counts(generator) & ~1u, counts(generator), states);
}

TEST(StatePlan, EveryStateAndCountAsTheRuleSays) {
    for (const char* notation : {"/2/3", "345/2/4", "B3/S23/C3", "B3678/S34678/C5", "345/24/25",
                                 "012345678/3/256", "/1/256", "WireWorld"})
        expectPlanMatchesReference(ruleOf(notation));
    std::mt19937 generator(29);
    for (int i = 0; i < 200; ++i)
        expectPlanMatchesReference(randomGenerations(generator, 3 + i % 254));
}

struct SoupCase {
    const char* name;
    const char* notation;  // empty: a random Generations rule
    int states;            // of the random rule
    bool wrap;
    bool region;           // steps may keep to the active region
    int oneIn;             // about one cell in oneIn isn't dead
};

const SoupCase soupCases[] = {
    {"BriansBrainDie", "/2/3", 0, false, true, 3},
    {"BriansBrainWrap", "B2/S/C3", 0, true, true, 3},
    {"BriansBrainWholeWorld", "/2/3", 0, false, false, 3},
    {"ThreeStatesWithSurvivorsDie", "B3/S23/C3", 0, false, true, 3},
    {"ThreeStatesLastRunDiesWrap", "0123/2/3", 0, true, true, 3},
    {"RandomThreeStatesWrap", "", 3, true, false, 3},
    {"StarWarsDie", "345/2/4", 0, false, true, 3},
    {"StarWarsWrap", "345/2/4", 0, true, false, 3},
    {"LifeAsTwoStatesDie", "23/3/2", 0, false, true, 4},
    {"LifeAsTwoStatesWrap", "B3/S23/C2", 0, true, true, 4},
    {"TwoHundredFiftySixStatesDie", "345/2/256", 0, false, true, 2},
    {"TwoHundredFiftySixStatesWrap", "B2/S345/G256", 0, true, false, 2},
    {"FiveStatesWrap", "B3678/S34678/C5", 0, true, true, 3},
    {"RandomFewStatesDie", "", 4, false, true, 3},
    {"RandomFewStatesWrap", "", 7, true, true, 3},
    {"RandomManyStatesDie", "", 100, false, false, 3},
    {"RandomManyStatesWrap", "", 200, true, true, 3},
};

void PrintTo(const SoupCase& c, std::ostream* out) {
    *out << c.name;
}

class StateSoup : public GlTest, public ::testing::WithParamInterface<SoupCase> {};

// A soup of every state on a world that isn't square, so that edges of both
// kinds come into play; every generation must equal the reference's, and the
// snapshot the generation before.
TEST_P(StateSoup, MatchesReferenceEveryGeneration) {
    const SoupCase& c = GetParam();
    constexpr int width = 96, height = 64, generations = 80;
    resetProgram(width, height);
    state.wrapEdges = c.wrap;
    std::mt19937 generator(unsigned(c.states * 7 + c.wrap));
    state.rule = *c.notation ? ruleOf(c.notation) : randomGenerations(generator, c.states);
    allowPartialSteps(c.region);
    States expected = randomStates(width, height, c.oneIn, state.rule.states, 17);
    writeWorldStates(expected);
    for (int g = 1; g <= generations; ++g) {
        stepGeneration();
        expected = stepStateReference(expected, width, height, c.wrap, state.rule);
        ASSERT_EQ(readWorldStates(), expected) << formatStateRule(state.rule) << ", generation " << g;
    }
    allowPartialSteps(true);
}

INSTANTIATE_TEST_SUITE_P(Rules, StateSoup, ::testing::ValuesIn(soupCases),
                         [](const ::testing::TestParamInfo<SoupCase>& info) {
                             return std::string(info.param.name);
                         });

using StateRegion = GlTest;

// A small blob of Brian's Brain near a corner of a large world, which the
// region keeps to: its dying cells are cells the region must follow.
TEST_F(StateRegion, SparseBlobMatchesReferenceEveryGeneration) {
    for (bool wrap : {false, true}) {
        resetProgram(256, 256);
        state.wrapEdges = wrap;
        state.rule = ruleOf("/2/3");
        const States soup = randomStates(256, 256, 2, 3, 5);
        States expected(256 * 256);
        for (int y = 240; y < 252; ++y)
            for (int x = 2; x < 14; ++x)
                expected[size_t(y) * 256 + x] = soup[size_t(y) * 256 + x];
        writeWorldStates(expected);
        for (int g = 1; g <= 120; ++g) {
            stepGeneration();
            expected = stepStateReference(expected, 256, 256, wrap, state.rule);
            ASSERT_EQ(readWorldStates(), expected) << (wrap ? "wrap" : "die") << ", generation " << g;
        }
    }
}

using WireWorldCircuit = GlTest;

// Drawn cell by cell as a user would: a clock, an electron going round a
// loop of wire that sends a head down a wire every six generations, into a
// diode that lets electrons through one way only.
const std::initializer_list<const char*> clockAndDiode = {
    ".###......................",
    "#...#.....................",
    "#...H#################....",
    "#...t.................#...",
    ".###.........##.......#...",
    ".............#.###....#...",
    "#############H##..#####...",
    ".............#.###........",
    ".............##...........",
    "..........................",
    "....##....................",
    "...##.##########..........",
    "....##...................",
};

TEST_F(WireWorldCircuit, ClockAndDiodeMatchReferenceForThreeHundredGenerations) {
    constexpr int side = 48;
    resetProgram(side, side);
    state.rule = ruleOf("WireWorld");
    States expected = wireWorldFromText(side, side, 10, 20, clockAndDiode);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (const int s = expected[size_t(y) * side + x])
                setCell(x, y, s);
    ASSERT_EQ(readWorldStates(), expected);
    bool headsSeen = false;
    for (int g = 1; g <= 300; ++g) {
        stepGeneration();
        expected = stepStateReference(expected, side, side, false, state.rule);
        ASSERT_EQ(readWorldStates(), expected) << "generation " << g;
        for (unsigned char s : expected)
            headsSeen = headsSeen || s == 1;
    }
    EXPECT_TRUE(headsSeen);
}

}  // namespace
