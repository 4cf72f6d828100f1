// Files of states on the real window: multi-state RLE, MCell and
// multi-state macrocell fixtures loaded with their states, rules and grids;
// the lines of the files Tessel still refuses; a world of states saved and
// read back; and a rule of fewer states taking the states it lacks away.
#include "engine/cellbox.h"
#include "engine/world.h"
#include "patterns/pattern.h"
#include "tests/fixtures/gzipped.h"
#include "tests/fixtures/patternfiles.h"
#include "tests/support/glfixture.h"
#include "world/change.h"
#include "world/commands.h"
#include "world/files.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A world cell (x, y) and its state.
using StateCell = std::tuple<int, int, int>;
using StateCells = std::vector<StateCell>;

// Every cell of the world that isn't dead, with its state, in (x, y) order.
StateCells worldStates() {
    const CellBox world{0, 0, state.worldWidth, state.worldHeight};
    const std::vector<unsigned char> cells = readBoxCells(world);
    StateCells found;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i] != 0)
            found.emplace_back(int(i % std::size_t(world.width)), int(i / std::size_t(world.width)),
                               stateOfAlpha(cells[i]));
    std::sort(found.begin(), found.end());
    return found;
}

StateCells sorted(StateCells cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

void setStates(const StateCells& cells) {
    for (const auto& [x, y, cellState] : cells)
        setCell(x, y, cellState);
    refreshSnapshot();
}

StateRule ruleOf(const char* text) {
    const StateRuleReading reading = readStateRule(text);
    EXPECT_TRUE(reading.accepted) << text;
    return reading.rule;
}

class StateFiles : public GlTestWithFolder {};

const std::string starWarsRle = "x = 5, y = 1, rule = 345/2/4\nABC.A!\n";
const std::string brainRle = "x = 3, y = 2, rule = /2/3\n.AB$2A!\n";
const std::string brainMCell = "#MCell 4.20\n#GAME Generations\n#RULE /2/3\n#D Brain\n#L A.B$.BA\n";

struct LoadCase {
    const char* name;
    const char* inForce;  // before the load
    bool fixed;           // by -rule
    std::string bytes;
    StateCells cells;     // in the 256 x 256 world around (128, 128)
    const char* after;    // in force after the load
    std::string told;     // stdout, PATH for the file's path
};

// Unpositioned files are centred by integer halves of their box, as
// two-state files are; macrocell roots stand where their level puts them.
const LoadCase loadCases[] = {
    {"multi-state RLE", "B3/S23", false, starWarsRle,
     {{126, 128, 1}, {127, 128, 2}, {128, 128, 3}, {130, 128, 1}}, "345/2/4",
     "Pattern file 'PATH' was made for the rule 345/2/4; Tessel runs it\n"},
    {"multi-state RLE of Brian's Brain", "B36/S23", false, brainRle,
     {{128, 128, 1}, {129, 128, 2}, {127, 127, 1}, {128, 127, 1}}, "/2/3",
     "Pattern file 'PATH' was made for the rule /2/3; Tessel runs it\n"},
    {"multi-state RLE in gzip", "B3/S23", false, gzipped(brainRle),
     {{128, 128, 1}, {129, 128, 2}, {127, 127, 1}, {128, 127, 1}}, "/2/3",
     "Pattern file 'PATH' was made for the rule /2/3; Tessel runs it\n"},
    {"MCell Generations", "B3/S23", false, brainMCell,
     {{127, 128, 1}, {129, 128, 2}, {128, 127, 2}, {129, 127, 1}}, "/2/3",
     "Brain\nPattern file 'PATH' was made for the rule /2/3; Tessel runs it\n"},
    {"MCell Life", "B3/S23", false, "#MCell 4.20\n#GAME Life\n#RULE 23/36\n#L .*$..*$***\n",
     {{127, 127, 1}, {128, 127, 1}, {129, 127, 1}, {129, 128, 1}, {128, 129, 1}}, "B36/S23",
     "Pattern file 'PATH' was made for the rule 23/36; Tessel runs it\n"},
    {"MCell WireWorld", "B3/S23", false,
     "#MCell 4.20\n#GAME Rules table\n#RULE 1,0,0,0,0\n#GOLLY WireWorld\n#L ABCC$...C\n",
     {{126, 128, 1}, {127, 128, 2}, {128, 128, 3}, {129, 128, 3}, {129, 127, 3}}, "WireWorld",
     "Pattern file 'PATH' was made for the rule WireWorld; Tessel runs it\n"},
    // One level 1 leaf in the top-left quarter of a level 2 root at (-2, -1).
    {"multi-state macrocell", "B3/S23", false,
     "[M2] (golly 4.0)\n#R 345/2/4\n1 0 1 2 3\n2 1 0 0 0\n",
     {{127, 128, 1}, {126, 127, 2}, {127, 127, 3}}, "345/2/4",
     "Pattern file 'PATH' was made for the rule 345/2/4; Tessel runs it\n"},
    {"a two-state file keeps a rule of states", "345/2/4", false, "x = 3, y = 1\n3o!\n",
     {{127, 128, 1}, {128, 128, 1}, {129, 128, 1}}, "345/2/4", ""},
    {"a two-state file of Conway's rule after one of states", "345/2/4", false,
     "x = 3, y = 1, rule = B3/S23\n3o!\n", {{127, 128, 1}, {128, 128, 1}, {129, 128, 1}},
     "B3/S23", ""},
    {"-rule of more states keeps every state", "345/2/4", true, brainRle,
     {{128, 128, 1}, {129, 128, 2}, {127, 127, 1}, {128, 127, 1}}, "345/2/4",
     "Pattern file 'PATH' was made for the rule /2/3; Tessel runs 345/2/4, as -rule says\n"},
    {"-rule of two states leaves the dying cell dead", "B3/S23", true, brainRle,
     {{128, 128, 1}, {127, 127, 1}, {128, 127, 1}}, "B3/S23",
     "Pattern file 'PATH' was made for the rule /2/3; Tessel runs B3/S23, as -rule says\n"
     "Pattern file 'PATH': 1 cell of a state B3/S23 doesn't have is left dead\n"},
    {"-rule of three states leaves state 3 dead", "/2/3", true, starWarsRle,
     {{126, 128, 1}, {127, 128, 2}, {130, 128, 1}}, "/2/3",
     "Pattern file 'PATH' was made for the rule 345/2/4; Tessel runs /2/3, as -rule says\n"
     "Pattern file 'PATH': 1 cell of a state /2/3 doesn't have is left dead\n"},
    {"-rule of two states, a WireWorld macrocell", "B3/S23", true,
     "[M2] (golly 4.0)\n#R WireWorld\n1 0 1 2 3\n2 1 0 0 0\n", {{127, 128, 1}}, "B3/S23",
     "Pattern file 'PATH' was made for the rule WireWorld; Tessel runs B3/S23, as -rule says\n"
     "Pattern file 'PATH': 2 cells of states B3/S23 doesn't have are left dead\n"},
    // The files Tessel still refuses, each with its line and no cell.
    {"RLE of a rule table", "B36/S23", false, "x = 3, y = 1, rule = LifeHistory\nABC!\n", {},
     "B36/S23",
     "Pattern file 'PATH' is made for LifeHistory, a rule of more than two states that Tessel "
     "doesn't run\n"},
    {"macrocell of a rule table", "B36/S23", false,
     "[M2] (golly 4.0)\n#R LifeHistory\n1 0 1 2 3\n2 1 0 0 0\n", {}, "B36/S23",
     "Pattern file 'PATH' is made for LifeHistory, a rule of more than two states that Tessel "
     "doesn't run\n"},
    {"MCell of another game", "B36/S23", false,
     "#MCell 4.20\n#GAME Vote for Life\n#RULE 46789\n#L A\n", {}, "B36/S23",
     "Pattern file 'PATH' is an MCell file of the game Vote for Life, which Tessel doesn't "
     "run; of MCell's games it reads Life and Generations, and WireWorld named by #GOLLY\n"},
    {"MCell of too many states", "B36/S23", false,
     "#MCell 4.20\n#GAME Generations\n#RULE 345/2/300\n#L A\n", {}, "B36/S23",
     "Pattern file 'PATH' is an MCell file whose rule \"345/2/300\" has a number of states "
     "outside 2 to 256, the states a Generations rule may have\n"},
    {"two-state RLE with a letter of states", "B36/S23", false, "x = 2, y = 1\nAB!\n", {},
     "B36/S23",
     "Pattern file 'PATH' is written in more than two cell states ('B' on line 2) without a "
     "rule that has them\n"},
    {"MCell broken before its #L lines", "B36/S23", false,
     "#MCell 4.20\n#GAME Life\nbad\n#L *\n", {}, "B36/S23",
     "Pattern file 'PATH' is a broken MCell file, line 3: an unexpected 'b' in an MCell file, "
     "whose lines start with '#'\n"},
    // A fault in the runs keeps the cells before it, as in other formats;
    // so does a state past the rule's.
    {"MCell broken in an #L line", "B36/S23", false, "#MCell 4.20\n#GAME Life\n#L *.*%\n",
     {{127, 128, 1}, {129, 128, 1}}, "B36/S23",
     "Pattern file 'PATH' is broken, line 3: an unexpected '%' in an #L line\n"},
    {"WireWorld RLE with state 5", "B3/S23", false, "x = 2, y = 1, rule = WireWorld\nAE!\n",
     {{128, 128, 1}}, "WireWorld",
     "Pattern file 'PATH' is broken, line 2: state 5 ('E') in a rule of 4 states\n"
     "Pattern file 'PATH' was made for the rule WireWorld; Tessel runs it\n"},
};

TEST_F(StateFiles, LoadWithTheirStatesAndRuleOrGiveTheirLine) {
    for (const LoadCase& c : loadCases) {
        resetProgram();
        state.rule = ruleOf(c.inForce);
        state.ruleFixed = c.fixed;
        const std::string path = writePatternFile(folder, "pattern", c.bytes);
        ::testing::internal::CaptureStdout();
        loadPattern(path, 128, 128);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), withPath(c.told, path)) << c.name;
        EXPECT_EQ(worldStates(), sorted(c.cells)) << c.name;
        EXPECT_EQ(formatStateRule(state.rule), c.after) << c.name;
    }
}

