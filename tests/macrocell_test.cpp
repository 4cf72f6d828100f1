// The macrocell reader without a window: each tree places the cells of the
// RLE or Life 1.06 file that holds the same pattern, and a file it can't
// show gives one line, however large the pattern its few lines describe.
#include "patterns/pattern.h"
#include "tests/fixtures/patternfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<int, int>>;

void collectCell(void* context, int x, int y) {
    static_cast<Cells*>(context)->push_back({x, y});
}

struct World {
    int ox = 32, oy = 32, width = 64, height = 64;
};

struct Reading {
    Cells cells;  // sorted
    PatternResult result;
};

Reading read(const std::string& bytes, World world = {}) {
    Reading reading;
    reading.result = readPatternBytes(bytes, world.ox, world.oy, world.width, world.height,
                                      collectCell, &reading.cells);
    std::sort(reading.cells.begin(), reading.cells.end());
    return reading;
}

// `cells` as a Life 1.06 file: file coordinates, placed as macrocell's are.
std::string life106(const std::vector<std::pair<long long, long long>>& cells) {
    std::string text = "#Life 1.06\n";
    for (auto [x, y] : cells)
        text += std::to_string(x) + " " + std::to_string(y) + "\n";
    return text;
}

const std::string gliderLeaf = "......*$.......*$.....***$\n";

// Nodes of levels 4 to `level` over the leaf "*": each holds four of the
// one below, so the pattern has a live cell every 8 cells both ways.
std::string fullTree(int level) {
    std::string text = "[M2] (golly 4.0)\n*\n";
    for (int k = 4, below = 1; k <= level; ++k, ++below)
        text += std::to_string(k) + " " + std::to_string(below) + " " + std::to_string(below) +
                " " + std::to_string(below) + " " + std::to_string(below) + "\n";
    return text;
}

struct EqualCase {
    const char* name;
    std::string macrocell;
    std::string same;  // a file of another format with the same cells
    World world = {};
};

