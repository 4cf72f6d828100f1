// The editing commands and the Select tool.
#include "input/edit.h"

#include "app/clipboard.h"
#include "app/speed.h"
#include "app/state.h"
#include "app/text.h"
#include "app/worldstate.h"
#include "edit/patterntext.h"
#include "edit/selection.h"
#include "engine/cellbox.h"
#include "engine/undo.h"
#include "engine/world.h"
#include "patterns/pattern.h"
#include "view/view.h"

#include <GL/glut.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>

namespace {

// One line on stdout, shown at once.
template <typename... Values>
void tell(const char* format, Values... values) {
    std::printf(format, values...);
    std::fflush(stdout);
}

std::string cellCount(long long count) {
    return countOf(count, "cell", "cells");
}

// "1 cell lies ... and was dropped", "2 cells lie ... and were dropped".
void tellDropped(const char* what, long long dropped) {
    if (dropped > 0)
        tell("%s: %s %s outside the world and %s dropped\n", what, cellCount(dropped).c_str(),
             dropped == 1 ? "lies" : "lie", dropped == 1 ? "was" : "were");
}

// The selection as far as it lies in the world, which may have become
// smaller since.
CellBox selectedBox() {
    return clippedBox(state.edit.selection, state.worldWidth, state.worldHeight);
}

void select(const CellBox& box) {
    state.edit.selection = box;
}

FloatingPaste& paste() {
    return state.edit.paste;
}

// A held world (app/worldstate.h) takes no edit and gives no cells: the
// window doesn't cover the back buffer; nor does a world waiting for the
// window to take its new size. Says so, and false then.
bool worldEditable() {
    if (prepareEdit())
        return true;
    tellWhyWorldTakesNoEdit();
    return false;
}

// Every command that changes cells goes through here, as one step of the
// undo history that covers `boxes`, the cells the change may write. The
// generation on screen comes back first, so that the change acts on what
// the user sees, and the next frame shows it. False, and nothing changed,
// while the world is held.
template <typename Change>
bool changeCells(std::initializer_list<CellBox> boxes, Change change) {
    beginUndoStep();
    const bool editable = worldEditable();
    if (editable) {
        for (const CellBox& box : boxes)
            coverCells(box);
        change();
        state.snapshotStale = true;
        glutPostRedisplay();
    }
    endUndoStep();
    return editable;
}

bool hasSelection() {
    return !isEmptyBox(selectedBox());
}

// The cells of `box` as the picture shows them. While the world steps every
// frame the back buffer already holds the generation after the picture's,
// and the snapshot holds the picture's.
std::vector<unsigned char> readSelectedCells(const CellBox& box) {
    if (!steppingEveryFrame())
        return readBoxCells(box);
    const std::vector<unsigned char> shown = readShownCells();
    std::vector<unsigned char> cells;
    cells.reserve(std::size_t(box.width) * box.height);
    for (int y = box.y; y < box.y + box.height; ++y) {
        const auto row = shown.begin() + std::ptrdiff_t(y) * state.worldWidth + box.x;
        cells.insert(cells.end(), row, row + box.width);
    }
    return cells;
}

// The selected cells, lifted as they are; none when there are more than a
// patch holds, with one line saying so.
std::optional<CellPatch> liftSelection(bool trimmed) {
    if (!worldEditable())
        return std::nullopt;
    const CellBox box = selectedBox();
    const std::vector<unsigned char> cells = readSelectedCells(box);
    const std::size_t live = std::size_t(std::count_if(
        cells.begin(), cells.end(), [](unsigned char cell) { return cell != 0; }));
    if (live > largestPatchCells) {
        tell("The selection holds %s, more than the %zu Tessel can lift at once\n",
             cellCount((long long)live).c_str(), largestPatchCells);
        return std::nullopt;
    }
    return patchFromBytes(cells.data(), box.width, box.height, trimmed);
}

// Tessel's own copy, and the RLE text on the CLIPBOARD for other programs.
void offerCopy(const CellPatch& patch) {
    state.edit.copy = patch;
    state.edit.copied = true;
    offerClipboardText(patchAsRle(patch, formatRule(state.rule)));
}

void selectAll() {
    const std::vector<unsigned char> cells = readShownCells();
    select(cells.empty() ? CellBox{0, 0, 0, 0}
                         : liveCellsBox(cells.data(), state.worldWidth, state.worldHeight));
    if (!hasSelection())
        tell("There are no live cells to select\n");
    glutPostRedisplay();
}

bool tellNothingSelected(const char* command) {
    if (hasSelection())
        return false;
    tell("Nothing is selected to %s: select cells with the Select tool (b) or Ctrl+A\n",
         command);
    return true;
}

bool copySelection(const char* command) {
    if (tellNothingSelected(command))
        return false;
    const std::optional<CellPatch> patch = liftSelection(true);
    if (!patch)
        return false;
    if (patch->live.empty()) {
        tell("The selection holds no live cells; nothing was copied\n");
        return false;
    }
    offerCopy(*patch);
    return true;
}

void clearSelectedCells() {
    const CellBox box = selectedBox();
    changeCells({box}, [&] { clearBox(box); });  // or says why not
}

void copyCells() {
    if (copySelection("copy"))
        tell("Copied %s\n", cellCount((long long)state.edit.copy.live.size()).c_str());
}

void cutCells() {
    if (!copySelection("cut"))
        return;
    clearSelectedCells();
    tell("Cut %s\n", cellCount((long long)state.edit.copy.live.size()).c_str());
}

// Delete and Backspace drop a floating paste before they clear anything.
void clearOrDrop() {
    if (paste().floating) {
        paste() = FloatingPaste{};
        glutPostRedisplay();
    } else if (!tellNothingSelected("clear")) {
        clearSelectedCells();
    }
}

// The rule a pasted text declares, said when it isn't the rule in force;
// it isn't put in force.
void tellPastedRule(const std::string& declared) {
    if (declared.empty())
        return;
    const RuleReading reading = readDeclaredRule(declared);
    if (!reading.accepted || reading.rule != state.rule)
        tell("The pasted pattern was made for the rule %s; Tessel runs %s\n",
             harmlessText(declared).c_str(), formatRule(state.rule).c_str());
}

// A text in a format Tessel reads may still give no cell: it breaks off
// before the first, or all of them lie beyond the reach of a paste.
std::string whyNoPattern(const PastedPattern& pattern) {
    if (!pattern.problem.empty())
        return "the clipboard's pattern is broken, " + harmlessText(pattern.problem);
    if (pattern.farCells > 0)
        return "the clipboard's pattern lies beyond the " + std::to_string(2 * pasteReach) +
               " x " + std::to_string(2 * pasteReach) + " cells about its origin that a paste takes";
    return "the clipboard holds no pattern Tessel reads";
}

// What is wrong with the clipboard's text for a paste, or "" when it holds
// a pattern (then `pattern` is it).
std::string readClipboardPattern(PastedPattern& pattern) {
    const std::optional<std::string> text = fetchClipboardText();
    if (!text)
        return clipboardFetchProblem();
    pattern = readPastedPattern(*text);
    switch (pattern.kind) {
    case PastedKind::pattern: return "";
    case PastedKind::noPattern: return whyNoPattern(pattern);
    case PastedKind::moreStates:
        return "the clipboard's pattern is " + harmlessText(pattern.problem);
    case PastedKind::tooLarge:
        return "the clipboard's pattern has more than " + std::to_string(largestPatchCells) +
               " live cells";
    }
    return "";
}

void startPaste() {
    PastedPattern pattern;
    const std::string fault = readClipboardPattern(pattern);
    if (fault.empty()) {
        if (!pattern.problem.empty())
            tell("The clipboard's pattern is broken, %s; the cells read up to there float\n",
                 harmlessText(pattern.problem).c_str());
        tellPastedRule(pattern.rule);
        paste() = floatPatch(std::move(pattern.patch));
        paste().leftOut = pattern.farCells;
    } else if (state.edit.copied) {
        tell("Pasting Tessel's own copy: %s\n", fault.c_str());
        paste() = floatPatch(state.edit.copy);
    } else {
        tell("Nothing to paste: %s, and nothing was copied in Tessel\n", fault.c_str());
    }
    glutPostRedisplay();
}

// A quarter turn about the selection's centre, or a flip in place: the
// selected box is lifted, and its cells, dead ones included, are laid
// down turned, over what lies there. The selection follows them.
void turnSelection(PatchTurn turn) {
    if (tellNothingSelected("turn or flip"))
        return;
    const std::optional<CellPatch> patch = liftSelection(false);
    if (!patch)
        return;
    const CellBox from = selectedBox();
    const bool quarter = turn == PatchTurn::clockwise || turn == PatchTurn::anticlockwise;
    const CellBox to = quarter ? turnedBox(from) : from;
    const PatchPlacement placement =
        placePatch(turnedPatch(*patch, turn), {to.x, to.y}, state.worldWidth, state.worldHeight);
    changeCells({from, placement.area}, [&] {
        clearBox(from);
        clearBox(placement.area);
        setCellsAlive(placement.inside);
    });  // liftSelection made sure the world takes it
    select(placement.area);
    tellDropped(quarter ? "Turn" : "Flip", placement.dropped);
}

void turnSelectionOrPaste(PatchTurn turn) {
    if (paste().floating) {
        turnFloatingPaste(paste(), turn);
        glutPostRedisplay();
    } else {
        turnSelection(turn);
    }
}

}  // namespace

