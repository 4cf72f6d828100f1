// Rules of more than two states: every spelling the reader takes, how each
// is written back, and every refusal's line.
#include "rules/staterule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The digits become a bit mask: digit n sets bit n, so "345" gives 8 + 16 + 32 = 56 and an empty
// string gives 0. Since bits are or-ed in, "543" and a repeated digit give the same set. The
// string must hold digits only, as any other character would shift by a meaningless amount.
unsigned counts(const std::string& digits) {
    unsigned set = 0;
    for (char c : digits)
        set |= 1u << (c - '0');
    return set;
}

// Each row is read, compared with a rule built from its own columns, written back, and read again
// from the written form. Without letters the survivals come first, so "345/2/4" is born on 2; with
// B and S the letters decide, and either order gives the same rule.
TEST(StateRuleNotation, GenerationsSpellingsGiveTheirCountsAndStates) {
    struct Case {
        const char* text;
        // Births stand before survivals in these columns, whatever order `text` uses.
        const char* birth;
        const char* survival;
        int states;
        // One form for all spellings of a rule: survivals first, digits ascending, '/' between
        // fields, no letters and no leading zeros, so "/2/0256" comes back as "/2/256".
        const char* written;
    } cases[] = {
        {"345/2/4", "2", "345", 4, "345/2/4"},          // Star Wars, survivals first
        {"/2/3", "2", "", 3, "/2/3"},                   // Brian's Brain
        {"B2/S/3", "2", "", 3, "/2/3"},
        {"B2/S/C3", "2", "", 3, "/2/3"},
        {"B2/S345/4", "2", "345", 4, "345/2/4"},
        {"B2/S345/C4", "2", "345", 4, "345/2/4"},
        {"B2/S345/G4", "2", "345", 4, "345/2/4"},
        {"b2/s345/c4", "2", "345", 4, "345/2/4"},
        {"S345/B2/C4", "2", "345", 4, "345/2/4"},
        {"B3678/S34678/C5", "3678", "34678", 5, "34678/3678/5"},
        {"345_2_4", "2", "345", 4, "345/2/4"},          // '_' for '/' as file names write it
        {"B2_S345_C4", "2", "345", 4, "345/2/4"},
        {"  345/2/4\r\n", "2", "345", 4, "345/2/4"},    // as a file's line may leave it
        {"23/3/2", "3", "23", 2, "23/3/2"},             // two states: Life as Generations
        {"B3/S23/C2", "3", "23", 2, "23/3/2"},
        {"345/24/25", "24", "345", 25, "345/24/25"},
        {"12/34/256", "34", "12", 256, "12/34/256"},
        {"/2/0256", "2", "", 256, "/2/256"},
        {"543/2/4", "2", "345", 4, "345/2/4"},          // counts in any order
        {"//2", "", "", 2, "//2"},
    };
    for (const Case& c : cases) {
        const StateRuleReading reading = readStateRule(c.text);
        // A refused row ends the whole test here, as its rule would mean nothing to the checks
        // below.
        ASSERT_TRUE(reading.accepted) << '"' << c.text << "\": " << reading.problem;
        EXPECT_EQ(reading.rule, generationsRule(counts(c.birth), counts(c.survival), c.states))
            << c.text;
        EXPECT_EQ(reading.problem, "") << c.text;
        EXPECT_EQ(formatStateRule(reading.rule), c.written) << c.text;
        // Reads the written form rather than `text`, so a rule that was saved and loaded again
        // stays the same rule.
        EXPECT_EQ(readStateRule(c.written).rule, reading.rule) << c.text;
    }
}

TEST(StateRuleNotation, WireWorldIsReadByNameInAnyCase) {
    for (const char* text : {"WireWorld", "wireworld", "WIREWORLD", " Wireworld\n"}) {
        const StateRuleReading reading = readStateRule(text);
        ASSERT_TRUE(reading.accepted) << text;
        EXPECT_EQ(reading.rule.kind, StateKind::wireWorld) << text;
        // The text carries no number, so the count has to come from the name alone.
        EXPECT_EQ(reading.rule.states, 4) << text;
        EXPECT_EQ(formatStateRule(reading.rule), "WireWorld") << text;
    }
}

