// The recording calls of the undo history on the real window: what a step
// keeps, what undo and redo write back, and what is read back for it.
#include "app/shell.h"
#include "world/lifecycle.h"
#include "engine/cellbox.h"
#include "engine/undo.h"
#include "engine/world.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"
#include "world/commands.h"

#include <GL/glut.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

class UndoRecording : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        forgetUndoHistory();
    }
};

// The world and the picture after the frame that shows an edit.
void expectShown(const Cells& expected, const char* what) {
    onDisplay();
    EXPECT_EQ(liveCells(readWorld(), state.worldWidth), liveCells(expected, state.worldWidth))
        << what;
    EXPECT_EQ(liveCells(readSnapshot(), state.worldWidth), liveCells(expected, state.worldWidth))
        << what;
}

// Rows 52, 51 and 50 from the top: "**.*", "*..*", ".***" from x = 40.
Cells someCells() {
    return cellsFromText(256, 256, 40, 50, {"**.*", "*..*", ".***"});
}

// A stopped world one step after `cells`, with the picture showing `cells`
// at generation 5 on the overlay, as after a few presses of Space.
void showAfterSteps(const Cells& cells) {
    writeWorld(cells);
    refreshSnapshot();
    state.generation = 5;
    stepGeneration();  // generation 6, the picture shows `cells`
}

TEST_F(UndoRecording, ACoveredEditComesBackAndGoesAgain) {
    showAfterSteps(someCells());
    const Cells before = readSnapshot();
    beginUndoStep();
    prepareEdit();
    coverCells({38, 49, 6, 2});
    setCell(38, 49, true);   // dead before, covered
    setCell(41, 50, false);  // alive before, covered
    setCell(40, 51, false);  // alive before, outside the covered rows
    state.snapshotStale = true;  // as every edit marks it
    endUndoStep();
    Cells after = before;
    after[49 * 256 + 38] = 1;
    after[50 * 256 + 41] = 0;
    after[51 * 256 + 40] = 0;
    expectShown(after, "the edit");
    ASSERT_TRUE(undoStep());
    // The uncovered cell stays as the edit left it: only covered cells are kept.
    Cells undone = before;
    undone[51 * 256 + 40] = 0;
    expectShown(undone, "undone");
    EXPECT_EQ(state.generation, 6);
    ASSERT_TRUE(redoStep());
    expectShown(after, "redone");
    EXPECT_FALSE(redoStep());
}

// What a sparse step reads back: each box once when covered (nothing for a
// box covered before or outside the world), and the covered cells once more
// when it closes, in one read of the box around them or in runs along rows
// when that box would be mostly uncovered.
TEST_F(UndoRecording, ASparseStepReadsBackOnlyAroundTheCoveredCells) {
    struct Case {
        const char* name;
        std::vector<CellBox> boxes;
        std::int64_t coverCalls, coverCells;  // read while covering
        std::int64_t closeCalls, closeCells;  // read when closing
    };
    const std::vector<Case> cases = {
        {"one cell", {{10, 10, 1, 1}}, 1, 1, 1, 1},
        {"the same cell twice", {{10, 10, 1, 1}, {10, 10, 1, 1}}, 1, 1, 1, 1},
        {"overlapping boxes", {{10, 10, 3, 2}, {11, 11, 3, 2}}, 2, 12, 1, 12},
        {"beside the world, clipped", {{-2, 254, 4, 4}}, 1, 4, 1, 4},
        {"outside the world", {{300, 10, 5, 5}, {10, -6, 3, 3}}, 0, 0, 0, 0},
        {"two far corners, in runs", {{0, 0, 2, 1}, {250, 255, 3, 1}}, 2, 5, 2, 5},
    };
    for (const Case& c : cases) {
        const UndoReadBacks start = undoReadBacks();
        beginUndoStep();
        for (const CellBox& box : c.boxes)
            coverCells(box);
        const UndoReadBacks covered = undoReadBacks();
        EXPECT_EQ(covered.calls - start.calls, c.coverCalls) << c.name;
        EXPECT_EQ(covered.cells - start.cells, c.coverCells) << c.name;
        endUndoStep();
        EXPECT_EQ(undoReadBacks().calls - covered.calls, c.closeCalls) << c.name;
        EXPECT_EQ(undoReadBacks().cells - covered.cells, c.closeCells) << c.name;
    }
    EXPECT_FALSE(undoStep()) << "steps that changed nothing are not kept";
}

TEST_F(UndoRecording, AWholeWorldStepKeepsEveryCellAndTheGenerationNumber) {
    showAfterSteps(randomCells(256, 256, 5, 11));
    const Cells before = readSnapshot();
    const std::int64_t generation = state.generation;
    beginUndoStep();
    coverWholeWorld();
    for (int i = 0; i < 3; ++i)
        stepGeneration();
    endUndoStep();
    onDisplay();
    const Cells after = readSnapshot();
    ASSERT_TRUE(undoStep());
    expectShown(before, "undone");
    EXPECT_EQ(state.generation, generation);
    ASSERT_TRUE(redoStep());
    expectShown(after, "redone");
    EXPECT_EQ(state.generation, generation + 3);
}

