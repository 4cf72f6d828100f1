// Rule notations and the pass plans made for rules, without a window.
#include "rules/hensel.h"
#include "rules/maprule.h"
#include "rules/rule.h"
#include "engine/stepplan.h"
#include "tests/support/randomrules.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Packs count digits into a mask with bit n standing for n live neighbours: "23" gives 1 << 2 | 1
// << 3 = 12, and "" gives 0. Digits are ORed in, so their order and repeats make no difference.
// The shift relies on each character being a digit.
unsigned counts(const std::string& digits) {
    unsigned set = 0;
    for (char c : digits)
        set |= 1u << (c - '0');
    return set;
}

// Compares the rule that was read with one built from masks by lifeLikeRule, so it checks the
// meaning of a spelling and not its text. Without the letters B and S the survival counts stand
// first: "23/36M" must give births on 3 and 6.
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
        {"B3S23", "3", "23"},         // without the slash
        {"b36s23", "36", "23"},
        {"S23B3", "3", "23"},
        {"B2cekain/S", "2", ""},      // every letter: the whole count
        {"B3/S2-i2i", "3", "2"},      // a count's parts add up
        {"B3_S23", "3", "23"},        // '_' for '/', as file names write it
        {"b36_s23", "36", "23"},
        {"S23_B3", "3", "23"},
        {"23_3", "3", "23"},
        {"_2", "2", ""},
        {"B_S", "", ""},
        {"_", "", ""},
        {"/", "", ""},
        {"B3_S23M", "3", "23"},
        {"b3_s23m", "3", "23"},
        {"23/36m", "36", "23"},       // no upper case letter: m is Moore's M
        {"b3/s23M", "3", "23"},
    };
    for (const Case& c : cases) {
        const RuleReading reading = readRule(c.text);
        // ASSERT rather than EXPECT: a refused spelling ends the test here with its problem text,
        // so the comparisons below see accepted readings only.
        ASSERT_TRUE(reading.accepted) << '"' << c.text << "\": " << reading.problem;
        EXPECT_EQ(reading.rule, lifeLikeRule(counts(c.birth), counts(c.survival))) << c.text;
        // An accepted reading must leave the problem empty, so a non-empty text goes with refusals
        // alone.
        EXPECT_EQ(reading.problem, "") << c.text;
    }
}

// This and the next two strings are the ends of the refusal messages. The cases put the word rule
// and the quoted spelling in front, so a change of wording in the reader has to be made here as
// well.
const std::string accepted =
    "is not one Tessel runs; give the neighbour counts 0 to 8 for birth and survival as "
    "B3/S23, S23/B3 or 23/3 (survival first), optionally with letters as in B2-a/S12 and "
    "ending in M, or MAP and 86 base64 characters";
// In the cases below a second '/' or '_' leads to this message, even with nothing after it
// ("B3/S23/") or between the two ("B3__S23"). A bad ending without a second separator, as in
// "B3_S23V", gets the general message instead.
const std::string thirdPart =
    "has a third part, as Generations rules do for their number of states; Tessel runs "
    "rules of live and dead cells, written with two parts such as B3/S23";
// For spellings that are well formed but let a cell be born with no live neighbours. "8/0" belongs
// here because survival comes first in that form, which makes the 0 a birth count.
const std::string bZero =
    "has B0 (birth with no live neighbours), which would bring the whole background to "
    "life; Tessel runs rules without B0 only";
// "MAP" and 86 table characters, 89 in all. The refusal cases cut it to 88 or append to it to test
// the length check.
const std::string conwayMap =
    "MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA";