void tellWhyWorldTakesNoEdit() {
    if (worldHeld())
        tell("%s\n", heldWorldLine().c_str());
    else
        tell("Not now: the window is still taking the new world size\n");
}

bool runEditCommand(unsigned char key) {
    switch (key) {
    case selectAllKey: selectAll(); return true;
    case copyKey: copyCells(); return true;
    case cutKey: cutCells(); return true;
    case pasteKey: startPaste(); return true;
    case deleteKey: case backspaceKey: clearOrDrop(); return true;
    case turnClockwiseKey: turnSelectionOrPaste(PatchTurn::clockwise); return true;
    case turnAnticlockwiseKey: turnSelectionOrPaste(PatchTurn::anticlockwise); return true;
    case flipLeftRightKey: turnSelectionOrPaste(PatchTurn::flipLeftRight); return true;
    case flipTopBottomKey: turnSelectionOrPaste(PatchTurn::flipTopBottom); return true;
    default: return false;
    }
}

void startSelecting(int x, int y) {
    const Cell cell = windowToCell(x, y);
    state.edit.selecting = cell != noCell;
    state.edit.selectFrom = cell;
    state.edit.selectMoved = false;
    if (!state.edit.selecting)
        select({0, 0, 0, 0});  // a click where no cell is drawn
    glutPostRedisplay();
}