// A box over a sixteenth of the world or more (beyond 4096 cells) is kept
// as the whole picture, one bit a cell, not cell by cell: covering it reads
// the whole world once, and undo still brings back exactly its cells.
TEST_F(UndoRecording, ALargeBoxIsKeptAsTheWholePicture) {
    struct Case {
        const char* name;
        CellBox box;
        std::int64_t coverCells;  // read while covering
    };
    const Case cases[] = {
        {"64 x 64, kept cell by cell", {30, 40, 64, 64}, 64 * 64},
        {"128 x 64, kept whole", {30, 40, 128, 64}, 256 * 256},
        {"the world and beyond, kept whole", {-5, -5, 300, 300}, 256 * 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forgetUndoHistory();
        showAfterSteps(randomCells(256, 256, 3, 7));
        const Cells before = readSnapshot();
        const UndoReadBacks start = undoReadBacks();
        beginUndoStep();
        prepareEdit();
        coverCells(c.box);
        EXPECT_EQ(undoReadBacks().cells - start.cells, c.coverCells);
        clearBox(c.box);
        state.snapshotStale = true;
        endUndoStep();
        ASSERT_TRUE(undoStep());
        expectShown(before, "undone");
    }
}

TEST_F(UndoRecording, CoveringTheWholeWorldLaterKeepsTheCellsCoveredBefore) {
    showAfterSteps(someCells());
    const Cells before = readSnapshot();
    beginUndoStep();
    prepareEdit();
    coverCells({40, 50, 2, 3});
    setCell(40, 52, false);
    setCell(41, 50, false);
    setCell(40, 50, true);
    state.snapshotStale = true;
    coverWholeWorld();
    scatterCells(500);
    endUndoStep();
    ASSERT_TRUE(undoStep());
    expectShown(before, "undone");
}

TEST_F(UndoRecording, NestedStepsAreOneAndUndoWaitsWhileOneIsOpen) {
    beginUndoStep();
    coverCells({5, 5, 1, 1});
    setCell(5, 5, true);
    state.snapshotStale = true;
    beginUndoStep();
    coverCells({6, 5, 1, 1});
    setCell(6, 5, true);
    endUndoStep();
    EXPECT_TRUE(undoStepOpen());
    EXPECT_FALSE(undoStep());
    endUndoStep();
    EXPECT_FALSE(undoStepOpen());
    ASSERT_TRUE(undoStep());
    expectShown(Cells(256 * 256, 0), "both cells undone at once");
    EXPECT_FALSE(undoStep());
}

// Strokes of every slope over a soup, drawn and erased: each comes back
// exactly, and what is read back for it grows with its length, not with
// the box around it.
TEST_F(UndoRecording, AStrokeOfAnySlopeComesBackAndIsReadAlongItsLength) {
    struct Case {
        const char* name;
        Cell from, to;
    };
    const std::vector<Case> cases = {
        {"one cell", {30, 30}, {30, 30}},
        {"along a row", {3, 40}, {250, 40}},
        {"down a column", {200, 250}, {200, 2}},
        {"diagonal", {0, 0}, {255, 255}},
        {"shallow", {250, 10}, {5, 90}},
        {"steep", {100, 3}, {140, 252}},
        {"off the world at both ends", {-40, 100}, {300, 180}},
        {"from beside the world in", {-20, -30}, {60, 50}},
    };
    for (const Case& c : cases) {
        for (bool alive : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (alive ? ", drawn" : ", erased"));
            // The ends start in the other state, so that every stroke changes cells.
            Cells soup = randomCells(256, 256, 3, 5);
            for (Cell end : {c.from, c.to})
                if (end.x >= 0 && end.x < 256 && end.y >= 0 && end.y < 256)
                    soup[std::size_t(end.y) * 256 + std::size_t(end.x)] = !alive;
            showAfterSteps(soup);
            const Cells before = readSnapshot();
            const UndoReadBacks start = undoReadBacks();
            beginUndoStep();
            prepareEdit();
            coverLine(c.from, c.to);
            drawStroke(c.from.x, c.from.y, c.to.x, c.to.y, alive);
            state.snapshotStale = true;
            endUndoStep();
            const std::int64_t length =
                std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y)) + 1;
            EXPECT_LE(undoReadBacks().cells - start.cells, 140 * length);
            onDisplay();
            ASSERT_NE(readSnapshot(), before) << "the stroke changed nothing";
            ASSERT_TRUE(undoStep());
            expectShown(before, "undone");
        }
    }
}

// Every size change the user makes is a step; one made around the history
// leaves steps that no longer fit the world, and they go with one line.
TEST_F(UndoRecording, AHistoryThatNoLongerFitsTheWorldIsDropped) {
    beginUndoStep();
    coverCells({5, 5, 1, 1});
    setCell(5, 5, true);
    state.snapshotStale = true;
    endUndoStep();
    resizeWorld(128, 128);
    for (int i = 0; i < 100 && worldAwaitsRestore(); ++i) {
        pumpEvents(10);
        onDisplay();
    }
    const Cells shown = readSnapshot();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(undoStep());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "The world changed size outside the undo history; the history is dropped\n");
    EXPECT_FALSE(canUndo());
    onDisplay();
    EXPECT_EQ(readSnapshot(), shown);
}

}  // namespace