// Compares whole messages, which also fixes how the spelling is quoted: control characters and NUL
// appear as '?', and a text of more than 40 characters is cut to 40 and followed by "...". Fifty
// 3s are therefore quoted as forty 3s and the dots.
TEST(RuleNotation, RefusedSpellingsSayWhatIsAccepted) {
    struct Case {
        // A std::string, not a const char*, because one case holds a NUL in the middle and passes
        // its length, 7, explicitly. That literal is written in two pieces, since "\023" in one
        // piece would be a single octal escape.
        std::string text;
        std::string problem;
    } cases[] = {
        {"B3/S23V", "rule \"B3/S23V\" " + accepted},           // von Neumann
        {"B2/S34H", "rule \"B2/S34H\" " + accepted},           // hexagonal
        {"23/3/2", "rule \"23/3/2\" " + thirdPart},            // Generations, even of two states
        {"23/3/3", "rule \"23/3/3\" " + thirdPart},
        {"B3/S23/2", "rule \"B3/S23/2\" " + thirdPart},
        {"B2/S/C3", "rule \"B2/S/C3\" " + thirdPart},
        {"B2/S/3", "rule \"B2/S/3\" " + thirdPart},
        {"B3/S23/", "rule \"B3/S23/\" " + thirdPart},
        {"B3_S23_2", "rule \"B3_S23_2\" " + thirdPart},
        {"B2_S/C3", "rule \"B2_S/C3\" " + thirdPart},
        {"B3/S23_", "rule \"B3/S23_\" " + thirdPart},
        {"B3__S23", "rule \"B3__S23\" " + thirdPart},
        {"B3_S23V", "rule \"B3_S23V\" " + accepted},
        {"B1k/S23", "rule \"B1k/S23\" " + accepted},           // a letter 1 doesn't take
        {"B3/S0c", "rule \"B3/S0c\" " + accepted},             // 0 and 8 take none
        {"B3/S8e", "rule \"B3/S8e\" " + accepted},
        {"B2-/S12", "rule \"B2-/S12\" " + accepted},           // '-' without letters
        {"B-a/S12", "rule \"B-a/S12\" " + accepted},           // letters without a count
        {"Ba3/S12", "rule \"Ba3/S12\" " + accepted},
        {"B2A/S12", "rule \"B2A/S12\" " + accepted},           // letters are lower case
        {"B2-a-c/S12", "rule \"B2-a-c/S12\" " + accepted},
        {"B39/S23", "rule \"B39/S23\" " + accepted},
        {"23/9", "rule \"23/9\" " + accepted},
        {"B3/B23", "rule \"B3/B23\" " + accepted},
        {"B3/23", "rule \"B3/23\" " + accepted},
        {"B3", "rule \"B3\" " + accepted},
        {"3S23", "rule \"3S23\" " + accepted},
        {"Life", "rule \"Life\" " + accepted},
        {"", "rule \"\" " + accepted},
        {"M", "rule \"M\" " + accepted},
        {"B3/S23MM", "rule \"B3/S23MM\" " + accepted},
        // After an upper case B or S, "m" is no Moore and no letter of a count.
        {"B3/S23m", "rule \"B3/S23m\" " + accepted},
        {"S23/B3m", "rule \"S23/B3m\" " + accepted},
        {"B3S23m", "rule \"B3S23m\" " + accepted},
        {"b3/S23m", "rule \"b3/S23m\" " + accepted},
        {"B3_S23m", "rule \"B3_S23m\" " + accepted},
        {"B2-a/S12m", "rule \"B2-a/S12m\" " + accepted},
        {"B3/S23mM", "rule \"B3/S23mM\" " + accepted},
        {"b3/s23mm", "rule \"b3/s23mm\" " + accepted},
        {"B3/S2 3", "rule \"B3/S2 3\" " + accepted},
        {std::string("B3/S\0" "23", 7), "rule \"B3/S?23\" " + accepted},
        {"B3/S23\x1b[2J", "rule \"B3/S23?[2J\" " + accepted},
        {std::string(50, '3'), "rule \"" + std::string(40, '3') + "...\" " + accepted},
        {"MAP", "rule \"MAP\" " + accepted},
        {conwayMap.substr(0, 88), "rule \"" + conwayMap.substr(0, 40) + "...\" " + accepted},
        {conwayMap + "A", "rule \"" + conwayMap.substr(0, 40) + "...\" " + accepted},
        {conwayMap + "=", "rule \"" + conwayMap.substr(0, 40) + "...\" " + accepted},
        {conwayMap + "===", "rule \"" + conwayMap.substr(0, 40) + "...\" " + accepted},
        {"MAP" + std::string(85, 'A') + "*", "rule \"MAP" + std::string(37, 'A') + "...\" " + accepted},
        {"B0/S8", "rule \"B0/S8\" " + bZero},
        {"8/0", "rule \"8/0\" " + bZero},
        {"B0/S", "rule \"B0/S\" " + bZero},
        {"B02ce/S1", "rule \"B02ce/S1\" " + bZero},
        // The empty neighbourhood of a dead cell is the table's first bit.
        {"MAPg" + std::string(85, 'A'), "rule \"MAPg" + std::string(36, 'A') + "...\" " + bZero},
    };
    for (const Case& c : cases) {
        const RuleReading reading = readRule(c.text);
        EXPECT_FALSE(reading.accepted) << '"' << c.text << '"';
        EXPECT_EQ(reading.problem, c.problem);
    }
}