// Cells beside the world aren't selected; a drag wholly beside it selects
// nothing.
void extendSelection(int x, int y) {
    if (!state.edit.selecting)
        return;
    state.edit.selectMoved = true;
    const Cell cell = windowToCell(x, y);
    if (cell == noCell)
        return;  // above the horizon: the box stays as it was
    select(clippedBox(boxBetween(state.edit.selectFrom, cell), state.worldWidth,
                      state.worldHeight));
    glutPostRedisplay();
}

void finishSelecting() {
    if (state.edit.selecting && !state.edit.selectMoved) {
        select({0, 0, 0, 0});
        glutPostRedisplay();
    }
    state.edit.selecting = false;
}

void notePointer(int x, int y) {
    state.pointerX = x;
    state.pointerY = y;
    if (paste().floating)
        glutPostRedisplay();
}

void onPassiveMotion(int x, int y) {
    notePointer(x, y);
}

// A click where no cell is drawn places nothing and keeps the paste.
bool placeFloatingPaste(int x, int y) {
    if (!paste().floating)
        return false;
    notePointer(x, y);
    const Cell pointer = windowToCell(x, y);
    if (pointer == noCell)
        return true;
    const PatchPlacement placement = placePatch(paste().patch, pasteCorner(paste(), pointer),
                                                state.worldWidth, state.worldHeight);
    if (!changeCells({placement.area}, [&] { setCellsAlive(placement.inside); }))
        return true;  // the paste floats on until the world is back
    tellDropped("Paste", placement.dropped + paste().leftOut);
    paste() = FloatingPaste{};
    return true;
}
