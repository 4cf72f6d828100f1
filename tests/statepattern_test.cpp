// Files of cells with states: multi-state RLE, MCell and multi-state
// macrocell fixtures read to their exact cells, rule and grid; the state
// RLE writer read back; every refusal's and fault's line.
#include "patterns/gzip.h"
#include "patterns/statepattern.h"
#include "patterns/writer.h"
#include "tests/fixtures/gzipped.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A cell (x, y) of a state, file or world coordinates.
using StateCell = std::tuple<long long, long long, int>;
using StateCells = std::vector<StateCell>;

// Readers hand over horizontal runs with the context pointer passed through untouched, so context
// must point to a StateCells. Each run is spread into single cells here: x = 2, length = 3 gives
// cells at 2, 3 and 4, all in row y. A length of 0 adds nothing.
void collectRun(void* context, long long x, long long y, long long length, int state) {
    for (long long i = 0; i < length; ++i)
        static_cast<StateCells*>(context)->emplace_back(x + i, y, state);
}

// The counterpart of collectRun for readStatePatternBytes, which reports one cell at a time in
// world coordinates. It needs the same kind of context.
void collectCell(void* context, int x, int y, int state) {
    static_cast<StateCells*>(context)->emplace_back(x, y, state);
}

// Works on its own copy and orders by x, then y, then state, so the order in which a reader
// reports cells can't fail a test. Duplicates stay in, so a cell reported twice does fail the
// comparison.
StateCells sorted(StateCells cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

// What a reader gave, in a form to compare whole.
struct Read {
    StateCells cells;
    // Empty when no rule was read at all, as for an MCell file of a game that is refused before
    // its rule matters.
    std::string rule;     // formatStateRule's, or the refusal's line
    std::string problem;  // the pattern's problem, refused or broken
    // Tells a refusal from a fault further on: both fill problem, but the fixtures expect cells
    // read before a fault to be kept with refused false.
    bool refused = false;
    std::string grid;     // "T800,600", "P5,4" or ""
};

// The rule's reading and the pattern's problem are judged apart: an RLE body can be read without a
// fault under a rule that isn't accepted. Hence rule takes the refusal's line in that case, while
// problem may still be empty.
Read describe(const StatePatternResult& result, StateCells cells) {
    Read read;
    read.cells = sorted(std::move(cells));
    read.rule = result.rule.accepted ? formatStateRule(result.rule.rule) : result.rule.problem;
    read.problem = result.pattern.problem;
    read.refused = result.pattern.refused;
    // The grid is optional; without one the text stays empty, which sets a file that names no grid
    // apart from one that names a plane with dead edges.
    if (result.grid)
        read.grid = (result.grid->wraps ? "T" : "P") + std::to_string(result.grid->width) + "," +
                    std::to_string(result.grid->height);
    return read;
}

struct ReaderCase {
    const char* name;
    std::string bytes;
    // May be listed in any order, since expectRead sorts them. Here y grows downward from the
    // file's first row, unless the file gives its own position.
    StateCells cells;  // file coordinates
    std::string rule;
    std::string problem;
    bool refused;
    std::string grid;
};

// Uses EXPECT throughout, so one wrong field doesn't hide the others and the caller's loop goes on
// to the next fixture. The case's name is what identifies the failing row.
void expectRead(const ReaderCase& c, const Read& read) {
    EXPECT_EQ(read.cells, sorted(c.cells)) << c.name;
    EXPECT_EQ(read.rule, c.rule) << c.name;
    EXPECT_EQ(read.problem, c.problem) << c.name;
    EXPECT_EQ(read.refused, c.refused) << c.name;
    EXPECT_EQ(read.grid, c.grid) << c.name;
}

TEST(StateRle, FixturesGiveTheirCellsRuleAndGrid) {
    // Letters A to X are states 1 to 24, and a prefix p to y adds 24 for each step: pA is 24 + 1 =
    // 25, qA is 48 + 1 = 49, yO is 240 + 15 = 255, so yP would be 256 and is a fault. A rule of n
    // states has states 0 to n - 1, which makes C, state 3, a fault under /2/3. Cells before a
    // fault are still expected, and rules come back in one spelling: B2/S345/C4 as 345/2/4.
    const ReaderCase cases[] = {
        {"Brian's Brain", "x = 3, y = 2, rule = /2/3\n.AB$2A!\n",
         {{0, 1, 1}, {1, 0, 1}, {1, 1, 1}, {2, 0, 2}}, "/2/3", "", false, ""},
        {"two-state letters among states", "x = 3, y = 1, rule = B2/S345/C4\nobC!\n",
         {{0, 0, 1}, {2, 0, 3}}, "345/2/4", "", false, ""},
        {"states past 24", "x = 4, y = 1, rule = 12/34/256\npA.yOpX!\n",
         {{0, 0, 25}, {2, 0, 255}, {3, 0, 48}}, "12/34/256", "", false, ""},
        {"counts before pairs", "x = 5, y = 2, rule = 12/34/100\n3qA$.2C!\n",
         {{0, 0, 49}, {1, 0, 49}, {2, 0, 49}, {1, 1, 3}, {2, 1, 3}}, "12/34/100", "", false, ""},
        {"WireWorld on a torus", "x = 4, y = 1, rule = WireWorld:T20,10\nABCC!\n",
         {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 3}}, "WireWorld", "", false, "T20,10"},
        {"a plane of dead edges", "x = 1, y = 1, rule = 345/2/4:P5,4\nA!\n", {{0, 0, 1}},
         "345/2/4", "", false, "P5,4"},
        {"a two-state file", "#N Glider\nx = 3, y = 3\nbo$2bo$3o!\n",
         {{0, 2, 1}, {1, 0, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}}, "B3/S23", "", false, ""},
        {"positioned", "#CXRLE Pos=-5,7\nx = 2, y = 1, rule = /2/3\nAB!\n",
         {{-5, 7, 1}, {-4, 7, 2}}, "/2/3", "", false, ""},
        {"a state past the rule's", "x = 3, y = 1, rule = /2/3\nABC!\n",
         {{0, 0, 1}, {1, 0, 2}}, "/2/3", "line 2: state 3 ('C') in a rule of 3 states", false, ""},
        {"a state of a two-state rule", "x = 2, y = 1, rule = B3/S23\nAB!\n", {{0, 0, 1}},
         "B3/S23", "line 2: state 2 ('B') in a rule of 2 states", false, ""},
        {"a state past 255", "x = 2, y = 1, rule = 12/34/256\nyOyP!\n", {{0, 0, 255}},
         "12/34/256", "line 2: a state beyond 255 ('yP')", false, ""},
        {"a rule of states Tessel doesn't read", "x = 2, y = 1, rule = LifeHistory\nAF!\n",
         {{0, 0, 1}, {1, 0, 6}},
         "rule \"LifeHistory\" names a rule of more than two states that Tessel doesn't run; of "
         "those it reads Generations rules (345/2/4, B2/S345/C4) and WireWorld",
         "", false, ""},
        {"no closing '!'", "x = 2, y = 1, rule = /2/3\nAB\n", {{0, 0, 1}, {1, 0, 2}}, "/2/3",
         "the body ends without its closing '!'", false, ""},
    };
    for (const ReaderCase& c : cases) {
        // Declared inside the loop so that no cells carry over from the fixture before.
        StateCells cells;
        const StatePatternResult result = readStateRle(c.bytes, collectRun, &cells);
        expectRead(c, describe(result, cells));
    }
}

