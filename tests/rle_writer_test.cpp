// The RLE writer's text: the "#" lines, the position relative to the world
// centre, the header and the runs, exactly.
#include "patterns/writer.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Spot = std::pair<int, int>;  // a live cell (x, y), y upward

// A width x height world with the listed cells alive.
struct World {
    int width, height;
    std::vector<unsigned char> cells;

    World(int w, int h, const std::vector<Spot>& live)
        : width(w), height(h), cells(std::size_t(w) * h) {
        for (auto [x, y] : live)
            cells[std::size_t(y) * w + x] = 1;
    }

    WorldRecord record(bool wrapEdges = false) const {
        WorldRecord world;
        world.cells = cells.data();
        world.width = width;
        world.height = height;
        world.wrapEdges = wrapEdges;
        world.name = "Tessel world";
        return world;
    }
};

// The text from the "#CXRLE" line on: position, header and body.
// The first line, the position, then the header and the body.
std::string positionAndBody(const std::string& text) {
    const std::size_t header = text.find("\nx = ");
    return header == std::string::npos ? text
                                       : text.substr(0, text.find('\n') + 1) + text.substr(header + 1);
}

std::vector<Spot> row(int y, std::vector<int> xs) {
    std::vector<Spot> spots;
    for (int x : xs)
        spots.push_back({x, y});
    return spots;
}

std::vector<Spot> operator+(std::vector<Spot> a, const std::vector<Spot>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// x = 0, 2, 4, ... up to `last`: live cells with one dead cell between.
std::vector<int> everyOther(int last) {
    std::vector<int> xs;
    for (int x = 0; x <= last; x += 2)
        xs.push_back(x);
    return xs;
}

// everyOther(last), then every cell from `first` to `end`.
std::vector<int> everyOtherThenSpan(int last, int first, int end) {
    std::vector<int> xs = everyOther(last);
    for (int x = first; x <= end; ++x)
        xs.push_back(x);
    return xs;
}

std::string repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

TEST(RleWriter, WritesAGliderExactly) {
    // The glider heading down and to the right, as files show it: its top
    // row is world row 130, one cell right of the centre column 128.
    const World glider(256, 256, row(130, {128}) + row(129, {129}) + row(128, {127, 128, 129}));
    WorldRecord world = glider.record();
    world.generation = 41;
    // The position comes first: some programs honour it only there. Rows
    // count from row 127, the one below the centre: -128 to 127 from the top.
    EXPECT_EQ(encodeRle(world),
              "#CXRLE Pos=-1,-3 Gen=41\n"
              "#N Tessel world\n"
              "#C Generation: 41\n"
              "#C World size: 256 x 256\n"
              "#C Edge mode: Die\n"
              "x = 3, y = 3, rule = B3/S23:P256,256\n"
              "bo$2bo$3o!\n");
    world.wrapEdges = true;
    EXPECT_EQ(encodeRle(world),
              "#CXRLE Pos=-1,-3 Gen=41\n"
              "#N Tessel world\n"
              "#C Generation: 41\n"
              "#C World size: 256 x 256\n"
              "#C Edge mode: Wrap around\n"
              "x = 3, y = 3, rule = B3/S23:T256,256\n"
              "bo$2bo$3o!\n");
}

struct Layout {
    const char* name;
    World world;
    bool wrapEdges;
    std::string text;  // the "#CXRLE" line, then from the header on
};

// A world of even height spans rows -height / 2 to height / 2 - 1 from the
// top, one of odd height -(height - 1) / 2 to (height - 1) / 2; columns
// alike from -width / 2.
const Layout layouts[] = {
    {"the cell at the centre lies above row 0", World(8, 8, {{4, 4}}), false,
     "#CXRLE Pos=0,-1\nx = 1, y = 1, rule = B3/S23:P8,8\no!\n"},
    {"row 0 of an even height", World(8, 8, {{4, 3}}), false,
     "#CXRLE Pos=0,0\nx = 1, y = 1, rule = B3/S23:P8,8\no!\n"},
    {"top-left corner of an even-sized world", World(4, 4, {{0, 3}}), false,
     "#CXRLE Pos=-2,-2\nx = 1, y = 1, rule = B3/S23:P4,4\no!\n"},
    {"bottom-right corner of an even-sized world", World(4, 4, {{3, 0}}), false,
     "#CXRLE Pos=1,1\nx = 1, y = 1, rule = B3/S23:P4,4\no!\n"},
    {"top-left corner of an odd-sized world", World(5, 5, {{0, 4}}), false,
     "#CXRLE Pos=-2,-2\nx = 1, y = 1, rule = B3/S23:P5,5\no!\n"},
    {"bottom-right corner of an odd-sized world", World(5, 5, {{4, 0}}), false,
     "#CXRLE Pos=2,2\nx = 1, y = 1, rule = B3/S23:P5,5\no!\n"},
    {"no live cells", World(8, 8, {}), false,
     "#CXRLE Pos=0,0\nx = 0, y = 0, rule = B3/S23:P8,8\n!\n"},
    {"no live cells on a torus", World(8, 6, {}), true,
     "#CXRLE Pos=0,0\nx = 0, y = 0, rule = B3/S23:T8,6\n!\n"},
    {"runs of a kind merge", World(8, 8, row(5, {1, 2, 3, 6})), false,
     "#CXRLE Pos=-3,-2\nx = 6, y = 1, rule = B3/S23:P8,8\n3o2bo!\n"},
    {"empty rows merge into one row end", World(8, 8, {{2, 6}, {2, 3}}), false,
     "#CXRLE Pos=-2,-3\nx = 1, y = 4, rule = B3/S23:P8,8\no3$o!\n"},
    {"trailing dead cells of a row are left out", World(8, 8, row(6, {1, 5}) + row(5, {1})),
     false, "#CXRLE Pos=-3,-3\nx = 5, y = 2, rule = B3/S23:P8,8\no3bo$o!\n"},
    {"dead cells before the first live one are written", World(8, 8, {{3, 6}, {1, 5}}), false,
     "#CXRLE Pos=-3,-3\nx = 3, y = 2, rule = B3/S23:P8,8\n2bo$o!\n"},
    {"corners of an odd-sized world", World(5, 3, {{0, 0}, {4, 2}}), false,
     "#CXRLE Pos=-2,-1\nx = 5, y = 3, rule = B3/S23:P5,3\n4bo2$o!\n"},
    {"a torus names its size", World(5, 3, {{0, 0}}), true,
     "#CXRLE Pos=-2,1\nx = 1, y = 1, rule = B3/S23:T5,3\no!\n"},
    // 35 live cells with 34 gaps and the "!" fill one line exactly.
    {"a line of exactly 70 characters", World(80, 2, row(1, everyOther(68))), false,
     "#CXRLE Pos=-40,-1\nx = 69, y = 1, rule = B3/S23:P80,2\n" + repeated("ob", 34) + "o!\n"},
    {"the 71st character starts a new line", World(80, 2, row(1, everyOther(70))), false,
     "#CXRLE Pos=-40,-1\nx = 71, y = 1, rule = B3/S23:P80,2\n" + repeated("ob", 35) + "\no!\n"},
    // 68 characters, then "12o" would pass the limit: it goes whole onto
    // the next line.
    {"a run is never split", World(80, 2, row(1, everyOtherThenSpan(66, 68, 79))), false,
     "#CXRLE Pos=-40,-1\nx = 80, y = 1, rule = B3/S23:P80,2\n" + repeated("ob", 33) + "ob" +
         "\n12o!\n"},
};

TEST(RleWriter, LaysOutPositionHeaderAndRuns) {
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        EXPECT_EQ(positionAndBody(encodeRle(layout.world.record(layout.wrapEdges))), layout.text);
    }
}

