#include "world/commands.h"

#include "engine/cellbox.h"
#include "engine/undo.h"
#include "engine/world.h"
#include "ground/state.h"
#include "ground/text.h"
#include "world/census.h"
#include "world/change.h"
#include "world/files.h"
#include "world/lifecycle.h"
#include "world/pacing.h"
#include "world/plane.h"

#include <GL/glut.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

void stepOnce() {
    if (!worldTakesCommand())
        return;
    stopRunning();
    changeWholeWorld(WorldChange::anew, stepWorld);
}

void toggleRunning() {
    if (worldHeld())
        state.runsAfterHold = !state.runsAfterHold;
    else if (state.running)
        stopRunning();
    else
        startRunning();
}

// The edits mark the snapshot stale so that a stopped simulation shows
// them in the next frame.
void clearCells() {
    changeWholeWorld(WorldChange::anew, [] {
        clearWorld();
        state.patternCellsGone = true;  // saves are named "tessel" again
        restartPopulations();
        state.generation = 1;
        state.worldHolds = WorldHolds::shownGeneration;
        state.snapshotStale = true;
    });
}

void scatterRandomCells() {
    changeWholeWorld(WorldChange::onShown, [] {
        scatterCells(10000);
        state.snapshotStale = true;
    });
}

// On the plane the file's cells come back at their places on the plane.
void reloadPattern() {
    if (!state.patternNamed)
        return;
    changeWholeWorld(WorldChange::anew, [] {
        clearWorld();
        state.snapshotStale = true;
        const Cell centre = loadCentre();
        loadPattern(state.patternPath, centre.x, centre.y);
    });
}

// The window variables follow when the reshape arrives; that reshape's
// restore draws the old snapshot stretched over the new world.
void chooseWorldSize(int side) {
    changeWholeWorld(WorldChange::newSize, [side] { resizeWorld(side, side); });
}

namespace {

// Cells in states `rule` doesn't have become dead: a step of fewer states
// would take their alpha for a state of its own (a two-state step for a
// live cell).
void killStatesPast(const StateRule& rule) {
    const CellBox world{0, 0, state.worldWidth, state.worldHeight};
    const std::vector<unsigned char> cells = readBoxCells(world);
    std::vector<Cell> gone;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (stateOfAlpha(cells[i]) >= rule.states)
            gone.push_back({int(i % std::size_t(world.width)), int(i / std::size_t(world.width))});
    if (gone.empty())
        return;
    setCellsInState(gone, deadState);
    state.snapshotStale = true;
}

// The rule from the next step on; Draw draws live cells again when the
// rule lacks the state it drew.
void putRuleInForce(const StateRule& rule) {
    state.rule = rule;
    if (state.drawState > highestState(rule))
        state.drawState = aliveState;
}

}  // namespace

bool changeRule(const StateRule& rule) {
    if (rule == state.rule)
        return true;
    // Killing states is a step of the history, which keeps the rule it left.
    const auto takeRule = [&rule] {
        killStatesPast(rule);
        putRuleInForce(rule);
    };
    if (rule.states < state.rule.states)
        return changeWholeWorld(WorldChange::onShown, takeRule);
    prepareEdit();
    putRuleInForce(rule);
    return true;
}

void changeEdgeMode(bool wrapEdges) {
    chooseEdgeMode(wrapEdges ? EdgeMode::wrap : EdgeMode::die);
}

// Leaving the plane keeps the world as it then is, bounded; a world the
// window covers goes back into the back buffer.
void chooseEdgeMode(EdgeMode mode) {
    if (mode == edgeMode())
        return;
    prepareEdit();
    if (mode == EdgeMode::unbounded) {
        enterPlane();
        return;
    }
    leavePlane();
    state.wrapEdges = mode == EdgeMode::wrap;
    settleWorldHome();
}

bool chooseRule(std::string_view text) {
    const StateRuleReading reading = readStateRule(text);
    if (!reading.accepted) {
        tellLine(stderr, "tessel: " + reading.problem);
        return false;
    }
    return changeRule(reading.rule);
}