// Takes each built-in notation through readRule and back through formatRule. The rows of expected
// are matched to namedRules by position, so a named rule that is added or moved needs the same
// change here.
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
        {"Tlife", "B3/S2-i34q"},
        {"Snowflakes", "B2ci3ai4c8/S02ea3ekiqj4iz5ar6i7e"},
        {"Just Friends", "B2-a/S12"},
    };
    // Has to stop the test on a mismatch, because the loop indexes expected with a bound taken
    // from namedRules.
    ASSERT_EQ(namedRuleCount, int(std::size(expected)));
    for (int i = 0; i < namedRuleCount; ++i) {
        EXPECT_EQ(std::string(namedRules[i].name), expected[i].name);
        const RuleReading reading = readRule(namedRules[i].notation);
        ASSERT_TRUE(reading.accepted) << namedRules[i].notation;
        EXPECT_EQ(formatRule(reading.rule), expected[i].notation);
    }
    EXPECT_EQ(readRule("B3/S23").rule, conwayRule);
    // The formatter writes one canonical form whatever was read: births first, upper case, digits
    // ascending and no trailing M.
    EXPECT_EQ(formatRule(readRule("s32/b63m").rule), "B36/S23");
    // A default Rule has two empty sets, and both letters and the slash are still written for it.
    EXPECT_EQ(formatRule(Rule{}), "B/S");
}

// A plan is right when every cell state and count comes out as the rule
// says; the lookup's table too, for every rule.
void expectPlanFollowsRule(const Rule& rule) {
    // Checks two plans for each rule: the one planStep picks and the lookup plan, which is thus
    // tested even for rules where planStep prefers another method.
    for (const StepPlan& plan : {planStep(rule), planLookup(rule)}) {
        const bool lookup = plan.method == StepMethod::lookup;
        // Goes through the neighbourhoods as bit patterns, not as neighbour counts, so a plan that
        // mixes up two arrangements with the same count is caught.
        for (int h = 0; h < neighbourhoodCount; ++h) {
            // ASSERT leaves this helper at the first mismatch, which keeps one wrong plan from
            // printing a failure for every neighbourhood. It returns from the helper only, so the
            // calling test goes on with its next rule.
            ASSERT_EQ(applyPlan(plan, false, h), rule.birth.has(h))
                << formatRule(rule) << (lookup ? ", lookup" : "") << ", dead cell, neighbourhood " << h;
            ASSERT_EQ(applyPlan(plan, true, h), rule.survival.has(h))
                << formatRule(rule) << (lookup ? ", lookup" : "") << ", live cell, neighbourhood " << h;
        }
    }
}

// Pins the cost of a step as well as its result: a plan that still follows the rule but needs
// another pass, or a mark it did without before, fails here.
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
        // Conway's rule has a method of its own, so the marks and passes of its row are not
        // compared. Its cell results are checked through the conwayMap case of
        // NeighbourhoodRulesComeOutAsTheRuleSays.
        if (rule == conwayRule) {
            EXPECT_EQ(plan.method, StepMethod::conway);  // two passes of its own
            continue;
        }
        EXPECT_EQ(plan.method, StepMethod::counts) << c.notation;
        EXPECT_EQ(plan.marksLiveCells, c.marks) << c.notation;
        EXPECT_EQ(plan.passCount, c.passes) << c.notation;
        expectPlanFollowsRule(rule);
    }
}

TEST(StepPlans, RandomRulesComeOutAsTheRuleSays) {
    // The fixed seed makes a failure repeat when the same build runs again, and the failure
    // message names the rule through formatRule.
    std::mt19937 generator(14);
    for (int i = 0; i < 60; ++i) {
        // Bit 0 of the births stays clear: B0 is refused.
        const Rule rule = lifeLikeRule(generator() & 0x1fe, generator() & 0x1ff);
        expectPlanFollowsRule(rule);
    }
}