// The two-state reader keeps refusing the files the state reader reads.
TEST(StateRle, TheTwoStateReaderStillRefusesStates) {
    // This reader's callback has no state parameter, so it couldn't tell a dying cell from a live
    // one. The empty callback ignores its context, which is why nullptr will do; the refusal alone
    // is checked.
    const PatternResult result = readRle("x = 3, y = 2, rule = /2/3\n.AB$2A!\n",
                                         [](void*, long long, long long, long long) {}, nullptr);
    EXPECT_TRUE(result.refused);
    EXPECT_EQ(result.problem, "made for /2/3, a rule of more than two states");
}

// A world of states, bottom row first as WorldRecord holds them.
struct StateWorld {
    int width, height;
    // Row by row, width * height bytes: cell (x, y) is at y * width + x, and 0 is dead.
    std::vector<unsigned char> cells;
};

WorldRecord recordOf(const StateWorld& world, const std::string& rule) {
    WorldRecord record;
    // The record points into the world's own vector. The world must outlive the record, and its
    // cells must not be resized while the record is in use.
    record.cells = world.cells.data();
    record.width = world.width;
    record.height = world.height;
    record.rule = rule;
    record.name = "States";
    return record;
}

// The world's cells as file cells of the written text: for a pattern, y
// downward from the top row of the live cells' box and x from its left
// column; for a world, around its centre as bounded grids place them.
StateCells fileCellsOf(const StateWorld& world, bool positioned) {
    // Starting values beyond every cell, so the first live cell replaces both. With no live cell
    // they stay as they are, and the loop below then finds nothing to add.
    int left = world.width, top = -1;
    for (int y = 0; y < world.height; ++y)
        for (int x = 0; x < world.width; ++x)
            if (world.cells[std::size_t(y) * world.width + x]) {
                left = std::min(left, x);
                top = std::max(top, y);
            }
    // A positioned text counts from the world's centre instead, so the box found above is dropped.
    // For 4 x 3 cells, left is 2 and top is 1: the top left cell (0, 2) becomes (-2, -1), the Pos
    // that the writer's test expects.
    if (positioned) {
        left = world.width / 2;
        top = (world.height - 1) / 2;
    }
    StateCells cells;
    for (int y = 0; y < world.height; ++y)
        for (int x = 0; x < world.width; ++x)
            if (const int state = world.cells[std::size_t(y) * world.width + x])
                cells.emplace_back(x - left, top - y, state);
    return sorted(cells);
}

