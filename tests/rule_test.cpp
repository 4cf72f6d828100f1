// Rule notations and the pass plans made for rules, without a window.
#include "engine/rule.h"
#include "engine/stepplan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

NeighbourCounts counts(const std::string& digits) {
    NeighbourCounts set;
    for (char c : digits)
        set.set(size_t(c - '0'));
    return set;
}

TEST(RuleNotation, AcceptedSpellingsGiveTheirSets) {
    struct Case {
        const char* text;
        const char* birth;
        const char* survival;
    } cases[] = {
        {"B3/S23", "3", "23"},
        {"b3/s23", "3", "23"},
        {"S23/B3", "3", "23"},
        {"s23/b3", "3", "23"},
        {"23/3", "3", "23"},
        {"B36/S23", "36", "23"},
        {"B3/S23M", "3", "23"},
        {"b3/s23m", "3", "23"},
        {"23/36M", "36", "23"},
        {"B2/S", "2", ""},
        {"/2", "2", ""},
        {"B/S", "", ""},
        {"B3/S012345678", "3", "012345678"},
        {"B63/S32", "36", "23"},      // any order
        {"B33/S223", "3", "23"},      // repeats are harmless
        {"  B3/S23\r\n", "3", "23"},  // as an RLE header or a shell may leave it
    };
    for (const Case& c : cases) {
        const RuleReading reading = readRule(c.text);
        ASSERT_TRUE(reading.accepted) << '"' << c.text << "\": " << reading.problem;
        EXPECT_EQ(reading.rule.birth, counts(c.birth)) << c.text;
        EXPECT_EQ(reading.rule.survival, counts(c.survival)) << c.text;
        EXPECT_EQ(reading.problem, "") << c.text;
    }
}

const std::string accepted =
    "is not one Tessel runs; give the neighbour counts 0 to 8 for birth and survival as "
    "B3/S23, S23/B3 or 23/3 (survival first), optionally ending in M";

TEST(RuleNotation, RefusedSpellingsSayWhatIsAccepted) {
    struct Case {
        std::string text;
        std::string problem;
    } cases[] = {
        {"B3/S23V", "rule \"B3/S23V\" " + accepted},           // von Neumann
        {"B2/S34H", "rule \"B2/S34H\" " + accepted},           // hexagonal
        {"23/3/2", "rule \"23/3/2\" " + accepted},             // Generations
        {"B2/S/C3", "rule \"B2/S/C3\" " + accepted},
        {"B2/S/3", "rule \"B2/S/3\" " + accepted},
        {"B2a/S12", "rule \"B2a/S12\" " + accepted},           // non-totalistic
        {"B3/S2-a3", "rule \"B3/S2-a3\" " + accepted},
        {"B39/S23", "rule \"B39/S23\" " + accepted},
        {"23/9", "rule \"23/9\" " + accepted},
        {"B3S23", "rule \"B3S23\" " + accepted},
        {"B3/B23", "rule \"B3/B23\" " + accepted},
        {"B3/23", "rule \"B3/23\" " + accepted},
        {"Life", "rule \"Life\" " + accepted},
        {"", "rule \"\" " + accepted},
        {"M", "rule \"M\" " + accepted},
        {"B3/S23MM", "rule \"B3/S23MM\" " + accepted},
        {"B3/S2 3", "rule \"B3/S2 3\" " + accepted},
        {std::string("B3/S\0" "23", 7), "rule \"B3/S?23\" " + accepted},
        {"B3/S23\x1b[2J", "rule \"B3/S23?[2J\" " + accepted},
        {std::string(50, '3'), "rule \"" + std::string(40, '3') + "...\" " + accepted},
        {"B0/S8", "rule \"B0/S8\" has B0 (birth with no live neighbours), which would bring "
                  "the whole background to life; Tessel runs rules without B0 only"},
        {"8/0", "rule \"8/0\" has B0 (birth with no live neighbours), which would bring "
                "the whole background to life; Tessel runs rules without B0 only"},
    };
    for (const Case& c : cases) {
        const RuleReading reading = readRule(c.text);
        EXPECT_FALSE(reading.accepted) << '"' << c.text << '"';
        EXPECT_EQ(reading.problem, c.problem);
    }
}

TEST(RuleNotation, FormatReadsBackAndNamesEveryNamedRule) {
    const struct {
        const char* name;
        const char* notation;
    } expected[] = {
        {"Life", "B3/S23"},
        {"HighLife", "B36/S23"},
        {"Day & Night", "B3678/S34678"},
        {"Seeds", "B2/S"},
        {"Life without Death", "B3/S012345678"},
        {"Morley", "B368/S245"},
        {"2x2", "B36/S125"},
        {"Maze", "B3/S12345"},
        {"Coral", "B3/S45678"},
        {"Diamoeba", "B35678/S5678"},
    };
    ASSERT_EQ(namedRuleCount, int(std::size(expected)));
    for (int i = 0; i < namedRuleCount; ++i) {
        EXPECT_EQ(std::string(namedRules[i].name), expected[i].name);
        const RuleReading reading = readRule(namedRules[i].notation);
        ASSERT_TRUE(reading.accepted) << namedRules[i].notation;
        EXPECT_EQ(formatRule(reading.rule), expected[i].notation);
    }
    EXPECT_EQ(readRule("B3/S23").rule, conwayRule);
    EXPECT_EQ(formatRule(readRule("s32/b63m").rule), "B36/S23");
    EXPECT_EQ(formatRule(Rule{}), "B/S");
}

// A plan is right when every cell state and count comes out as the rule says.
void expectPlanFollowsRule(const Rule& rule) {
    const StepPlan plan = planStep(rule);
    for (int n = 0; n <= 8; ++n) {
        EXPECT_EQ(applyPlan(plan, false, n), rule.birth.test(size_t(n)))
            << formatRule(rule) << ", dead cell, " << n << " neighbours";
        EXPECT_EQ(applyPlan(plan, true, n), rule.survival.test(size_t(n)))
            << formatRule(rule) << ", live cell, " << n << " neighbours";
    }
}

TEST(StepPlans, NamedRulesTakeTheseManyPasses) {
    struct Case {
        const char* notation;
        bool marks;
        int passes;  // write passes, the mark not counted
    } cases[] = {
        {"B3/S23", false, 2},
        {"B36/S23", true, 4},
        {"B3678/S34678", false, 3},
        {"B2/S", true, 2},
        {"B3/S012345678", false, 1},
        {"B368/S245", true, 6},
        {"B36/S125", true, 5},
        {"B3/S12345", false, 3},
        {"B3/S45678", true, 3},
        {"B35678/S5678", true, 3},
        {"B/S012345678", false, 0},  // nothing changes
        {"B/S", false, 1},           // everything dies
    };
    for (const Case& c : cases) {
        const Rule rule = readRule(c.notation).rule;
        const StepPlan plan = planStep(rule);
        EXPECT_EQ(plan.marksLiveCells, c.marks) << c.notation;
        EXPECT_EQ(plan.passCount, c.passes) << c.notation;
        expectPlanFollowsRule(rule);
    }
}

TEST(StepPlans, RandomRulesComeOutAsTheRuleSays) {
    std::mt19937 generator(14);
    for (int i = 0; i < 60; ++i) {
        // Bit 0 of the births stays clear: B0 is refused.
        const Rule rule{NeighbourCounts(generator() & 0x1fe), NeighbourCounts(generator() & 0x1ff)};
        expectPlanFollowsRule(rule);
    }
}

}  // namespace