// The method is chosen by the rule's family alone: a table of Conway's
// rule is Conway's rule, a table of a Life-like rule counts.
TEST(StepPlans, NeighbourhoodRulesComeOutAsTheRuleSays) {
    struct Case {
        std::string notation;
        StepMethod method;
    } cases[] = {
        {"B2-a/S12", StepMethod::neighbourhoods},
        {"B3/S2-i34q", StepMethod::neighbourhoods},
        {"B2ci3ai4c8/S02ea3ekiqj4iz5ar6i7e", StepMethod::neighbourhoods},
        {"B2e/S", StepMethod::neighbourhoods},
        {"B1c/S012345678", StepMethod::neighbourhoods},
        {conwayMap, StepMethod::conway},
        {"MAP" + encodeMapTable(lifeLikeRule(1u << 3 | 1u << 6, 1u << 2 | 1u << 3)),
         StepMethod::counts},
    };
    for (const Case& c : cases) {
        const Rule rule = readRule(c.notation).rule;
        EXPECT_EQ(planStep(rule).method, c.method) << c.notation;
        expectPlanFollowsRule(rule);
    }
    // Random tables must be planned as neighbourhoods. For the random isotropic rules no method is
    // asserted, only that the plan gives what the rule says.
    std::mt19937 generator(21);
    for (int i = 0; i < 20; ++i) {
        const Rule table = randomTable(generator);
        EXPECT_EQ(planStep(table).method, StepMethod::neighbourhoods);
        expectPlanFollowsRule(table);
        expectPlanFollowsRule(randomIsotropic(generator));
    }
}

// The canonical form takes the shorter way to name a count's letters. Count 2 has six letters, so
// "2cekin" becomes "2-a"; count 4 has thirteen, so leaving out eleven of them becomes "4wz". All
// letters together reduce to the bare digit, and none at all drops the count.
TEST(RuleNotation, HenselSpellingsReadAsTheirCanonicalSpelling) {
    struct Case {
        std::string text;
        const char* canonical;
    } cases[] = {
        {"B2-a/S12", "B2-a/S12"},
        {"b2-a/s12", "B2-a/S12"},
        {"S12/B2-a", "B2-a/S12"},
        {"s12b2-a", "B2-a/S12"},
        {"B2-aS12", "B2-a/S12"},
        {"B2cekin/S12", "B2-a/S12"},           // five of six letters: the short form
        {"B3/S2-i34q", "B3/S2-i34q"},
        {"B3/S2ceakn34q", "B3/S2-i34q"},       // letters in any order
        {"B3/S2-i34qM", "B3/S2-i34q"},
        {"B3_S2-i34q", "B3/S2-i34q"},
        {"B2cek3i_S12cei", "B2cek3i/S12cei"},
        {"B3_S23-a4ei6", "B3/S23-a4ei6"},
        {"s23-a4ei6_b3", "B3/S23-a4ei6"},
        {"B3/S2-i34q\r\n", "B3/S2-i34q"},
        {"B2ci3ai4c8/S02ea3ekiqj4iz5ar6i7e", "B2ci3ai4c8/S02ea3ekiqj4iz5ar6i7e"},
        {"B1c/S", "B1c/S"},
        {"B1e/S1-c", "B1e/S1e"},
        {"B4cekainyqjrtwz/S", "B4/S"},        // every letter: Life-like again
        {"B2a2cekin/S", "B2/S"},
        {"B4-cekainyqjrt/S", "B4wz/S"},
        {"B4ceka/S4-ceka", "B4ceka/S4-ceka"},  // letters beside the ones left out
        {"B3/S2-cekain", "B3/S"},             // every letter left out: none
        {"B3/S23", "B3/S23"},
        {"B/S", "B/S"},                       // nothing born, nothing survives
        {"/", "B/S"},
        {"b/s", "B/S"},
        {conwayMap, "B3/S23"},                // a table of Conway's rule is Conway's rule
        {conwayMap + "==", "B3/S23"},
        {"map" + conwayMap.substr(3), "B3/S23"},
        {"  " + conwayMap + "\n", "B3/S23"},
    };
    for (const Case& c : cases) {
        const RuleReading reading = readRule(c.text);
        ASSERT_TRUE(reading.accepted) << '"' << c.text << "\": " << reading.problem;
        EXPECT_EQ(formatRule(reading.rule), c.canonical) << c.text;
        // Reading the canonical text again must give an equal rule. Comparing the text alone would
        // miss a formatter and a reader that disagree about what it means.
        EXPECT_EQ(readRule(c.canonical).rule, reading.rule) << c.text;
    }
}