struct GridCase {
    const char* name;
    std::string bytes;
    int width, height;
    EdgeMode edges;
};

// The world a file opens in, as at start-up and Ctrl+O without -size; the
// box of the cells of every state decides the plane's world.
TEST_F(StateFiles, OpenInTheGridTheyNameOrOnThePlane) {
    const std::string head = "#MCell 4.20\n#GAME Generations\n#RULE /2/3\n";
    const GridCase cases[] = {
        {"an MCell board that wraps", head + "#BOARD 80x60\n#WRAP 1\n#L AB\n", 80, 60,
         EdgeMode::wrap},
        {"an MCell board that doesn't", head + "#BOARD 80x60\n#WRAP 0\n#L AB\n", 80, 60,
         EdgeMode::die},
        {"an MCell board without #WRAP", head + "#BOARD 90x70\n#L AB\n", 90, 70, EdgeMode::die},
        {"an MCell file without a board", head + "#L AB\n", 256, 256, EdgeMode::unbounded},
        {"a gzipped MCell board", gzipped(head + "#BOARD 80x60\n#WRAP 1\n#L AB\n"), 80, 60,
         EdgeMode::wrap},
        {"a torus after a rule of states", "x = 2, y = 1, rule = 345/2/4:T64,48\nAB!\n", 64, 48,
         EdgeMode::wrap},
        {"a bounded plane after WireWorld", "x = 2, y = 1, rule = WireWorld:P40,30\nAC!\n", 40,
         30, EdgeMode::die},
        // Dying cells 600 apart: a world that holds both.
        {"dying cells alone", "x = 601, y = 1, rule = /2/3\nB599.B!\n", 903, 256,
         EdgeMode::unbounded},
    };
    for (const GridCase& c : cases) {
        const std::string path = writePatternFile(folder, "grid", c.bytes);
        const PatternCheck check = checkPatternFile(path.c_str());
        EXPECT_EQ(check.refusal, "") << c.name;
        ASSERT_TRUE(check.box) << c.name;
        const PatternWorld world = worldForFile(check, path, 4000, 4000, 16384);
        EXPECT_EQ(world.width, c.width) << c.name;
        EXPECT_EQ(world.height, c.height) << c.name;
        EXPECT_EQ(world.edges, c.edges) << c.name;
    }
    const std::string empty = writePatternFile(folder, "empty", "x = 0, y = 0, rule = /2/3\n!\n");
    EXPECT_EQ(checkPatternFile(empty.c_str()).refusal,
              "Pattern file '" + empty + "' holds no live cell");
}

