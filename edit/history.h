// The undo history: a bounded list of steps, each what one change of the
// user's did to the world, in proportion to the cells it changed. GL-free:
// the engine reads and writes the cells (engine/undo.h).
#pragma once

#include "ground/cell.h"
#include "ground/worldholds.h"
#include "rules/staterule.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// The history's default bound on the memory its steps hold.
constexpr std::size_t undoHistoryLimit = std::size_t(256) << 20;  // bytes

// What comes back with the cells: the counter and how it stands to the
// world, as the frame cycle would find them with the cells just written.
struct GenerationMark {
    std::int64_t generation;
    WorldHolds holds;
};

// How a step's cells bring the world back.
enum class StepKind {
    cellChanges,  // `born` and `died` flip between the world before and after
    worldSize,    // the world changed size: `died` holds every live cell of the
                  // world before, of `sizeBefore`, and `born` every live cell
                  // of the world after, unless `stretched`
};

// A cell that was in a state other than dead before a step and after it,
// but in another one after: their alpha bytes (rules/staterule.h).
struct RestatedCell {
    Cell cell;
    unsigned char before;
    unsigned char after;
};

struct UndoRecord {
    StepKind kind = StepKind::cellChanges;
    std::vector<Cell> born;  // dead before, alive after; rows from the bottom
    std::vector<Cell> died;  // alive before, dead after
    // Under a rule of more than two states "alive" is any state but dead:
    // the alpha byte each cell of `born` has after, and each cell of `died`
    // had before; empty while all of them are alive (255), as always in a
    // world of two states.
    std::vector<unsigned char> bornAlpha;
    std::vector<unsigned char> diedAlpha;
    std::vector<RestatedCell> restated;  // cellChanges: from one state to another; rows
                                         // from the bottom
    GenerationMark before = {0, WorldHolds::counted};
    GenerationMark after = {0, WorldHolds::counted};
    WorldSides sizeBefore = {0, 0};  // the world's size the step found
    WorldSides sizeAfter = {0, 0};   // and left; the same but for a world size
    std::int64_t originX = 0;  // where the world lay on the plane when the step closed
    std::int64_t originY = 0;  // (ground/state.h's worldOrigin): its cells' frame
    std::int64_t originBeforeX = 0;  // and where it lay when the step opened
    std::int64_t originBeforeY = 0;
    EdgeMode edgesBefore = EdgeMode::die;  // the edge mode the step found
    EdgeMode edgesAfter = EdgeMode::die;   // and left: opening a file may change it
    StateRule ruleBefore;  // the rule the step found
    StateRule ruleAfter;   // and left: a rule of fewer states kills the states it lacks
    CellBox selectionBefore = {0, 0, 0, 0};  // the selection the step found
    CellBox selectionAfter = {0, 0, 0, 0};   // and left: a turn turns it
    bool stretched = false;  // worldSize: the world after is the world before
                             // drawn stretched over the new size; `born` is empty
};

struct UndoHistory {
    std::deque<UndoRecord> records;  // oldest first
    std::size_t done = 0;            // records[0, done) can be undone, the rest redone
    std::size_t bytes = 0;           // what the records hold
    std::size_t limit = undoHistoryLimit;
};

// The memory a record holds, as counted against the bound.
std::size_t recordBytes(const UndoRecord& record);

// Adds `cell` to `cells` (a record's born or died) with its alpha byte,
// keeping `alphas` (the matching bornAlpha or diedAlpha) empty while every
// cell's is 255.
void addRecordedCell(std::vector<Cell>& cells, std::vector<unsigned char>& alphas, Cell cell,
                     unsigned char alpha);

// The alpha byte of cell `index` of a record's born or died, with `alphas`
// the matching bornAlpha or diedAlpha.
inline unsigned char recordedAlpha(const std::vector<unsigned char>& alphas, std::size_t index) {
    return alphas.empty() ? 255 : alphas[index];
}

// Adds the newest step: the steps that could have been redone go, then the
// oldest steps until the history keeps within its bound.
void addRecord(UndoHistory& history, UndoRecord record);

// The step to undo, now counted as undone; nullptr when there is none.
const UndoRecord* takeUndo(UndoHistory& history);

// The step to redo, now counted as done again; nullptr when there is none.
const UndoRecord* takeRedo(UndoHistory& history);

void clearHistory(UndoHistory& history);