TEST(StateRleWriter, WritesStatesAsTheReaderReadsThem) {
    // Rows from the bottom: the top row is "A.pA", the bottom one "..yO".
    const StateWorld world{4, 3, {0, 0, 0, 255, 0, 0, 0, 0, 1, 0, 0, 25}};
    // The last four bytes, 1 0 0 25, are the top row and give A2.pA; the empty middle row has no
    // text of its own but makes the row end 2$; the first four, 0 0 0 255, give 3.yO. Dead cells
    // at a row's end would not be written.
    EXPECT_EQ(encodeStateRlePattern(recordOf(world, "12/34/256")),
              "x = 4, y = 3, rule = 12/34/256\nA2.pA2$3.yO!\n");
    // The live cells already touch all four sides of the world, so the size and body match the
    // pattern's. What differs is the header, with the position of the top left cell, and the grid
    // P4,3 after the rule.
    EXPECT_EQ(encodeStateRle(recordOf(world, "12/34/256")),
              "#CXRLE Pos=-2,-1\n#N States\n#C Generation: 0\n#C World size: 4 x 3\n"
              "#C Edge mode: Die\nx = 4, y = 3, rule = 12/34/256:P4,3\nA2.pA2$3.yO!\n");
}

TEST(StateRleWriter, EveryStateOfEveryRuleReadsBack) {
    // The count must agree with the rule, because the random states are drawn below it. 25 states
    // end at 24, the last one written as a single letter; 256 end at 255, the last a pair can
    // express; and 23/3/2 must keep its three parts though it has two states.
    struct Case {
        const char* rule;
        int states;
    } cases[] = {{"/2/3", 3}, {"345/2/4", 4}, {"WireWorld", 4}, {"12/34/25", 25},
                 {"12/34/256", 256}, {"23/3/2", 2}};
    // A fixed seed, so each run tests the same worlds and a failure can be repeated.
    std::mt19937 random(29);
    for (const Case& c : cases) {
        // Both sides are odd, so the centre is a cell of its own, (48, 20), and the body is far
        // too long for one line, which puts the writer's line breaks to the test.
        StateWorld world{97, 41, std::vector<unsigned char>(97 * 41)};
        for (unsigned char& cell : world.cells)
            cell = random() % 3 == 0 ? (unsigned char)(random() % c.states) : 0;
        world.cells[5] = (unsigned char)(c.states - 1);  // the highest state at least once
        // The same flag picks the writer and the origin in fileCellsOf. The two must change
        // together: the pattern's cells count from their box, the world's from its centre.
        for (bool whole : {false, true}) {
            const WorldRecord record = recordOf(world, c.rule);
            const std::string text = whole ? encodeStateRle(record) : encodeStateRlePattern(record);
            StateCells cells;
            const StatePatternResult result = readStateRle(text, collectRun, &cells);
            EXPECT_EQ(result.pattern.problem, "") << c.rule;
            // Stops the test here, since the rule formatted next means nothing unless it was
            // accepted.
            ASSERT_TRUE(result.rule.accepted) << c.rule;
            EXPECT_EQ(formatStateRule(result.rule.rule), c.rule);
            EXPECT_EQ(sorted(cells), fileCellsOf(world, whole)) << c.rule << (whole ? " world" : "");
            // Walks the text line by line; end - at is a line's length without its newline, so a
            // line of exactly 70 characters passes.
            for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
                end = text.find('\n', at);
                EXPECT_LE(end - at, 70u) << c.rule;
            }
        }
    }
}