// Two-state rules read as readRule reads them, refusals included.
TEST(StateRuleNotation, TwoStateRulesReadAsReadRuleReadsThem) {
    // A MAP rule whose base64 holds two '/', as a Generations rule does.
    const std::string mapWithSlashes = formatRule(
        readRule("MAPARYXfhZofugWaH6oaIDogBZofuhb312/3IDogIRYXfhZofuoaIXfhZofugWaH6taIDogBZofuhb31"
                 "21177/21/==")
            .rule);
    // The sample must keep both slashes after formatRule has rewritten it; with fewer it would no
    // longer look like three fields, and the loop would pass without trying that case.
    ASSERT_EQ(std::count(mapWithSlashes.begin(), mapWithSlashes.end(), '/'), 2);
    for (const std::string& text : {std::string("B3/S23"), std::string("23/3"), std::string("B36S23"),
                                    std::string("B2-a/S12"), std::string("b3_s23m"),
                                    std::string("B3/S23V"), std::string("B0/S8"),
                                    std::string("Life"), std::string(""), mapWithSlashes}) {
        // readRule supplies the expected values, so a change in what it accepts or how it words a
        // refusal needs no edit here.
        const RuleReading twoStates = readRule(text);
        const StateRuleReading reading = readStateRule(text);
        EXPECT_EQ(reading.accepted, twoStates.accepted) << text;
        EXPECT_EQ(reading.problem, twoStates.problem) << text;
        // Checked for refused texts too: their reading still has the two-state kind and a count of
        // 2.
        EXPECT_EQ(reading.rule.kind, StateKind::twoStates) << text;
        EXPECT_EQ(reading.rule.states, 2) << text;
        if (twoStates.accepted) {
            EXPECT_EQ(reading.rule.rule, twoStates.rule) << text;
            EXPECT_EQ(formatStateRule(reading.rule), formatRule(twoStates.rule)) << text;
            EXPECT_EQ(readStateRule(formatStateRule(reading.rule)).rule, reading.rule) << text;
        }
    }
}

// These endings follow `rule "TEXT" ` and are compared whole, so a change of wording in the reader
// must be made here as well.
const std::string notGenerations =
    "is not a Generations rule Tessel reads; give survivals, births and the number of "
    "states as 345/2/4 or B2/S345/C4, with neighbour counts 0 to 8 and 2 to 256 states";
// Meant for a number that reads well but doesn't fit, such as 1, 257 or 9999; five digits, as in
// 99999, get the general refusal instead.
const std::string outOfRange =
    "has a number of states outside 2 to 256, the states a Generations rule may have";
// The births are the middle field when there are no letters, so "1/0/3" gets this refusal just as
// "B02/S/3" does.
const std::string bZero =
    "has B0 (birth with no live neighbours), which would bring the whole background to "
    "life; Tessel reads Generations rules without B0 only";
const std::string largerThanLife =
    "is a Larger than Life rule, which Tessel doesn't run; of the rules of more than two "
    "states it reads Generations rules (345/2/4, B2/S345/C4) and WireWorld";
const std::string otherStates =
    "names a rule of more than two states that Tessel doesn't run; of those it reads "
    "Generations rules (345/2/4, B2/S345/C4) and WireWorld";

TEST(StateRuleNotation, RefusalsSayWhatIsRead) {
    struct Case {
        std::string text;
        std::string problem;
    } cases[] = {
        {"345/2/1", "rule \"345/2/1\" " + outOfRange},
        {"345/2/0", "rule \"345/2/0\" " + outOfRange},
        {"345/2/257", "rule \"345/2/257\" " + outOfRange},
        {"B2/S/C9999", "rule \"B2/S/C9999\" " + outOfRange},
        {"345/2/99999", "rule \"345/2/99999\" " + notGenerations},
        {"345/2/", "rule \"345/2/\" " + notGenerations},
        {"345/2/C", "rule \"345/2/C\" " + notGenerations},
        {"345/2/-4", "rule \"345/2/-4\" " + notGenerations},
        {"345/2/4M", "rule \"345/2/4M\" " + notGenerations},
        {"345/9/4", "rule \"345/9/4\" " + notGenerations},
        {"B2a/S/C3", "rule \"B2a/S/C3\" " + notGenerations},   // letters: no Generations here
        {"B2/345/4", "rule \"B2/345/4\" " + notGenerations},
        {"B2/B345/4", "rule \"B2/B345/4\" " + notGenerations},
        {"B3/S23/", "rule \"B3/S23/\" " + notGenerations},
        {"B3__S23", "rule \"B3__S23\" " + notGenerations},
        {"345/2/4 5", "rule \"345/2/4 5\" " + notGenerations},
        {"B02/S/3", "rule \"B02/S/3\" " + bZero},
        {"1/0/3", "rule \"1/0/3\" " + bZero},
        {"R2,C0,M1,S2..3,B3..3,NM", "rule \"R2,C0,M1,S2..3,B3..3,NM\" " + largerThanLife},
        {"r5,c2,m1,s34..58,b34..45,nm", "rule \"r5,c2,m1,s34..58,b34..45,nm\" " + largerThanLife},
        {"LifeHistory", "rule \"LifeHistory\" " + otherStates},
        {"JvN29", "rule \"JvN29\" " + otherStates},
        {"Langtons-Loops", "rule \"Langtons-Loops\" " + otherStates},
        {"StarWars", "rule \"StarWars\" " + otherStates},
    };
    for (const Case& c : cases) {
        const StateRuleReading reading = readStateRule(c.text);
        // Unlike an ASSERT, this lets the remaining rows run after a failure.
        EXPECT_FALSE(reading.accepted) << c.text;
        EXPECT_EQ(reading.problem, c.problem);
    }
}

}  // namespace