TEST(MacrocellReader, PlacesTheCellsOfTheFileWithTheSamePattern) {
    // Root level 4: x from -8 to 7, y from -7 to 8; its north-east leaf
    // has its top-left cell at (0, -7).
    const std::string example = "[M2] (golly 4.0)\n#R B3/S23\n" + gliderLeaf + "4 0 1 0 0\n";
    // A block across the middle of a level 4 root, one cell in each leaf.
    const std::string block = "[M2]\n$$$$$$$.......*$\n$$$$$$$*$\n.......*$\n*$\n4 1 2 3 4\n";
    // The glider leaf four times in a level 4 node, that node twice in a
    // level 5 root: north-west at (-16, -15) and south-east at (0, 1).
    std::vector<std::pair<long long, long long>> shared;
    for (auto [nodeX, nodeY] : {std::pair{-16, -15}, std::pair{0, 1}})
        for (int leaf = 0; leaf < 4; ++leaf)
            for (auto [x, y] : {std::pair{6, 0}, {7, 1}, {5, 2}, {6, 2}, {7, 2}})
                shared.push_back({nodeX + leaf % 2 * 8 + x, nodeY + leaf / 2 * 8 + y});
    const std::string sharedTree = "[M2]\n" + gliderLeaf + "4 1 1 1 1\n5 2 0 0 2\n";
    // A level 3 root: one leaf, x from -4 to 3, y from -3 to 4.
    const std::string leafRoot = "[M2] (golly 4.0)\n#R B3/S23\n$$$$$.*$..*$***$\n";
    const EqualCase cases[] = {
        {"the glider of Pos=5,-7", example, "#CXRLE Pos=5,-7\nx = 3, y = 3\nbo$2bo$3o!\n"},
        {"the same in a world of odd height", example,
         "#CXRLE Pos=5,-7\nx = 3, y = 3\nbo$2bo$3o!\n", {31, 31, 63, 63}},
        {"a block across the middle", block, "#CXRLE Pos=-1,0\nx = 2, y = 2\n2o$2o!\n"},
        {"shared nodes", sharedTree, life106(shared)},
        {"shared nodes cut by a small world", sharedTree, life106(shared), {5, 6, 12, 10}},
        {"a leaf as the root", leafRoot, "#CXRLE Pos=-4,2\nx = 3, y = 3\nbo$2bo$3o!\n"},
        {"CRLF line ends and blank lines", "[M2]\r\n\r\n" + gliderLeaf + "\r\n4 0 1 0 0\r\n",
         "#CXRLE Pos=5,-7\nx = 3, y = 3\nbo$2bo$3o!\n"},
        {"empty", "[M2] (golly 4.0)\n#R B3/S23\n", "x = 0, y = 0\n!\n"},
    };
    for (const EqualCase& c : cases) {
        const Reading macrocell = read(c.macrocell, c.world);
        const Reading same = read(c.same, c.world);
        EXPECT_EQ(macrocell.result.format, PatternFormat::macrocell) << c.name;
        EXPECT_EQ(macrocell.result.problem, "") << c.name;
        EXPECT_EQ(macrocell.cells, same.cells) << c.name;
        EXPECT_EQ(macrocell.result.cellsSet, same.result.cellsSet) << c.name;
        EXPECT_EQ(macrocell.result.cellsDropped, same.result.cellsDropped) << c.name;
        const std::optional<PatternBox> box = measurePatternBytes(c.macrocell);
        const std::optional<PatternBox> sameBox = measurePatternBytes(c.same);
        ASSERT_EQ(bool(box), bool(sameBox)) << c.name;
        if (box) {
            EXPECT_EQ(box->left, sameBox->left) << c.name;
            EXPECT_EQ(box->bottom, sameBox->bottom) << c.name;
            EXPECT_EQ(box->right, sameBox->right) << c.name;
            EXPECT_EQ(box->top, sameBox->top) << c.name;
        }
    }
    // File cells (6, -7), (7, -6), (5, -5), (6, -5), (7, -5): world cell
    // (32 + x, 31 - y), row 0 of positions being the one below the centre.
    EXPECT_EQ(read(example).cells, (Cells{{37, 36}, {38, 36}, {38, 38}, {39, 36}, {39, 37}}));
}

// 2048 x 2048 cells in a tree of 12 lines: only the 64 x 64 world's part of
// it is expanded, the rest counted from the nodes.
TEST(MacrocellReader, ExpandsOnlyWhatTheWorldHolds) {
    const Reading reading = read(fullTree(14));
    EXPECT_EQ(reading.cells.size(), 64u);
    EXPECT_EQ(reading.result.cellsSet, 64);
    EXPECT_EQ(reading.result.cellsDropped, 2048LL * 2048 - 64);
    for (auto [x, y] : reading.cells) {
        // File cells at multiples of 8 from (-8192, -8191).
        EXPECT_EQ((x - 32) % 8, 0) << x;
        EXPECT_EQ((31 - y + 8191) % 8, 0) << y;
    }
    const std::optional<PatternBox> box = measurePatternBytes(fullTree(14));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->left, -8192);
    EXPECT_EQ(box->right, 8192 - 8);
    EXPECT_EQ(box->top, 8191);
    EXPECT_EQ(box->bottom, 8191 - 16384 + 8);
}

TEST(MacrocellReader, GivesNameDescriptionsRuleAndGeneration) {
    const Reading reading = read("[M2] (golly 4.0)\n#C made by hand\n#N Glider\n#R B36/S23\n"
                                 "#G 1234\n" + gliderLeaf + "4 0 1 0 0\n");
    EXPECT_EQ(reading.result.name, "Glider");
    EXPECT_EQ(reading.result.descriptions, (std::vector<std::string>{"Glider\n", "made by hand\n"}));
    EXPECT_EQ(reading.result.rule, "B36/S23");
    EXPECT_EQ(reading.result.generation, 1234);
    EXPECT_TRUE(reading.result.positioned);
    EXPECT_EQ(reading.cells.size(), 5u);
}