// The sets as the notation defines them, neighbourhoods numbered NW 128,
// N 64, NE 32, W 16, E 8, SW 4, S 2, SE 1.
struct LetterSet {
    // The number of live neighbours, which is also the number of bits set in each value of the
    // row: 24 = 16 + 8 has two.
    int count;
    char letter;
    std::vector<int> neighbourhoods;
};
// Each row holds one arrangement in all its rotations and reflections, which is why its size lies
// between 1 and 8. For example 2i is {24, 66}: 16 + 8 is W and E, 64 + 2 is N and S. 4c has the
// single value 165 = 128 + 32 + 4 + 1, the four corners, which every turn maps onto itself.
const LetterSet letterSets[] = {
        {1, 'c', {1, 4, 32, 128}},
        {1, 'e', {2, 8, 16, 64}},
        {2, 'c', {5, 33, 132, 160}},
        {2, 'e', {10, 18, 72, 80}},
        {2, 'k', {12, 17, 34, 48, 65, 68, 130, 136}},
        {2, 'a', {3, 6, 9, 20, 40, 96, 144, 192}},
        {2, 'i', {24, 66}},
        {2, 'n', {36, 129}},
        {3, 'c', {37, 133, 161, 164}},
        {3, 'e', {26, 74, 82, 88}},
        {3, 'k', {50, 76, 81, 138}},
        {3, 'a', {11, 22, 104, 208}},
        {3, 'i', {7, 41, 148, 224}},
        {3, 'n', {13, 21, 35, 97, 134, 168, 176, 196}},
        {3, 'y', {49, 69, 140, 162}},
        {3, 'q', {38, 44, 52, 100, 131, 137, 145, 193}},
        {3, 'j', {14, 19, 42, 73, 84, 112, 146, 200}},
        {3, 'r', {25, 28, 56, 67, 70, 98, 152, 194}},
        {4, 'c', {165}},
        {4, 'e', {90}},
        {4, 'k', {51, 77, 85, 113, 142, 170, 178, 204}},
        {4, 'a', {15, 23, 43, 105, 150, 212, 232, 240}},
        {4, 'i', {29, 99, 184, 198}},
        {4, 'n', {39, 45, 135, 149, 169, 180, 225, 228}},
        {4, 'y', {53, 101, 141, 163, 166, 172, 177, 197}},
        {4, 'q', {54, 108, 139, 209}},
        {4, 'j', {58, 78, 83, 89, 92, 114, 154, 202}},
        {4, 'r', {27, 30, 75, 86, 106, 120, 210, 216}},
        {4, 't', {57, 71, 156, 226}},
        {4, 'w', {46, 116, 147, 201}},
        {4, 'z', {60, 102, 153, 195}},
        {5, 'c', {91, 94, 122, 218}},
        {5, 'e', {167, 173, 181, 229}},
        {5, 'k', {117, 174, 179, 205}},
        {5, 'a', {47, 151, 233, 244}},
        {5, 'i', {31, 107, 214, 248}},
        {5, 'n', {59, 79, 87, 121, 158, 220, 234, 242}},
        {5, 'y', {93, 115, 186, 206}},
        {5, 'q', {62, 110, 118, 124, 155, 203, 211, 217}},
        {5, 'j', {55, 109, 143, 171, 182, 213, 236, 241}},
        {5, 'r', {61, 103, 157, 185, 188, 199, 227, 230}},
        {6, 'c', {95, 123, 222, 250}},
        {6, 'e', {175, 183, 237, 245}},
        {6, 'k', {119, 125, 187, 190, 207, 221, 238, 243}},
        {6, 'a', {63, 111, 159, 215, 235, 246, 249, 252}},
        {6, 'i', {189, 231}},
        {6, 'n', {126, 219}},
        {7, 'c', {127, 223, 251, 254}},
        {7, 'e', {191, 239, 247, 253}},
};

// Checks the table from several sides: the letter to its set, the letter inside a birth notation,
// each neighbourhood back to its letter, and the letter's presence in the list for its count. A
// letter changed in one of these places only shows up as a disagreement.
TEST(HenselLetters, EachNamesItsSetAndEveryNeighbourhoodHasOne) {
    int covered = 0;
    for (const LetterSet& set : letterSets) {
        Neighbourhoods expected;
        for (int h : set.neighbourhoods)
            expected.add(h);
        EXPECT_EQ(henselNeighbourhoods(set.count, set.letter), expected)
            << set.count << set.letter;
        const std::string birth = "B" + std::to_string(set.count) + set.letter + "/S";
        EXPECT_EQ(readRule(birth).rule, (Rule{expected, {}})) << birth;
        for (int h : set.neighbourhoods)
            EXPECT_EQ(henselLetterOf(h), set.letter) << h;
        covered += int(set.neighbourhoods.size());
        EXPECT_NE(std::string(henselLetters(set.count)).find(set.letter), std::string::npos);
    }
    // The row sizes add up by count to 8 + 28 + 56 + 70 + 56 + 28 + 8, the ways to choose 1 to 7
    // live cells out of 8. Together with the letter check for each value this shows that none was
    // left out.
    EXPECT_EQ(covered, 254);  // every neighbourhood but the empty and the full one
    // The empty and the full neighbourhood have a single arrangement each, so counts 0 and 8 take
    // no letters and '\0' stands for none.
    EXPECT_EQ(henselLetterOf(0), '\0');
    EXPECT_EQ(henselLetterOf(255), '\0');
    // 'k' is a letter of count 2 but not of count 1; an unknown pair gives the empty set.
    EXPECT_EQ(henselNeighbourhoods(1, 'k'), Neighbourhoods{});
}

