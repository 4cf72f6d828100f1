// The rule on the command line of the real program: "-rule B36/S23" steps
// HighLife's replicator as HighLife does, and a refused rule says why on
// standard error while the program goes on under B3/S23.
#include "tests/support/e2efixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// 64 x 48 cells at zoom 1: cell (x, y) is window pixel (x, y), y upward.
constexpr int worldWidth = 64;
constexpr int worldHeight = 48;

// The reader lays each line one row above the one before, starting one row
// above the centre (32, 24) moved by "#P", so "#P -3 -3" puts the first line
// at y = 22 from x = 29 on.
const std::vector<std::string> replicatorRows = {"..***", ".*..*", "*...*", "*..*.", "***.."};

std::string patternFile(const std::vector<std::string>& rows) {
    std::string text = "#Life 1.05\n#P -3 -3\n";
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}

Spots cellsOf(const std::vector<std::string>& rows) {
    Spots cells;
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j)
            if (rows[i][j] == '*')
                cells.insert({29 + int(j), 22 + int(i)});
    return cells;
}

using EndToEndRules = EndToEndTest;

// The picture shows the generation before the newest, so each space shows
// the next generation of the pattern.
TEST_F(EndToEndRules, RuleOptionStepsTheReplicatorAsHighLife) {
    ASSERT_NO_FATAL_FAILURE(launch({"-size", std::to_string(worldWidth),
                                    std::to_string(worldHeight), "-rule", "B36/S23",
                                    writePattern("replicator.lif", patternFile(replicatorRows))}));
    Spots expected = cellsOf(replicatorRows);
    Spots conway = expected;
    EXPECT_EQ(greenPixels(waitForGreen(display, window, expected, 5000)), expected);
    focusWindow(display, window);
    bool differs = false;
    for (int generation = 1; generation <= 12; ++generation) {
        expected = stepLifeLike(expected, "36", "23");
        conway = stepLife(conway);
        differs = differs || expected != conway;
        typeCharacter(display, ' ');
        ASSERT_EQ(greenPixels(waitForGreen(display, window, expected, 5000)), expected)
            << "generation " << generation;
    }
    // Two replicators stand side by side; Conway's rule would not give them.
    EXPECT_EQ(expected.size(), 24u);
    EXPECT_TRUE(differs);
    EXPECT_EQ(readStderr(program), "");
}

TEST_F(EndToEndRules, RefusedRuleIsReportedAndConwaysRuleRuns) {
    const std::vector<std::string> blinker = {"***"};
    ASSERT_NO_FATAL_FAILURE(launch({"-size", std::to_string(worldWidth),
                                    std::to_string(worldHeight), "-rule", "B3/S23V",
                                    writePattern("blinker.lif", patternFile(blinker))}));
    const Spots start = cellsOf(blinker);
    EXPECT_EQ(greenPixels(waitForGreen(display, window, start, 5000)), start);
    focusWindow(display, window);
    typeCharacter(display, ' ');
    const Spots next = stepLife(start);
    EXPECT_EQ(greenPixels(waitForGreen(display, window, next, 5000)), next);
    EXPECT_EQ(readStderr(program),
              "tessel: rule \"B3/S23V\" is not one Tessel runs; give the neighbour counts 0 to 8 "
              "for birth and survival as B3/S23, S23/B3 or 23/3 (survival first), optionally "
              "with letters as in B2-a/S12 and ending in M, or MAP and 86 base64 characters\n");
}

// One generation of Just Friends, B2-a/S12, on an unbounded plane: a dead
// cell with two live neighbours comes alive unless they form the letter a,
// a corner and an edge neighbour side by side; a live cell stays with one
// or two. The neighbourhoods of 2a, NW 128, N 64, NE 32, W 16, E 8, SW 4,
// S 2, SE 1 with north up.
Spots stepJustFriends(const Spots& live) {
    const std::set<int> twoA = {3, 6, 9, 20, 40, 96, 144, 192};
    std::map<std::pair<int, int>, int> neighbourhoods;
    for (auto [x, y] : live) {
        neighbourhoods[{x, y}] |= 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                // Seen from (x - dx, y - dy), this cell lies at (dx, dy).
                static const int bit[3][3] = {{4, 2, 1}, {16, 0, 8}, {128, 64, 32}};
                if (dx != 0 || dy != 0)
                    neighbourhoods[{x - dx, y - dy}] |= bit[dy + 1][dx + 1];
            }
    }
    Spots next;
    for (auto [cell, h] : neighbourhoods) {
        const int count = __builtin_popcount(unsigned(h));
        const bool alive = live.count(cell) != 0;
        if (alive ? count == 1 || count == 2 : count == 2 && twoA.count(h) == 0)
            next.insert(cell);
    }
    return next;
}