struct Fault {
    const char* name;
    std::string bytes;
    std::string out;  // with PATH for the file's path
};

class MacrocellFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder = makeTempFolder();
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string folder;
};

// Each file gives its one line and no cell, and measures as no box.
TEST_F(MacrocellFile, ThatCantBeShownGivesOneLineAndNoCells) {
    const std::string states = " without a rule that has them\n";
    const std::string broken = "Pattern file 'PATH' is broken, ";
    // The leaf "*" at level 62: a live cell every 8 cells of 2^62.
    const std::string deep = std::to_string((1LL << 62) - 7);
    const Fault faults[] = {
        {"a deep shared tree", fullTree(62),
         "Pattern file 'PATH' is a macrocell pattern of " + deep + " x " + deep +
             " cells, larger than the largest world, 16384 x 16384\n"},
        {"just too wide", fullTree(15),
         "Pattern file 'PATH' is a macrocell pattern of 32761 x 32761 cells, larger than the "
         "largest world, 16384 x 16384\n"},
        {"a leaf far from the centre",
         [] {
             // Only the south-east corner's leaf, 2^61 - 8 cells out.
             std::string text = "[M2]\n*\n";
             for (int k = 4; k <= 62; ++k)
                 text += std::to_string(k) + " 0 0 0 " + std::to_string(k - 3) + "\n";
             return text;
         }(),
         "Pattern file 'PATH' is a macrocell pattern whose live cells lie more than "
         "1099511627776 cells from the centre\n"},
        {"nodes of cell states", "[M2] (golly 4.0)\n1 0 1 0 1\n1 1 1 0 0\n2 1 2 0 0\n",
         "Pattern file 'PATH' is written in more than two cell states (the level 1 node on "
         "line 2)" + states},
        {"a rule of more states", "[M2] (golly 4.0)\n#R WireWorld\n1 0 1 2 3\n2 1 0 0 0\n",
         "Pattern file 'PATH' is made for WireWorld, a rule of more than two states\n"},
        {"a child not yet given", "[M2]\n*\n4 1 2 0 0\n",
         broken + "line 3: a node whose child 2 isn't an earlier node\n"},
        {"a child of the wrong level", "[M2]\n*\n4 1 0 0 0\n5 1 0 0 0\n",
         broken + "line 4: a node of level 5 whose child 1 is of level 3\n"},
        {"a level past 62", "[M2]\n63 0 0 0 0\n",
         broken + "line 2: a node of level 63; levels go from 4 to 62\n"},
        {"three children", "[M2]\n*\n4 1 1 1\n",
         broken + "line 3: a node line that isn't 'level nw ne sw se'\n"},
        {"a leaf of nine columns", "[M2]\n.........*$\n",
         broken + "line 2: a leaf larger than 8 x 8 cells\n"},
        {"a leaf of nine rows", "[M2]\n$$$$$$$$*$\n",
         broken + "line 2: a leaf larger than 8 x 8 cells\n"},
        {"a stray letter", "[M2]\n" + gliderLeaf + "4 0 1 0 0\nx\n",
         broken + "line 4: an unexpected 'x' in a node line\n"},
    };
    for (const Fault& c : faults) {
        const std::string path = writePatternFile(folder, "pattern.mc", c.bytes);
        Cells cells;
        ::testing::internal::CaptureStdout();
        readPatternFile(path.c_str(), 32, 32, 64, 64, collectCell, &cells);
        std::string out = ::testing::internal::GetCapturedStdout();
        for (std::size_t at; (at = out.find(path)) != std::string::npos;)
            out.replace(at, path.size(), "PATH");
        EXPECT_EQ(out, c.out) << c.name;
        EXPECT_TRUE(cells.empty()) << c.name;
        EXPECT_FALSE(measurePatternFile(path.c_str())) << c.name;
    }
}

}  // namespace
