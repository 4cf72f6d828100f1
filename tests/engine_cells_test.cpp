// Cell operations on the world region of the back buffer.
#include "engine/cellbox.h"
#include "engine/home.h"
#include "engine/world.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"

#include <array>
#include <cstdlib>

namespace {

using WorldCells = GlTest;

// The sum equals the number of live cells only because a live cell is stored as 1, not as 255.
int liveCount(const Cells& cells) {
    int count = 0;
    for (unsigned char cell : cells)
        count += cell;
    return count;
}

TEST_F(WorldCells, SetCellWritesAndReadCellReads) {
    setCell(3, 4, true);
    EXPECT_TRUE(readCell(3, 4));
    // The whole world is compared too, since a write that also hit other cells would pass the
    // single readCell above.
    EXPECT_EQ(liveCells(readWorld(), state.worldWidth), (std::vector<Cell>{{3, 4}}));
    setCell(3, 4, false);
    EXPECT_FALSE(readCell(3, 4));
}

// The whole pixel a cell write leaves, colour and alpha, in the back buffer.
std::array<GLubyte, 4> worldPixel(int x, int y) {
    std::array<GLubyte, 4> pixel{};
    // readCell answers only live or dead, so the four bytes are read with GL directly. Such raw
    // access belongs between enterWorld and leaveWorld, and reading needs the drawAndRead mode.
    enterWorld(WorldAccess::drawAndRead);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    leaveWorld();
    return pixel;
}

// Every way of writing cells writes live cells as (1, 1, 1, 1) and dead
// ones as (0, 0, 0, 0), colour and alpha.
TEST_F(WorldCells, CellWritesLeaveTheLiveAndDeadColours) {
    const struct {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so each one names cell
        // (5, 6) itself and must agree with the worldPixel calls below.
        void (*write)(int cellState);
    } writes[] = {
        {"setCell", [](int cellState) { setCell(5, 6, cellState); }},
        {"drawStroke", [](int cellState) { drawStroke(5, 6, 5, 6, cellState); }},
        {"setCellsInState", [](int cellState) { setCellsInState({{5, 6}}, cellState); }},
    };
    const std::array<GLubyte, 4> live = {255, 255, 255, 255}, dead = {0, 0, 0, 0};
    for (const auto& w : writes) {
        // Live comes first: on a cell that was already dead, the check for the dead colour would
        // pass even if the write did nothing.
        w.write(aliveState);
        EXPECT_EQ(worldPixel(5, 6), live) << w.name;
        w.write(deadState);
        EXPECT_EQ(worldPixel(5, 6), dead) << w.name;
    }
}

TEST_F(WorldCells, SetCellIgnoresCellsOutsideTheWorld) {
    // The world is 256 by 256, so -1 and 256 are the nearest coordinates outside. The last x is
    // the smallest int, written as a subtraction because 2147483648 doesn't fit an int.
    const Cell outside[] = {{-1, 0}, {0, -1}, {256, 0}, {0, 256}, {256, 256}, {-2147483647 - 1, 5}};
    for (const Cell& cell : outside)
        setCell(cell.x, cell.y, true);
    EXPECT_EQ(liveCount(readWorld()), 0);
    // The pixels beyond the world stay untouched as well.
    EXPECT_FALSE(readCell(256, 0));
    EXPECT_FALSE(readCell(0, 256));
}

TEST_F(WorldCells, CornerCellsAreInside) {
    setCell(0, 0, true);
    setCell(255, 255, true);
    EXPECT_EQ(liveCells(readWorld(), 256), (std::vector<Cell>{{0, 0}, {255, 255}}));
}

bool connected(const std::vector<Cell>& cells) {
    // Every cell but the first touches one before it (8-neighbourhood),
    // taken in order of x, as a horizontal-ish stroke produces them.
    for (size_t i = 1; i < cells.size(); ++i) {
        bool touches = false;
        // The j != i test is needed because a cell lies at distance 0 from itself and would count
        // as its own neighbour.
        for (size_t j = 0; j < cells.size(); ++j)
            touches = touches || (j != i && std::abs(cells[i].x - cells[j].x) <= 1 &&
                                  std::abs(cells[i].y - cells[j].y) <= 1);
        if (!touches)
            return false;
    }
    // Lists of no cells or one cell also end up here, so a caller must check the size first.
    return true;
}

TEST_F(WorldCells, StrokeLightsAConnectedLine) {
    drawStroke(10, 10, 40, 22, true);
    const std::vector<Cell> cells = liveCells(readWorld(), 256);
    // Columns 10 to 40 make 31 cells at one per column; the bound lets one be missing.
    ASSERT_GE(cells.size(), 30u);
    EXPECT_TRUE(connected(cells));
    for (const Cell& cell : cells) {
        EXPECT_GE(cell.x, 10);
        EXPECT_LE(cell.x, 40);
    }
    // Erasing along the same ends must cover exactly the cells that were lit, or some stay behind.
    drawStroke(10, 10, 40, 22, false);
    EXPECT_EQ(liveCount(readWorld()), 0);
}

TEST_F(WorldCells, ScatterAddsAtMostCountCellsAndKeepsExistingOnes) {
    setCell(5, 5, true);
    scatterCells(10000);
    const Cells first = readWorld();
    EXPECT_TRUE(first[5 * 256 + 5]);
    // Draws may hit the same cell twice: 10000 even draws over 65536 cells light about 9275
    // different ones. The upper bound below is 10000 plus the cell set beforehand.
    EXPECT_GT(liveCount(first), 9000);
    EXPECT_LE(liveCount(first), 10001);
    scatterCells(10000);
    const Cells second = readWorld();
    EXPECT_GT(liveCount(second), liveCount(first));
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_TRUE(!first[i] || second[i]) << "cell " << i << " was lost";
}

TEST_F(WorldCells, ScatterGivesTheSameCellsForTheSameGenerator) {
    std::srand(1);
    scatterCells(500);
    const Cells first = readWorld();
    // Without this, cells left from the first scatter would satisfy the comparison even if the
    // second drew nothing.
    clearWorld();
    std::srand(1);
    scatterCells(500);
    EXPECT_EQ(readWorld(), first);
}

TEST_F(WorldCells, PlantSeedPlacesTheRPentominoAtTheOrigin) {
    plantSeed(seedPattern, seedPatternLength, 128, 128);
    EXPECT_EQ(readWorld(), cellsFromText(256, 256, 128, 128, {".**", "**.", ".*."}));
}

TEST_F(WorldCells, ClearWorldEmptiesAndResetsTheCounters) {
    scatterCells(100);
    stepGeneration();
    stepGeneration();
    // Both counters must be nonzero before the clear, or the checks for 0 would prove nothing.
    state.rateBaseGeneration = 2;
    clearWorld();
    EXPECT_EQ(liveCount(readWorld()), 0);
    EXPECT_EQ(state.generation, 0);
    EXPECT_EQ(state.rateBaseGeneration, 0);
    stepGeneration();
    EXPECT_EQ(state.generation, 1);
}

TEST_F(WorldCells, RestoreWorldDrawsTheSnapshotBack) {
    const Cells start = cellsFromText(256, 256, 50, 60, {"***"});
    writeWorld(start);
    stepGeneration();
    // A row of three turns upright in one step, so the world now differs from the snapshot and the
    // restore has something to undo.
    ASSERT_NE(readWorld(), start);
    restoreWorld();
    EXPECT_EQ(readWorld(), start);
    EXPECT_EQ(state.generation, 1);  // the counter stays one ahead
}

TEST_F(WorldCells, RefreshSnapshotCopiesTheWorld) {
    const Cells world = cellsFromText(256, 256, 1, 2, {"*.*", ".*."});
    writeWorld(world);
    refreshSnapshot();
    EXPECT_EQ(readSnapshot(), world);
}

// gluErrorString gives a null pointer for codes GLU doesn't know; that
// pointer went to printf's %s.
TEST_F(WorldCells, DescribeGlErrorFallsBackToTheCodeInHex) {
    struct Case {
        GLenum error;
        const char* text;
    } cases[] = {
        {GL_INVALID_ENUM, "invalid enumerant"},
        {GL_OUT_OF_MEMORY, "out of memory"},
        {0x9999, "0x9999"},
        {0x0507, "0x0507"},  // GL_CONTEXT_LOST, newer than this GLU
        {0x12345678, "0x12345678"},
    };
    for (const Case& c : cases) {
        // The caller supplies the storage for the hex text; the longest here, 0x12345678, takes 11
        // bytes with its terminator.
        char text[32];
        EXPECT_STREQ(describeGlError(c.error, text, sizeof text), c.text) << c.error;
    }
}

}  // namespace