TEST(MCellReader, FixturesGiveTheirCellsRuleAndGrid) {
    const std::string head = "#MCell 4.20\n";
    // Prefixes run from a to j here: aA is 25, bX is 48 + 24 = 72, jD is 240 + 4 = 244. The end of
    // an #L line doesn't end a row, only $ does: 2.* followed by *$3$ puts the second live cell at
    // x = 3 of row 0, and the next * in row 4. A fault ahead of the first #L line leaves the rule
    // empty, while one inside an #L line comes with the rule already read.
    const ReaderCase cases[] = {
        {"Star Wars on an 800 x 800 torus",
         head + "#GAME Generations\n#RULE 345/2/4\n#BOARD 800x800\n#SPEED 20\n#WRAP 1\n"
                "#CCOLORS 4\n#D Star Wars\n#L .A$2.B$C2A\n",
         {{0, 2, 3}, {1, 0, 1}, {1, 2, 1}, {2, 1, 2}, {2, 2, 1}}, "345/2/4", "", false,
         "T800,800"},
        {"a board that doesn't wrap has dead edges",
         head + "#GAME Generations\n#RULE /2/3\n#BOARD 60x40\n#WRAP 0\n#L AB\n",
         {{0, 0, 1}, {1, 0, 2}}, "/2/3", "", false, "P60,40"},
        {"a board without #WRAP has dead edges",
         head + "#GAME Life\n#BOARD 50x30\n#L *\n", {{0, 0, 1}}, "B3/S23", "", false,
         "P50,30"},
        {"rows go on over #L lines", head + "#GAME Life\n#RULE 23/36\n#L 2.*\n#L *$3$\n#L *\n",
         {{2, 0, 1}, {3, 0, 1}, {0, 4, 1}}, "B36/S23", "", false, ""},
        {"no game is Life, no rule Conway's", head + "#L *.*\n", {{0, 0, 1}, {2, 0, 1}},
         "B3/S23", "", false, ""},
        {"states past 24", head + "#GAME Generations\n#RULE 2/3/256\n#L aA2bX.jD\n",
         {{0, 0, 25}, {1, 0, 72}, {2, 0, 72}, {4, 0, 244}}, "2/3/256", "", false, ""},
        {"WireWorld named for the other program",
         head + "#GAME Rules table\n#RULE 1,0,0,0,0,0\n#GOLLY WireWorld\n#BOARD 30x20\n"
                "#WRAP 1\n#L ABC2C\n",
         {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 3}, {4, 0, 3}}, "WireWorld", "", false,
         "T30,20"},
        {"blank lines and CRLF", head + "\r\n#GAME Generations\r\n#RULE /2/3\r\n\r\n#L A$B\r\n",
         {{0, 0, 1}, {0, 1, 2}}, "/2/3", "", false, ""},
        {"another game", head + "#GAME Vote for Life\n#RULE 46789\n#L A\n", {}, "",
         "an MCell file of the game Vote for Life, which Tessel doesn't run; of MCell's games it "
         "reads Life and Generations, and WireWorld named by #GOLLY",
         true, ""},
        {"Generations without a rule", head + "#GAME Generations\n#L A\n", {}, "",
         "an MCell file of the game Generations without its #RULE", true, ""},
        {"a rule Tessel doesn't read", head + "#GAME Generations\n#RULE 345/2/300\n#L A\n", {},
         "rule \"345/2/300\" has a number of states outside 2 to 256, the states a Generations "
         "rule may have",
         "an MCell file whose rule \"345/2/300\" has a number of states outside 2 to 256, the "
         "states a Generations rule may have",
         true, ""},
        {"a state past the rule's", head + "#GAME Generations\n#RULE /2/3\n#L ABC\n",
         {{0, 0, 1}, {1, 0, 2}}, "/2/3", "line 4: state 3 in a rule of 3 states", false, ""},
        {"a line that isn't a # line", head + "#GAME Life\n.*\n", {}, "",
         "line 3: an unexpected '.' in an MCell file, whose lines start with '#'", false, ""},
        {"a high letter without its state", head + "#GAME Generations\n#RULE /2/100\n#L Ab\n",
         {{0, 0, 1}}, "/2/100", "line 4: a state letter missing after its 'a' to 'j'", false,
         ""},
        {"an unexpected byte", head + "#GAME Life\n#L *\x01\n", {{0, 0, 1}}, "B3/S23",
         "line 3: an unexpected byte 0x01 in an #L line", false, ""},
    };
    for (const ReaderCase& c : cases) {
        StateCells cells;
        const StatePatternResult result = readMCell(c.bytes, collectRun, &cells);
        expectRead(c, describe(result, cells));
    }
}

