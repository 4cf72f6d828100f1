/*
 * Runs cell changes as undo steps: recordChange opens a step, asks a predicate whether the world
 * takes the change, keeps the cells it may write, runs the callback and closes the step.
 * changeBoxes, changeAlongLine and changeWholeWorld supply different predicates and covers. A long
 * change instead holds its step open from begin to end, across the changes made meanwhile.
 */
#include "world/change.h"

#include "engine/undo.h"
#include "ground/state.h"
#include "world/files.h"
#include "world/lifecycle.h"

#include <GL/glut.h>

#include <cstdio>

namespace {

bool strokeOpen = false;  // a stroke's long change is open

void tell(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Opens the step, asks `takes` whether the world takes the change, lets
// `cover` keep the cells and runs `change` if so, and closes the step.
template <typename Takes, typename Cover>
bool recordChange(Takes takes, Cover cover, const std::function<void()>& change) {
    // Opened before takes(), so that whatever prepareEdit does to bring the generation back falls
    // inside the step; a refusal still closes it.
    beginUndoStep();
    const bool taken = takes();
    if (taken) {
        // Must precede change(), which overwrites the contents being kept.
        cover();
        change();
    }
    endUndoStep();
    return taken;
}

bool editTaken() {
    // A refused command stops here, so prepareEdit doesn't run for it.
    return worldTakesCommand() && prepareEdit();
}

bool editTakenSilently() {
    return prepareEdit();
}

void showEdit() {
    state.snapshotStale = true;
    glutPostRedisplay();
}

}  // namespace

std::string whyWorldTakesNoCommand() {
    if (worldHeld())
        return heldWorldLine();
    return "Not now: the window is still taking the new world size";
}

void tellWhyWorldTakesNoCommand() {
    tell(whyWorldTakesNoCommand());
}

bool worldTakesCommand() {
    if (canEditWorld())
        return true;
    tellWhyWorldTakesNoCommand();
    return false;
}

bool changeBoxes(std::initializer_list<CellBox> boxes, const std::function<void()>& change,
                 Refusal refusal) {
    const bool taken = recordChange(
        refusal == Refusal::told ? editTaken : editTakenSilently,
        [&] {
            for (const CellBox& box : boxes)
                coverCells(box);
        },
        change);
    if (taken) {
        showEdit();
        notePatternGone();
    }
    return taken;
}

bool changeAlongLine(Cell from, Cell to, const std::function<void()>& change) {
    // notePatternGone waits for the stroke's endLongChange instead of running for every piece.
    const bool taken = recordChange(editTakenSilently, [&] { coverLine(from, to); }, change);
    if (taken)
        showEdit();
    return taken;
}

bool changeWholeWorld(WorldChange kind, const std::function<void()>& change) {
    const auto takes = [kind] {
        if (kind == WorldChange::anew)
            return worldTakesCommand();
        if (kind == WorldChange::onShown)
            return editTaken();
        // newSize is left, and is never refused.
        return true;
    };
    const bool taken = recordChange(takes, coverWholeWorld, change);
    if (taken)
        notePatternGone();
    return taken;
}

// A run keeps the world at both ends, never in between, so its steps read
// nothing back for it.
void beginLongChange(LongChange kind) {
    if (kind == LongChange::stroke) {
        // Returning before beginUndoStep keeps a repeated begin from opening a second step that
        // the single end wouldn't close.
        if (strokeOpen)
            return;
        strokeOpen = true;
    }
    beginUndoStep();
    // A stroke's pieces cover their own lines through changeAlongLine.
    if (kind != LongChange::stroke)
        coverWholeWorld();
}

void endLongChange(LongChange kind) {
    if (kind == LongChange::stroke) {
        if (!strokeOpen)
            return;
        strokeOpen = false;
    }
    endUndoStep();
    notePatternGone();
}

bool strokeHeld() {
    return strokeOpen;
}
