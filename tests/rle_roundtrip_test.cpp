// The RLE writer against the RLE reader: whatever world is saved reads back
// as exactly the same cells at the same places.
#include "patterns/pattern.h"
#include "patterns/rules.h"
#include "patterns/writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Cells = std::vector<unsigned char>;

struct ReadBack {
    int width;
    Cells cells;
};

void setReadCell(void* context, int x, int y) {
    ReadBack& world = *static_cast<ReadBack*>(context);
    world.cells[std::size_t(y) * world.width + x] = 1;
}

struct Shape {
    const char* name;
    int width, height;
    int density;  // percent of live cells
};

// Odd and even sides (the centre is an integer half), thin worlds, the
// empty and the full one.
const Shape shapes[] = {
    {"sparse 64 x 48", 64, 48, 3},  {"half full 33 x 17", 33, 17, 50},
    {"dense 7 x 100", 7, 100, 85},  {"one row", 150, 1, 40},
    {"one column", 1, 9, 60},       {"empty", 16, 16, 0},
    {"full", 12, 5, 100},
};

// Soups only, plus cells in the corners half of the time, so that a
// pattern touching every edge is read back at the very edges.
Cells randomWorld(const Shape& shape, std::mt19937& random, bool corners) {
    Cells cells(std::size_t(shape.width) * shape.height);
    for (unsigned char& cell : cells)
        cell = int(random() % 100) < shape.density;
    if (corners) {
        cells.front() = 1;
        cells.back() = 1;
    }
    return cells;
}

TEST(RleRoundTrip, RandomWorldsReadBackEqualWithAndWithoutWrap) {
    std::mt19937 random(2024);
    for (const Shape& shape : shapes) {
        for (bool wrap : {false, true}) {
            for (int trial = 0; trial < 6; ++trial) {
                SCOPED_TRACE(std::string(shape.name) + (wrap ? ", wrapped" : ", dead edges") +
                             ", trial " + std::to_string(trial));
                const Cells saved = randomWorld(shape, random, shape.density > 0 && trial % 2);
                WorldRecord world;
                world.cells = saved.data();
                world.width = shape.width;
                world.height = shape.height;
                world.generation = trial;
                world.wrapEdges = wrap;
                world.name = "round trip";
                const std::string text = encodeRle(world);

                ReadBack read{shape.width, Cells(saved.size())};
                const PatternResult result =
                    readPatternBytes(text, shape.width / 2, shape.height / 2, shape.width,
                                     shape.height, setReadCell, &read);
                EXPECT_EQ(result.format, PatternFormat::rle);
                EXPECT_EQ(result.problem, "");
                EXPECT_NE(classifyRule(result.rule), RuleKind::otherTwoStates);
                EXPECT_FALSE(result.refused);
                EXPECT_EQ(result.cellsDropped, 0);
                EXPECT_EQ(result.name, "round trip");
                // Generation 0 is written as other programs write it: not at all.
                EXPECT_EQ(result.generation,
                          trial > 0 ? std::optional<long long>(trial) : std::nullopt);
                ASSERT_EQ(read.cells, saved) << text;
            }
        }
    }
}

}  // namespace