TEST(MCellReader, DescriptionsAreKept) {
    StateCells cells;
    const StatePatternResult result =
        readMCell("#MCell 4.20\n#D Fireworks\n#D\n#D  by someone\n#L A\n", collectRun, &cells);
    // Each #D line gives one entry that ends in a newline, even a bare #D. Just one space after #D
    // is taken as the separator, so the second space of the last line survives.
    EXPECT_EQ(result.pattern.descriptions,
              (std::vector<std::string>{"Fireworks\n", "\n", " by someone\n"}));
}

TEST(StateMacrocell, FixturesGiveTheirCellsAndRule) {
    // A root of level k has its top-left cell at (-2^(k-1), 1 - 2^(k-1)).
    const ReaderCase cases[] = {
        {"one level 1 leaf as the root", "[M2] (golly 4.2)\n#R /2/3\n1 1 2 0 1\n",
         {{-1, 0, 1}, {0, 0, 2}, {0, 1, 1}}, "/2/3", "", false, ""},
        {"a shared leaf", "[M2] (golly 4.2)\n#R WireWorld\n1 3 1 2 0\n2 0 1 1 0\n",
         {{-2, 1, 3}, {-2, 2, 2}, {-1, 1, 1}, {0, -1, 3}, {0, 0, 2}, {1, -1, 1}}, "WireWorld",
         "", false, ""},
        {"states past 24 and a torus", "[M2]\n#R 12/34/256:T64,64\n1 0 0 0 255\n2 0 0 0 1\n",
         {{1, 2, 255}}, "12/34/256", "", false, "T64,64"},
        {"a two-state file", "[M2]\n#R B3/S23\n$$$$$.*$..*$***$\n",
         {{-4, 4, 1}, {-3, 2, 1}, {-3, 4, 1}, {-2, 3, 1}, {-2, 4, 1}}, "B3/S23", "", false,
         ""},
        {"a state past the rule's", "[M2]\n#R /2/3\n1 1 3 0 0\n", {}, "/2/3",
         "line 3: a cell of state 3 in a rule of 3 states", false, ""},
        {"an 8 x 8 leaf among states", "[M2]\n#R /2/3\n.*$\n", {}, "/2/3",
         "line 3: an 8 x 8 leaf in a file of states, whose leaves are level 1 nodes", false, ""},
        {"a child of the wrong level", "[M2]\n#R /2/3\n1 1 0 0 0\n3 1 0 0 0\n", {}, "/2/3",
         "line 4: a node of level 3 whose child 1 is of level 1", false, ""},
        {"a node line cut short", "[M2]\n#R /2/3\n1 1 0 0\n", {}, "/2/3",
         "line 3: a node line that isn't 'level nw ne sw se'", false, ""},
        {"level 1 under a two-state rule", "[M2]\n#R B3/S23\n1 1 0 0 0\n", {}, "B3/S23",
         "written in more than two cell states (the level 1 node on line 3) without a rule that "
         "has them",
         true, ""},
    };
    for (const ReaderCase& c : cases) {
        StateCells cells;
        // The window is much wider than the largest fixture, 8 x 8 cells, so nothing is cut off
        // and the full cell lists can be compared.
        const StatePatternResult result =
            readStateMacrocell(c.bytes, {-100, -100, 100, 100}, collectRun, &cells);
        expectRead(c, describe(result, cells));
    }
}