TEST(RleWriter, NamesGenerationAndWorldInTheHashLines) {
    const World world(3, 2, {{1, 1}});
    WorldRecord record = world.record(true);
    record.name = "glider\n#N\tfake\x7f\xc2\x9b\x9b\xc3\xa9";
    record.generation = -1;
    const std::string text = encodeRle(record);
    EXPECT_EQ(text.substr(text.find('\n') + 1, text.find("\nx = ") - text.find('\n')),
              "#N glider?#N?fake???\xc3\xa9\n"
              "#C Generation: -1\n"
              "#C World size: 3 x 2\n"
              "#C Edge mode: Wrap around\n");
    record.generation = 1LL << 40;
    EXPECT_NE(encodeRle(record).find("#C Generation: 1099511627776\n"), std::string::npos);
}

// Random soups of several densities: every body line fits in 70
// characters and ends on a whole run.
TEST(RleWriter, BodyLinesFitAndEndOnAWholeRun) {
    std::mt19937 random(1105);
    for (int density : {2, 10, 50, 90}) {
        World world(97, 31, {});
        for (unsigned char& cell : world.cells)
            cell = int(random() % 100) < density;
        const std::string text = encodeRle(world.record());
        std::istringstream lines(text.substr(text.find("\nx = ") + 1));
        std::string line;
        std::getline(lines, line);  // the header
        int bodyLines = 0;
        while (std::getline(lines, line)) {
            SCOPED_TRACE("density " + std::to_string(density) + ": " + line);
            ++bodyLines;
            EXPECT_LE(line.size(), 70u);
            ASSERT_FALSE(line.empty());
            EXPECT_NE(std::string("bo$!").find(line.back()), std::string::npos);
        }
        EXPECT_GT(bodyLines, 1);
    }
}

}  // namespace
