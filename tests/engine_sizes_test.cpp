// The step, the restore and the population count at large worlds that are
// not square. There one quad over the whole world, shifted past the world's
// lower-left corner, showed a neighbouring texel on a few hundred pixels
// along a diagonal, so that cells there counted the wrong neighbours. The
// window is as large as the world, on a screen that holds it
// (tests/CMakeLists.txt).
#include "engine/population.h"
#include "engine/region.h"
#include "engine/world.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct SizeCase {
    int width;
    int height;
    bool wrap;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.width << " x " << c.height << (c.wrap ? " wrap" : " die");
}

std::string caseName(const ::testing::TestParamInfo<SizeCase>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
           (info.param.wrap ? "Wrap" : "Die");
}

// Sizes that went wrong: a landscape one, the size of a shared pattern
// that was wrong from its first generation, and that one upright; and that
// one on a torus, where the quads fold the texture over the edges.
std::vector<SizeCase> sizeCases() {
    return {{3072, 2048, false}, {3584, 2512, false}, {2512, 3584, false}, {3584, 2512, true}};
}

std::int64_t liveCount(const Cells& cells) {
    std::int64_t count = 0;
    for (unsigned char cell : cells)
        count += cell;
    return count;
}

// A band of 2 x 2 blocks, each a still life, along each diagonal of the
// world: blocks on every fourth row and column within six cells of the
// line, so that two dead cells lie between neighbouring blocks, also
// across the edges of a torus.
Cells diagonalBlocks(int w, int h) {
    Cells cells(size_t(w) * h);
    for (int x = 0; x + 4 <= w; x += 4) {
        const long rising = long(x) * h / w;
        for (long line : {rising, long(h) - 1 - rising})
            for (int y = 0; y + 4 <= h; y += 4) {
                if (y < line - 6 || y > line + 6)
                    continue;
                for (int i = 0; i < 4; ++i)
                    cells[size_t(y + i / 2) * w + x + i % 2] = 1;
            }
    }
    return cells;
}

std::string firstDifferences(const Cells& got, const Cells& expected, int w) {
    std::string text;
    int shown = 0;
    for (size_t i = 0; i < got.size() && shown < 8; ++i)
        if (got[i] != expected[i]) {
            text += " (" + std::to_string(i % w) + ", " + std::to_string(i / w) + ")" +
                    (got[i] ? "+" : "-");
            ++shown;
        }
    return text;
}

int activeTileCount() {
    int columns = 0;
    int rows = 0;
    int count = 0;
    for (bool active : activeTiles(&columns, &rows))
        count += active;
    return count;
}

class LargeWorld : public GlTest, public ::testing::WithParamInterface<SizeCase> {
protected:
    void SetUp() override {
        // Worlds this large keep llvmpipe to a few threads: other tests run
        // beside these. Read when the window's context is made.
        setenv("LP_NUM_THREADS", "4", 0);
        openTestWindow();
        const SizeCase& c = GetParam();
        resetProgram(c.width, c.height, c.width, c.height);
        state.wrapEdges = c.wrap;
    }
    void TearDown() override {
        allowPartialSteps(true);
        GlTest::TearDown();
    }
};

// Two steps over the whole world, then two over the active region's boxes
// along the diagonals; the snapshot and its count follow.
TEST_P(LargeWorld, DiagonalBlocksStayStill) {
    const SizeCase& c = GetParam();
    const Cells blocks = diagonalBlocks(c.width, c.height);
    writeWorld(blocks);
    for (int g = 1; g <= 4; ++g) {
        const bool wholeWorld = g <= 2;
        allowPartialSteps(!wholeWorld);
        stepGeneration();
        const Cells world = readWorld();
        ASSERT_TRUE(world == blocks) << "generation " << g << (wholeWorld ? ", whole world:" : ", region:")
                                     << firstDifferences(world, blocks, c.width);
        EXPECT_EQ(countLiveCells(), liveCount(blocks)) << "generation " << g;
    }
    int columns = 0;
    int rows = 0;
    activeTiles(&columns, &rows);
    EXPECT_LT(activeTileCount(), columns * rows / 2);
}

// Each generation against the reference; the count is the snapshot's, the
// generation before; the restore brings that generation back.
TEST_P(LargeWorld, SoupMatchesReference) {
    const SizeCase& c = GetParam();
    Cells expected = randomCells(c.width, c.height, 3, 31);
    writeWorld(expected);
    Cells before;
    for (int g = 1; g <= 3; ++g) {
        stepGeneration();
        before = expected;
        expected = stepReference(expected, c.width, c.height, c.wrap);
        const Cells world = readWorld();
        ASSERT_TRUE(world == expected)
            << "generation " << g << ":" << firstDifferences(world, expected, c.width);
        EXPECT_EQ(countLiveCells(), liveCount(before)) << "generation " << g;
    }
    restoreWorld();
    const Cells restored = readWorld();
    EXPECT_TRUE(restored == before) << "restored:" << firstDifferences(restored, before, c.width);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeWorld, ::testing::ValuesIn(sizeCases()), caseName);

}  // namespace