TEST(StateMacrocell, OnlyTheWindowIsExpandedAndTheRestCounted) {
    StateCells cells;
    const StatePatternResult result = readStateMacrocell(
        "[M2]\n#R 345/2/4\n1 1 2 3 1\n2 1 0 0 1\n", {-1, -1, 0, 0}, collectRun, &cells);
    // Node 1 stands in the top left and bottom right quarters, from (-2, -1) and (0, 1), for 8
    // live cells in all. The window takes in its cells (-1, -1) and (-1, 0), with both y limits
    // counted as inside; the other 6 are dropped.
    EXPECT_EQ(sorted(cells), (StateCells{{-1, -1, 2}, {-1, 0, 1}}));
    EXPECT_EQ(result.pattern.cellsDropped, 6);
    ASSERT_TRUE(result.pattern.box);
    // The box covers the dropped cells too, and its y points upward: file rows -1 to 2 become top
    // 1 and bottom -2.
    EXPECT_EQ(result.pattern.box->left, -2);
    EXPECT_EQ(result.pattern.box->right, 1);
    EXPECT_EQ(result.pattern.box->top, 1);
    EXPECT_EQ(result.pattern.box->bottom, -2);
}

// Through readStatePatternBytes every format lands in the world with its
// states: a 16 x 16 world around (8, 8), y upward.
TEST(StatePatternBytes, EveryFormatPlacesItsStates) {
    struct Case {
        const char* name;
        std::string bytes;
        // World coordinates, unlike ReaderCase's. A centred file 2 wide starts at 8 - 2 / 2 = 7
        // with its first row at y = 8. Positioned files and macrocells put file cell (x, y) at (8
        // + x, 7 - y), so the macrocell's corner (-1, 0) lands on (7, 7).
        StateCells cells;
        std::string rule;
        std::string problem;
    } cases[] = {
        {"multi-state RLE, centred", "x = 2, y = 2, rule = /2/3\nAB$.A!\n",
         {{7, 8, 1}, {8, 7, 1}, {8, 8, 2}}, "/2/3", ""},
        {"multi-state RLE, gzipped", gzipped("x = 2, y = 2, rule = /2/3\nAB$.A!\n"),
         {{7, 8, 1}, {8, 7, 1}, {8, 8, 2}}, "/2/3", ""},
        {"MCell, centred", "#MCell 4.20\n#GAME Generations\n#RULE 345/2/4\n#L AB$.C\n",
         {{7, 8, 1}, {8, 7, 3}, {8, 8, 2}}, "345/2/4", ""},
        {"multi-state macrocell", "[M2]\n#R /2/3\n1 1 2 0 1\n",
         {{7, 7, 1}, {8, 7, 2}, {8, 6, 1}}, "/2/3", ""},
        // Positioned: row 0 lies just below the centre of a world of even height.
        {"Life 1.06", "#Life 1.06\n0 0\n1 0\n", {{8, 7, 1}, {9, 7, 1}}, "B3/S23", ""},
        {"plaintext", "!Name: two\nOO\n", {{7, 8, 1}, {8, 8, 1}}, "B3/S23", ""},
        {"cells outside the world", "x = 20, y = 1, rule = /2/3\n20B!\n",
         {{0, 8, 2}, {1, 8, 2}, {2, 8, 2}, {3, 8, 2}, {4, 8, 2}, {5, 8, 2}, {6, 8, 2},
          {7, 8, 2}, {8, 8, 2}, {9, 8, 2}, {10, 8, 2}, {11, 8, 2}, {12, 8, 2}, {13, 8, 2},
          {14, 8, 2}, {15, 8, 2}},
         "/2/3", ""},
    };
    for (const Case& c : cases) {
        StateCells cells;
        const StatePatternResult result =
            readStatePatternBytes(c.bytes, 8, 8, 16, 16, collectCell, &cells);
        EXPECT_EQ(sorted(cells), sorted(c.cells)) << c.name;
        ASSERT_TRUE(result.rule.accepted) << c.name;
        EXPECT_EQ(formatStateRule(result.rule.rule), c.rule) << c.name;
        EXPECT_EQ(result.pattern.problem, c.problem) << c.name;
        // Counts the cells placed in the world, not those in the file: the run of 20 gives 16.
        EXPECT_EQ(result.pattern.cellsSet, (long long)c.cells.size()) << c.name;
    }
    StateCells cells;
    // The run starts at 8 - 20 / 2 = -2 and ends at 17, so x = -2, -1, 16 and 17 fall outside a
    // world 16 wide.
    EXPECT_EQ(readStatePatternBytes("x = 20, y = 1, rule = /2/3\n20B!\n", 8, 8, 16, 16,
                                    collectCell, &cells)
                  .pattern.cellsDropped,
              4);
}

}  // namespace

