// The overlay's view figures that need no window: the zoom as it names it,
// and the cell under the pointer as pattern files count it, against the
// position a save writes for that cell.
#include "patterns/writer.h"
#include "view/view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(ViewFigures, ZoomsAsTheOverlayNamesThem) {
    struct Case {
        float zoom;
        const char* text;
    };
    // From 1 up the zoom shows at most two decimals, without trailing zeros. Between 0 and 1 it is
    // 1 over the reciprocal: 0.3 gives 1 / 0.3 = 3.33, so "1/3.33". Zero has no reciprocal and
    // stays "0"; 0.99999 rounds to "1", not "1/1".
    const Case cases[] = {
        {1.0f, "1"},          {2.0f, "2"},          {17.0f, "17"},
        {2.5f, "2.5"},        {1.3333333f, "1.33"}, {0.5f, "1/2"},
        {0.25f, "1/4"},       {1.0f / 256, "1/256"}, {0.4f, "1/2.5"},
        {0.3f, "1/3.33"},     {0.0f, "0"},          {-2.0f, "-2"},
        {-0.25f, "-1/4"},     {1.999f, "2"},        {0.99999f, "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatZoom(c.zoom), c.text) << "zoom " << c.zoom;
}

// The Pos= of a save that holds only `cell`.
std::string savedPosition(Cell cell, int width, int height) {
    std::vector<unsigned char> cells(std::size_t(width) * std::size_t(height), 0);
    // Cells are stored row by row: in a 5 x 7 world, cell (2, 3) is at 3 * 5 + 2 = 17.
    cells[std::size_t(cell.y) * std::size_t(width) + std::size_t(cell.x)] = 1;
    WorldRecord world;
    world.cells = cells.data();
    world.width = width;
    world.height = height;
    const std::string text = encodeRle(world);
    return text.substr(0, text.find('\n'));
}

TEST(ViewFigures, TheCellUnderThePointerIsWhereASaveWritesIt) {
    struct World {
        int width, height;
    };
    const World worlds[] = {{256, 256}, {5, 7}, {1, 1}, {128, 33}, {2, 2}};
    for (const World& world : worlds) {
        const int w = world.width, h = world.height;
        // The corners and the middle. The last two differ for an even height, rows 128 and 127 of
        // 256, and coincide for an odd one, row 3 of 7.
        const Cell cells[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2},
                              {w / 2, (h - 1) / 2}};
        for (const Cell& cell : cells) {
            SCOPED_TRACE("cell " + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
                         " of " + std::to_string(w) + " x " + std::to_string(h));
            const std::optional<Cell> file = fileCellOf(cell, w, h);
            ASSERT_TRUE(file.has_value());
            EXPECT_EQ(savedPosition(cell, w, h),
                      "#CXRLE Pos=" + std::to_string(file->x) + "," + std::to_string(file->y));
        }
    }
    // The loop compares two results with each other, so a shift common to both would pass; these
    // pin the origin. Here x loses 128 and y is turned over: 127 - 255 = -128.
    EXPECT_EQ(fileCellOf({128, 127}, 256, 256), (Cell{0, 0}));
    EXPECT_EQ(fileCellOf({0, 255}, 256, 256), (Cell{-128, -128}));
}

TEST(ViewFigures, NoCellOutsideTheWorld) {
    // The last four each have one coordinate just out of range; 256 is the first index past the
    // last cell, 255.
    const Cell outside[] = {noCell, {-1, 0}, {0, -1}, {256, 10}, {10, 256}};
    for (const Cell& cell : outside)
        EXPECT_FALSE(fileCellOf(cell, 256, 256).has_value()) << cell.x << ", " << cell.y;
}

}  // namespace