// Ctrl+O on an MCell torus: the world takes the board's size and edges,
// and the file's cells their states around its centre.
TEST_F(StateFiles, OpeningAnMCellBoardGivesItsTorusAndStates) {
    const std::string path = writePatternFile(
        folder, "brain.mcl",
        "#MCell 4.20\n#GAME Generations\n#RULE /2/3\n#BOARD 80x60\n#WRAP 1\n#L A.B$.BA\n");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(openPattern(path), "");
    ASSERT_TRUE(pumpUntil([] { return state.worldWidth == 80 && !worldAwaitsRestore(); }, 5000));
    pumpEvents(50);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Pattern file '" + path + "' was made for the rule /2/3; Tessel runs it\n");
    EXPECT_EQ(state.worldHeight, 60);
    EXPECT_TRUE(state.wrapEdges);
    EXPECT_FALSE(state.unbounded);
    EXPECT_EQ(formatStateRule(state.rule), "/2/3");
    EXPECT_EQ(worldStates(), sorted({{39, 30, 1}, {41, 30, 2}, {40, 29, 2}, {41, 29, 1}}));
}

struct SaveCase {
    const char* rule;
    bool wrap;
    std::string text;  // the saved file
};

// A world of states saves its states, its rule and its grid, and the file
// brings all three back.
TEST_F(StateFiles, ASavedWorldOfStatesReadsBackWhole) {
    const StateCells cells = {{10, 20, 1}, {11, 20, 2}, {12, 20, 3}, {40, 5, 2}};
    const std::string lines = "#N Tessel world\n#C Generation: 7\n#C World size: 64 x 48\n";
    const SaveCase cases[] = {
        {"345/2/4", true,
         "#CXRLE Pos=-22,3 Gen=7\n" + lines +
             "#C Edge mode: Wrap around\nx = 31, y = 16, rule = 345/2/4:T64,48\nABC15$30.B!\n"},
        {"WireWorld", false,
         "#CXRLE Pos=-22,3 Gen=7\n" + lines +
             "#C Edge mode: Die\nx = 31, y = 16, rule = WireWorld:P64,48\nABC15$30.B!\n"},
    };
    for (const SaveCase& c : cases) {
        resetProgram(64, 48);
        state.rule = ruleOf(c.rule);
        state.wrapEdges = c.wrap;
        state.generation = 8;  // the picture shows generation 7
        setStates(cells);
        const std::string path = folder + "/world.rle";
        std::filesystem::remove(path);
        ::testing::internal::CaptureStdout();
        EXPECT_TRUE(saveWorldAs(path, Replacing::never).file.written) << c.rule;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Saved 4 cells to " + path + "\n");
        EXPECT_EQ(readFile(path), c.text) << c.rule;

        resetProgram(64, 48);
        const PatternCheck check = checkPatternFile(path.c_str());
        const PatternWorld world = worldForFile(check, path, 4000, 4000, 16384);
        EXPECT_EQ(world.width, 64) << c.rule;
        EXPECT_EQ(world.height, 48) << c.rule;
        EXPECT_EQ(world.edges, c.wrap ? EdgeMode::wrap : EdgeMode::die) << c.rule;
        ::testing::internal::CaptureStdout();
        loadPattern(path, 32, 24);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(worldStates(), sorted(cells)) << c.rule;
        EXPECT_EQ(formatStateRule(state.rule), c.rule);
        EXPECT_EQ(state.generation, 7);
    }
}