namespace {

// gzip data of states gives the refusals and faults of gzip data of two.
TEST(StatePatternBytes, GzipFaultsGiveTheirLines) {
    const std::string text = "x = 2, y = 1, rule = /2/3\nAB!\n";
    // Serves both cases: packed once more it is data that inflates to gzip data again, and
    // shortened it is a file that breaks off.
    const std::string packed = gzipped(text);
    struct Case {
        const char* name;
        std::string bytes;
        StateCells cells;
        bool refused;
        std::string problem;
    } cases[] = {
        {"compressed twice", gzipped(packed), {}, true,
         "compressed with gzip twice; Tessel inflates a file once"},
        {"cut short", packed.substr(0, packed.size() - 8), {{7, 8, 1}, {8, 8, 2}}, false,
         "its gzip data stops short after " + std::to_string(text.size()) + " bytes of text"},
    };
    for (const Case& c : cases) {
        StateCells cells;
        const StatePatternResult result =
            readStatePatternBytes(c.bytes, 8, 8, 16, 16, collectCell, &cells);
        // For the refused file this expects an empty list: a refusal must not place a single cell.
        EXPECT_EQ(sorted(cells), sorted(c.cells)) << c.name;
        EXPECT_EQ(result.pattern.refused, c.refused) << c.name;
        EXPECT_EQ(result.pattern.problem, c.problem) << c.name;
    }
}

}  // namespace
