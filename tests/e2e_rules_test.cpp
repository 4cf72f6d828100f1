// The rule on the command line of the real program: "-rule B36/S23" steps
// HighLife's replicator as HighLife does, and a refused rule says why on
// standard error while the program goes on under B3/S23.
#include "tests/support/e2efixture.h"

#include <gtest/gtest.h>

#include <string>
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
              "ending in M\n");
}

}  // namespace