// A rule with letters from -rule, an RLE header or a Life 1.05 "#R" line:
// each space shows the next generation as the reference says, and a rule
// from a file names itself on stdout.
struct LetteredCase {
    const char* name;
    const char* file;
    std::string text;
    bool option;       // -rule B2-a/S12 on the command line
    const char* told;  // the line on stdout after "Pattern file 'PATH' "
};

void PrintTo(const LetteredCase& c, std::ostream* out) {
    *out << c.name;
}

class LetteredRule : public EndToEndRules, public ::testing::WithParamInterface<LetteredCase> {};

TEST_P(LetteredRule, StepsAsTheReferenceSays) {
    const LetteredCase& c = GetParam();
    std::vector<std::string> args = {"-size", std::to_string(worldWidth),
                                     std::to_string(worldHeight)};
    if (c.option) {
        args.push_back("-rule");
        args.push_back("b2-a/s12");
    }
    const std::string path = writePattern(c.file, c.text);
    args.push_back(path);
    ASSERT_NO_FATAL_FAILURE(launch(args));
    // The R-pentomino, wherever the format puts it.
    Spots expected = greenPixels(capturePicture(display, window));
    for (int waited = 0; expected.size() != 5 && waited < 5000; waited += 10) {
        sleepFor(10);
        expected = greenPixels(capturePicture(display, window));
    }
    ASSERT_EQ(expected.size(), 5u);
    Spots seeds = expected;  // B2/S12 without the exception
    focusWindow(display, window);
    bool differs = false;
    for (int generation = 1; generation <= 8; ++generation) {
        expected = stepJustFriends(expected);
        seeds = stepLifeLike(seeds, "2", "12");
        differs = differs || expected != seeds;
        typeCharacter(display, ' ');
        ASSERT_EQ(greenPixels(waitForGreen(display, window, expected, 5000)), expected)
            << "generation " << generation;
    }
    EXPECT_TRUE(differs) << "the letter a never mattered";
    const std::string told = c.told[0] != '\0' ? "Pattern file '" + path + "' " + c.told : "";
    EXPECT_EQ(readStdout(program), told);
    EXPECT_EQ(readStderr(program), "");
}

// A MAP table tells north from south and east from west: with births on S
// and SE alone (neighbourhood 3) and every live cell kept, an L of three
// cells gains one cell above its top left corner, and no other.
TEST_F(EndToEndRules, MapRuleInRleHeaderKnowsNorthFromSouth) {
    const std::string path = writePattern(
        "l.rle",
        "x = 2, y = 2, rule = "
        "MAPEAD//wAA//8AAP//AAD//wAA//8AAP//AAD//wAA//8AAP//AAD//wAA//8AAP//AAD//wAA//8AAP//AAD//w\n"
        "2o$o!\n");
    ASSERT_NO_FATAL_FAILURE(
        launch({"-size", std::to_string(worldWidth), std::to_string(worldHeight), path}));
    Spots start = greenPixels(capturePicture(display, window));
    for (int waited = 0; start.size() != 3 && waited < 5000; waited += 10) {
        sleepFor(10);
        start = greenPixels(capturePicture(display, window));
    }
    ASSERT_EQ(start.size(), 3u);
    const auto [left, bottom] = *start.begin();  // the L's corner below its top row
    ASSERT_EQ(start, (Spots{{left, bottom}, {left, bottom + 1}, {left + 1, bottom + 1}}));
    focusWindow(display, window);
    typeCharacter(display, ' ');
    Spots expected = start;
    expected.insert({left, bottom + 2});
    EXPECT_EQ(greenPixels(waitForGreen(display, window, expected, 5000)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LetteredRule,
    ::testing::Values(
        LetteredCase{"Option", "r.lif", patternFile({".**", "**.", ".*."}), true, ""},
        LetteredCase{"RleHeader", "r.rle", "x = 3, y = 3, rule = B2-a/S12\nb2o$2ob$bo!\n", false,
                     "was made for the rule B2-a/S12; Tessel runs it\n"},
        LetteredCase{"Life105R", "r.lif", "#Life 1.05\n#R S12/B2-a\n.**\n**.\n.*.\n", false,
                     "was made for the rule S12/B2-a; Tessel runs it\n"},
        // As files written where a name can't hold '/' spell it.
        LetteredCase{"RleHeaderUnderscore", "r.rle",
                     "x = 3, y = 3, rule = B2-a_S12\nb2o$2ob$bo!\n", false,
                     "was made for the rule B2-a_S12; Tessel runs it\n"}),
    [](const ::testing::TestParamInfo<LetteredCase>& info) { return std::string(info.param.name); });

}  // namespace
