// The undo history's records, taken from the world on the graphics card
// and written back into it. Every change of cells the user makes is
// recorded as one step of the history (edit/history.h) through the calls
// below, which only world/change.cpp makes: a step opens, covers the cells
// it is about to change, changes them and closes:
//
//     beginUndoStep();
//     prepareEdit();        // world/lifecycle.h
//     coverCells(box);      // or coverWholeWorld() for a world-wide change
//     ... write the cells in box ...
//     endUndoStep();
//
// Undo and redo themselves are commands (world/commands.h).
//
// Covering reads the covered cells back once each; closing reads them again
// and records those that changed, with the generation number. Nothing is
// read back outside these calls.
#pragma once

#include "edit/history.h"
#include "ground/cell.h"

#include <cstddef>
#include <cstdint>

// Opens a step; a nested begin joins the open one, and only the matching
// last end closes it.
void beginUndoStep();

// Keeps the present states of the cells in `box` (clipped to the world) that
// the open step doesn't cover yet; a box of a good part of the world covers
// the whole world instead, as coverWholeWorld. Call after prepareEdit,
// before they change.
void coverCells(const CellBox& box);

// Keeps the present states of the cells a straight stroke from cell `from`
// to cell `to` may write (drawStroke's), those inside the world that the
// open step doesn't cover yet: the cells within one of the line across its
// run, so that a long stroke costs in proportion to its length. Call after
// prepareEdit, before the stroke is drawn.
void coverLine(Cell from, Cell to);

// Keeps the whole picture: for steps that may change any cell (a run, a
// generation, "c", "z", "l", a world size). Call before anything changes.
void coverWholeWorld();

// Closes the step. Records the covered cells that changed, or the world
// before and after when its size changed, with the generation number before
// and after; a step that changed nothing leaves the history as it was.
void endUndoStep();

// Whether a step is open.
bool undoStepOpen();

// The newest step that is done, now counted as undone; or the newest undone
// one, now counted as done again. nullptr when there is none.
const UndoRecord* takeUndoRecord();
const UndoRecord* takeRedoRecord();

// Writes a cell step's cells as they were before it (forward false) or
// after it (forward true) into the world, each moved by `shift` (where the
// world has moved on the plane since the step).
void writeRecordCells(const UndoRecord& record, bool forward, Cell shift);

// The world moved on the plane while a step is open: cell (x, y) is now
// (x + dx, y + dy). The step goes on in the world as it is now.
void shiftOpenUndoStep(int dx, int dy);

// The snapshot becomes the world of a world-size step before it (forward
// false) or after it; the restore after the size change draws it into the
// world.
void replaceSnapshotOfSize(const UndoRecord& record, bool forward);

// Empties the history, keeping any open step.
void dropUndoHistory();

// Whether the history holds a step to undo, or one to redo.
bool canUndo();
bool canRedo();

// Empties the history and closes any open step without recording it.
void forgetUndoHistory();

// The memory the history's steps hold, as counted against its bound.
std::size_t undoHistoryBytes();

// Read-backs made for the history since the start: calls of glReadPixels
// or glGetTexImage, and the cells they read.
struct UndoReadBacks {
    std::int64_t calls;
    std::int64_t cells;
};
UndoReadBacks undoReadBacks();