struct FewerStatesCase {
    const char* from;
    const char* to;
    StateCells after;  // of the cells below
};

// A step of fewer states would take a state it lacks for one of its own:
// such cells die with the change of rule, one step that undo takes back.
TEST_F(StateFiles, ARuleOfFewerStatesMakesTheStatesItLacksDead) {
    const StateCells before = {{3, 4, 1}, {5, 4, 2}, {7, 4, 3}, {9, 4, 4}, {11, 4, 5}, {13, 4, 1}};
    const FewerStatesCase cases[] = {
        {"2/3/6", "B3/S23", {{3, 4, 1}, {13, 4, 1}}},
        {"2/3/6", "WireWorld", {{3, 4, 1}, {5, 4, 2}, {7, 4, 3}, {13, 4, 1}}},
        {"2/3/6", "345/2/4", {{3, 4, 1}, {5, 4, 2}, {7, 4, 3}, {13, 4, 1}}},
        {"2/3/6", "/2/3", {{3, 4, 1}, {5, 4, 2}, {13, 4, 1}}},
        {"2/3/6", "2/3/7", before},
    };
    for (const FewerStatesCase& c : cases) {
        const std::string name = std::string(c.from) + " to " + c.to;
        resetProgram(32, 32);
        state.rule = ruleOf(c.from);
        setStates(before);
        EXPECT_TRUE(chooseRule(c.to)) << name;
        EXPECT_EQ(formatStateRule(state.rule), c.to) << name;
        EXPECT_EQ(worldStates(), sorted(c.after)) << name;
        ::testing::internal::CaptureStdout();
        const bool undone = undoStep();
        const std::string told = ::testing::internal::GetCapturedStdout();
        const bool killed = c.after != before;
        EXPECT_EQ(undone, killed) << name;
        // The cells come back in their states, and with them the rule they need.
        EXPECT_EQ(told, killed ? "The rule is " + std::string(c.from) +
                                     " again, with the cells brought back\n"
                               : "Nothing to undo\n")
            << name;
        EXPECT_EQ(worldStates(), sorted(before)) << name;
        EXPECT_EQ(formatStateRule(state.rule), killed ? c.from : c.to) << name;
        if (!killed)
            continue;
        // Redo takes them away again, and the rule with them.
        ::testing::internal::CaptureStdout();
        EXPECT_TRUE(redoStep()) << name;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  "The rule is " + std::string(c.to) + " again, with the cells brought back\n")
            << name;
        EXPECT_EQ(worldStates(), sorted(c.after)) << name;
        EXPECT_EQ(formatStateRule(state.rule), c.to) << name;
    }
}