// A table with one bit set at `index`, as the base64 text defines it.
std::string tableWithBit(int index) {
    static const char base64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // 'A' is the base64 digit 0, so the table starts with all its bits clear.
    std::string text = "MAP" + std::string(size_t(mapCharacterCount), 'A');
    // Each character carries six bits, the highest first. Index 128 falls in character 128 / 6 =
    // 21 with remainder 2, so the value is 1 << 3 = 8, the letter 'I'. The last index, 511, falls
    // in character 85, the final one, whose low four bits lie beyond the 512 entries. The index
    // must be from 0 to 511.
    text[size_t(3 + index / 6)] = base64[1 << (5 - index % 6)];
    return text;
}

TEST(MapRules, TablesDecodeInTheirBitOrderAndRoundTrip) {
    struct Case {
        // Nine cells are numbered here, the cell itself among them as 16, while a neighbourhood
        // has only its eight neighbours.
        int index;         // NW 256, N 128, NE 64, W 32, C 16, E 8, SW 4, S 2, SE 1
        bool survival;     // the cell itself is alive
        // The index with bit 16 taken out: the bits above it move down by one place and the lower
        // four stay. 128 becomes 64, 2 + 4 stays 6, and 16 + 128 becomes 64 with the cell alive.
        // Index 0 is not among the cases, as it would be a birth with no live neighbours, which
        // the reader refuses.
        int neighbourhood;
    } cases[] = {
        {128, false, 64}, {256, false, 128}, {1, false, 1},    {8, false, 8},
        {32, false, 16},  {2 + 4, false, 6}, {16, true, 0},    {16 + 128, true, 64},
        {511, true, 255}, {511 - 16, false, 255},
    };
    for (const Case& c : cases) {
        const RuleReading reading = readRule(tableWithBit(c.index));
        ASSERT_TRUE(reading.accepted) << c.index << ": " << reading.problem;
        Neighbourhoods expected;
        expected.add(c.neighbourhood);
        // Exactly one entry may be set, and in the right set: bit 16 of the index decides between
        // survival and birth.
        EXPECT_EQ(reading.rule, c.survival ? (Rule{{}, expected}) : (Rule{expected, {}}))
            << c.index;
    }
    EXPECT_EQ(readRule(conwayMap).rule, conwayRule);
    EXPECT_EQ(encodeMapTable(conwayRule), conwayMap.substr(3));
    std::mt19937 generator(86);
    for (int i = 0; i < 50; ++i) {
        const Rule table = randomTable(generator);
        // The cases below depend on the generated table lacking symmetry, since formatRule is
        // expected to write MAP for this family and letters or digits for the others.
        EXPECT_EQ(familyOf(table), RuleFamily::anyTable);
        const std::string text = formatRule(table);
        ASSERT_EQ(text.size(), size_t(3 + mapCharacterCount)) << text;
        EXPECT_EQ(text.substr(0, 3), "MAP");
        EXPECT_EQ(readRule(text).rule, table) << text;
        // 512 bits are 64 bytes, which standard base64 pads to 88 characters with "==". The reader
        // accepts that padding, but the formatter leaves it out, as the length check above shows.
        EXPECT_EQ(readRule(text + "==").rule, table) << text;
        const Rule isotropic = randomIsotropic(generator);
        EXPECT_NE(familyOf(isotropic), RuleFamily::anyTable);
        EXPECT_EQ(readRule(formatRule(isotropic)).rule, isotropic) << formatRule(isotropic);
        // The same rule written as a table must compare equal to the one written with letters, so
        // equality depends on the two sets and not on the notation they came from.
        EXPECT_EQ(readRule("MAP" + encodeMapTable(isotropic)).rule, isotropic);
    }
}

}  // namespace