namespace {

void tell(const std::string& line) {
    tellLine(stdout, line);
}

WorldSides worldSides() {
    return {state.worldWidth, state.worldHeight};
}

// A world size taken back or done again goes through the same size change.
// The edges come back with the size: opening a file may have left the
// plane, or gone onto it.
void applyWorldSize(const UndoRecord& record, bool forward) {
    replaceSnapshotOfSize(record, forward);
    const EdgeMode edges = forward ? record.edgesAfter : record.edgesBefore;
    state.unbounded = edges == EdgeMode::unbounded;
    state.wrapEdges = edges == EdgeMode::wrap;
    state.planeX = forward ? record.originX : record.originBeforeX;
    state.planeY = forward ? record.originY : record.originBeforeY;
    const WorldSides size = forward ? record.sizeAfter : record.sizeBefore;
    resizeWorld(size.width, size.height);
}

// Where the record's cells lie in the world as it is now: the world may
// have moved on the plane since.
Cell recordShift(const UndoRecord& record) {
    const PlaneOrigin origin = worldOrigin();
    return {int(record.originX - origin.x), int(origin.y - record.originY)};
}

// The box around a record's cells, moved by `shift`.
CellBox recordBox(const UndoRecord& record, Cell shift) {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    const auto take = [&](Cell cell) {
        x0 = std::min(x0, cell.x);
        y0 = std::min(y0, cell.y);
        x1 = std::max(x1, cell.x);
        y1 = std::max(y1, cell.y);
    };
    for (const std::vector<Cell>* cells : {&record.born, &record.died})
        for (Cell cell : *cells)
            take(cell);
    for (const RestatedCell& change : record.restated)
        take(change.cell);
    if (x1 < x0)
        return {0, 0, 0, 0};
    return {x0 + shift.x, y0 + shift.y, x1 - x0 + 1, y1 - y0 + 1};
}

// On the plane the world first grows to hold the cells, wherever they lie.
void applyCellChanges(const UndoRecord& record, bool forward) {
    if (state.unbounded)
        makePlaneHold(recordBox(record, recordShift(record)));
    prepareEdit();
    writeRecordCells(record, forward, recordShift(record));
    state.snapshotStale = true;
}

// A step applies to the world it left (undo) or found (redo). Every change
// of size goes through the history, so another size means the history no
// longer fits the world: it is dropped, with one line.
bool fitsWorld(const UndoRecord& record, bool forward) {
    if ((forward ? record.sizeBefore : record.sizeAfter) == worldSides())
        return true;
    if (state.unbounded && record.kind == StepKind::cellChanges)
        return true;  // the plane's world grows and moves; the cells keep their places
    tell("The world changed size outside the undo history; the history is dropped");
    dropUndoHistory();
    return false;
}

// The highest state among the cells a step writes when undone (forward
// false) or redone.
int highestWrittenState(const UndoRecord& record, bool forward) {
    const std::vector<unsigned char>& alphas = forward ? record.bornAlpha : record.diedAlpha;
    const std::vector<Cell>& cells = forward ? record.born : record.died;
    int highest = cells.empty() ? deadState : aliveState;
    for (unsigned char alpha : alphas)
        highest = std::max(highest, stateOfAlpha(alpha));
    for (const RestatedCell& change : record.restated)
        highest = std::max(highest, stateOfAlpha(forward ? change.after : change.before));
    return highest;
}

// A step whose rule had another number of states than the rule it left
// (a rule of fewer states killed the states it lacks, or a file of states
// opened) brings its rule back with its cells, whose states it has; so
// does one whose cells are in states the rule in force lacks (a change to
// it found none to kill). Otherwise the rule in force stays.
void applyRecordRule(const UndoRecord& record, bool forward) {
    const StateRule& rule = forward ? record.ruleAfter : record.ruleBefore;
    const bool statesLacking = highestWrittenState(record, forward) > highestState(state.rule);
    if ((record.ruleBefore.states == record.ruleAfter.states && !statesLacking) ||
        rule == state.rule)
        return;
    putRuleInForce(rule);
    tell("The rule is " + formatStateRule(rule) + " again, with the cells brought back");
}

void applyRecord(const UndoRecord& record, bool forward) {
    applyRecordRule(record, forward);
    if (record.kind == StepKind::worldSize)
        applyWorldSize(record, forward);
    else
        applyCellChanges(record, forward);
    const GenerationMark& mark = forward ? record.after : record.before;
    state.generation = mark.generation;
    state.worldHolds = mark.holds;
    // A step that moved the selection (a turn) moves it back with its cells.
    if (record.selectionBefore != record.selectionAfter)
        state.edit.selection = forward ? record.selectionAfter : record.selectionBefore;
    resetRate();
    glutPostRedisplay();
}

// Undo and redo wait while a stroke is held, and while the world is held or
// waits for a restore: it then holds nothing to write into. Says why, with
// `done` the verb's past ("undone", "redone"), and false then.
bool readyToApply(const char* done) {
    if (state.running)
        stopRunning();  // closes the run's step
    const std::string nothing = std::string("Nothing ") + done + ": ";
    if (undoStepOpen())
        tell(nothing + "the stroke is still being drawn; release the mouse button first");
    else if (worldHeld())
        tell(heldWorldLine());
    else if (state.windowPhase == WindowPhase::awaitingSize)
        tell(nothing + "the window is still taking the new world size");
    else if (worldAwaitsRestore())
        tell(nothing + "the world is still being drawn back into the window");
    else
        return true;
    return false;
}

// Undoes (forward false) or redoes the step `take` gives.
bool applyStep(const UndoRecord* (*take)(), bool forward) {
    if (!readyToApply(forward ? "redone" : "undone"))
        return false;
    const UndoRecord* record = take();
    if (!record) {
        tell(forward ? "Nothing to redo" : "Nothing to undo");
        return false;
    }
    if (!fitsWorld(*record, forward))
        return false;
    applyRecord(*record, forward);
    return true;
}

}  // namespace

bool undoStep() {
    return applyStep(takeUndoRecord, false);
}

bool redoStep() {
    return applyStep(takeRedoRecord, true);
}