// Undo or redo of a step under a rule of more states, after a change to a
// rule of fewer that found no cell to kill, brings back cells in states
// the rule in force lacks: it brings back their rule with them, which a
// step of two states would otherwise take for live cells that the view
// doesn't show.
TEST_F(StateFiles, UndoAndRedoOfCellsInStatesTheRuleLacksBringTheirRuleBack) {
    const StateCells drawn = {{3, 4, 3}, {5, 4, 2}, {7, 4, 1}};
    const auto draw = [&] {
        changeBoxes({{0, 0, 16, 16}}, [&] {
            for (const auto& [x, y, cellState] : drawn)
                setCell(x, y, cellState);
        });
    };
    struct Case {
        const char* name;
        bool forward;  // redo of the drawing, else undo of a clear
    };
    for (const Case& c : {Case{"undo of a clear", false}, Case{"redo of a drawing", true}}) {
        resetProgram(32, 32);
        state.rule = ruleOf("345/2/4");
        draw();
        if (c.forward)
            EXPECT_TRUE(undoStep()) << c.name;
        else
            clearCells();
        EXPECT_EQ(worldStates(), StateCells()) << c.name;
        EXPECT_TRUE(chooseRule("B3/S23")) << c.name;
        ::testing::internal::CaptureStdout();
        EXPECT_TRUE(c.forward ? redoStep() : undoStep()) << c.name;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  "The rule is 345/2/4 again, with the cells brought back\n")
            << c.name;
        EXPECT_EQ(formatStateRule(state.rule), "345/2/4") << c.name;
        EXPECT_EQ(worldStates(), sorted(drawn)) << c.name;
    }
}

}  // namespace
