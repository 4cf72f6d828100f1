// The undo history without a window: the order of undo and redo, redo
// dropped by a new step, and the bound.
#include "edit/history.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A step told apart by its generation numbers: n - 1 before, n after.
UndoRecord numbered(int n, int cells = 1) {
    UndoRecord record;
    for (int i = 0; i < cells; ++i)
        record.born.push_back({i, n});
    record.before = {n - 1, WorldHolds::shownGeneration};
    record.after = {n, WorldHolds::shownGeneration};
    return record;
}

// The numbers of the steps undo gives, newest first, until there is none;
// redone again afterwards, so the history is as before.
std::vector<int> undoAll(UndoHistory& history) {
    std::vector<int> numbers;
    while (const UndoRecord* record = takeUndo(history))
        numbers.push_back(int(record->after.generation));
    while (takeRedo(history)) {
    }
    return numbers;
}

TEST(UndoHistory, UndoGoesBackAndRedoForwardOneStepAtATime) {
    UndoHistory history;
    EXPECT_EQ(takeUndo(history), nullptr);
    EXPECT_EQ(takeRedo(history), nullptr);
    for (int n = 1; n <= 3; ++n)
        addRecord(history, numbered(n));
    EXPECT_EQ(takeRedo(history), nullptr) << "nothing was undone";
    EXPECT_EQ(takeUndo(history)->after.generation, 3);
    EXPECT_EQ(takeUndo(history)->after.generation, 2);
    EXPECT_EQ(takeRedo(history)->after.generation, 2);
    EXPECT_EQ(takeUndo(history)->after.generation, 2);
    EXPECT_EQ(takeUndo(history)->after.generation, 1);
    EXPECT_EQ(takeUndo(history), nullptr);
    EXPECT_EQ(takeRedo(history)->after.generation, 1);
    EXPECT_EQ(takeRedo(history)->after.generation, 2);
    EXPECT_EQ(takeRedo(history)->after.generation, 3);
    EXPECT_EQ(takeRedo(history), nullptr);
}

TEST(UndoHistory, ANewStepAfterUndoingDropsTheStepsToRedo) {
    UndoHistory history;
    for (int n = 1; n <= 3; ++n)
        addRecord(history, numbered(n));
    takeUndo(history);
    takeUndo(history);
    const std::size_t bytesOfOne = history.bytes / 3;
    addRecord(history, numbered(7));
    EXPECT_EQ(takeRedo(history), nullptr);
    EXPECT_EQ(history.bytes, 2 * bytesOfOne) << "the dropped steps still count";
    EXPECT_EQ(undoAll(history), (std::vector<int>{7, 1}));
}

TEST(UndoHistory, TheBoundDropsTheOldestStepsFirst) {
    UndoHistory history;
    const std::size_t bytesOfOne = recordBytes(numbered(1, 100));
    history.limit = 3 * bytesOfOne;
    for (int n = 1; n <= 5; ++n) {
        addRecord(history, numbered(n, 100));
        EXPECT_LE(history.bytes, history.limit);
    }
    EXPECT_EQ(undoAll(history), (std::vector<int>{5, 4, 3}));
    // A step larger than the others makes room by dropping as many as it needs.
    addRecord(history, numbered(6, 300));
    EXPECT_EQ(undoAll(history), (std::vector<int>{6}));
    // Undone steps are dropped by the bound like any other.
    history.limit = 2 * bytesOfOne;
    clearHistory(history);
    addRecord(history, numbered(1, 100));
    takeUndo(history);
    addRecord(history, numbered(2, 100));
    addRecord(history, numbered(3, 100));
    addRecord(history, numbered(4, 100));
    EXPECT_EQ(undoAll(history), (std::vector<int>{4, 3}));
}

TEST(UndoHistory, AStepAloneOverTheBoundIsNotKept) {
    UndoHistory history;
    history.limit = recordBytes(numbered(1, 10));
    addRecord(history, numbered(1, 10));
    addRecord(history, numbered(2, 1000));
    EXPECT_EQ(history.bytes, 0u);
    EXPECT_EQ(takeUndo(history), nullptr);
}

TEST(UndoHistory, RecordBytesGrowWithTheCells) {
    EXPECT_EQ(recordBytes(numbered(1, 1000)) - recordBytes(numbered(1, 0)), 1000 * sizeof(Cell));
}

}  // namespace
