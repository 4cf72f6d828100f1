// The editing commands over the selection, the floating paste and
// Tessel's own copy. Each command that changes cells acts on the generation
// on screen, as every edit does, through world/change.h.
#include "world/edits.h"

#include "desktop/clipboard.h"
#include "edit/patterntext.h"
#include "edit/paste.h"
#include "edit/selection.h"
#include "engine/cellbox.h"
#include "engine/world.h"
#include "ground/state.h"
#include "ground/text.h"
#include "patterns/pattern.h"
#include "patterns/statepattern.h"
#include "world/change.h"
#include "world/lifecycle.h"
#include "world/plane.h"

#include <GL/glut.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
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
    if (!worldTakesCommand() || !prepareEdit())
        return std::nullopt;
    const CellBox box = selectedBox();
    std::vector<unsigned char> cells = readSelectedCells(box);
    const std::size_t live = std::size_t(std::count_if(
        cells.begin(), cells.end(), [](unsigned char cell) { return cell != 0; }));
    if (live > largestPatchCells) {
        tell("The selection holds %s, more than the %zu Tessel can lift at once\n",
             cellCount((long long)live).c_str(), largestPatchCells);
        return std::nullopt;
    }
    turnAlphasIntoStates(cells);
    return patchFromBytes(cells.data(), box.width, box.height, trimmed);
}

// The placed cells that land in the world take their states, one draw
// for each state.
void setPlacedCells(const PatchPlacement& placement) {
    if (placement.states.empty()) {
        setCellsAlive(placement.inside);
        return;
    }
    for (const CellsInState& group : cellsByState(placement.inside, placement.states))
        setCellsInState(group.cells, group.state);
}

// Tessel's own copy, and the RLE text on the CLIPBOARD for other programs.
void offerCopy(const CellPatch& patch) {
    state.edit.copy = patch;
    state.edit.copied = true;
    offerClipboardText(patchAsStateRle(patch, state.rule));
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
    changeBoxes({box}, [&] { clearBox(box); });  // or says why not
}




// Whether a pasted text's rule is the rule in force: a rule of two states
// as readDeclaredRule reads it, one of more as readStateRule does.
bool isRuleInForce(const std::string& declared) {
    const RuleReading reading = readDeclaredRule(declared);
    if (reading.accepted)
        return StateRule(reading.rule) == state.rule;
    StatePatternResult stated;
    readDeclaredStateRule(declared, stated);
    return stated.rule.accepted && stated.rule.rule == state.rule;
}

// The rule a pasted text declares, said when it isn't the rule in force;
// it isn't put in force.
void tellPastedRule(const std::string& declared) {
    if (declared.empty())
        return;
    if (!isRuleInForce(declared))
        tell("The pasted pattern was made for the rule %s; Tessel runs %s\n",
             harmlessText(declared).c_str(), formatStateRule(state.rule).c_str());
}

// How a paste's lines name where its text came from.
struct PasteWords {
    const char* refusal;  // starts the line of a paste that floats nothing
    const char* holder;   // what held the text
    const char* pattern;  // the pattern in it
};

PasteWords wordsFor(PastedFrom from) {
    if (from == PastedFrom::drop)
        return {"Nothing dropped", "the dropped text", "the dropped pattern"};
    return {"Nothing to paste", "the clipboard", "the clipboard's pattern"};
}

// The clause with a capital, to start a line.
std::string capitalised(std::string clause) {
    if (!clause.empty() && clause[0] >= 'a' && clause[0] <= 'z')
        clause[0] = char(clause[0] - 'a' + 'A');
    return clause;
}

// A text in a format Tessel reads may still give no cell: it breaks off
// before the first, or all of them lie beyond the reach of a paste.
std::string whyNoPattern(const PastedPattern& pattern, const PasteWords& words) {
    const std::string of = words.pattern;
    if (!pattern.problem.empty())
        return of + " is broken, " + harmlessText(pattern.problem);
    if (pattern.farCells > 0)
        return of + " lies beyond the " + std::to_string(2 * pasteReach) + " x " +
               std::to_string(2 * pasteReach) + " cells about its origin that a paste takes";
    return std::string(words.holder) + " holds no pattern Tessel reads";
}

// What is wrong with a pasted text, or "" when it holds a pattern (then
// `pattern` is it).
std::string readPattern(const std::string& text, PastedPattern& pattern, const PasteWords& words) {
    pattern = readPastedPattern(text);
    const std::string of = words.pattern;
    switch (pattern.kind) {
    case PastedKind::pattern: return "";
    case PastedKind::noPattern: return whyNoPattern(pattern, words);
    case PastedKind::moreStates: return of + " is " + harmlessText(pattern.problem);
    case PastedKind::tooLarge:
        return of + " has more than " + std::to_string(largestPatchCells) + " live cells";
    }
    return "";
}

// The cells of a pasted text too far from the others to travel with them.
void tellFarCells(long long farCells, const PasteWords& words) {
    if (farCells > 0)
        tell("%s has %s beyond the %d x %d cells about its origin that a paste takes; %s "
             "left out\n",
             capitalised(words.pattern).c_str(), cellCount(farCells).c_str(), 2 * pasteReach,
             2 * pasteReach, farCells == 1 ? "it is" : "they are");
}

// Floats the pattern read from a text, with its lines.
void floatPattern(PastedPattern& pattern, const PasteWords& words) {
    if (!pattern.problem.empty())
        tell("%s is broken, %s; the cells read up to there float\n",
             capitalised(words.pattern).c_str(), harmlessText(pattern.problem).c_str());
    tellFarCells(pattern.farCells, words);
    tellPastedRule(pattern.rule);
    paste() = floatPatch(std::move(pattern.patch));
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
    const bool quarter = turn == PatchTurn::clockwise || turn == PatchTurn::anticlockwise;
    makePlaneHold(quarter ? turnedBox(selectedBox()) : selectedBox());
    const CellBox from = selectedBox();
    const CellBox to = quarter ? turnedBox(from) : from;
    const PatchPlacement placement =
        placePatch(turnedPatch(*patch, turn), {to.x, to.y}, state.worldWidth, state.worldHeight);
    // The selection turns with the cells, in the same step of the history.
    changeBoxes({from, placement.area}, [&] {
        clearBox(from);
        clearBox(placement.area);
        setPlacedCells(placement);
        select(placement.area);
    });  // liftSelection made sure the world takes it
    tellDropped(quarter ? "Turn" : "Flip", placement.dropped);
}

}  // namespace

void selectAllCells() {
    const std::vector<unsigned char> cells = readShownCells();
    select(cells.empty() ? CellBox{0, 0, 0, 0}
                         : liveCellsBox(cells.data(), state.worldWidth, state.worldHeight));
    if (!hasSelection())
        tell("There are no live cells to select\n");
    glutPostRedisplay();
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
void clearSelectionOrDropPaste() {
    if (paste().floating) {
        paste() = FloatingPaste{};
        glutPostRedisplay();
    } else if (!tellNothingSelected("clear")) {
        clearSelectedCells();
    }
}

void floatPastedText(const std::string& text, PastedFrom from) {
    const PasteWords words = wordsFor(from);
    PastedPattern pattern;
    const std::string fault = readPattern(text, pattern, words);
    if (fault.empty())
        floatPattern(pattern, words);
    else
        tell("%s: %s\n", words.refusal, fault.c_str());
    glutPostRedisplay();
}

// Tessel's own copy stands in only for a clipboard without an owner or
// without text.
void startPaste() {
    const std::optional<std::string> text = fetchClipboardText();
    if (text) {
        floatPastedText(*text, PastedFrom::clipboard);
        return;
    }
    const std::string fault = clipboardFetchProblem();
    if (clipboardHadNoText() && state.edit.copied) {
        tell("Pasting Tessel's own copy: %s\n", fault.c_str());
        paste() = floatPatch(state.edit.copy);
    } else if (clipboardHadNoText()) {
        tell("Nothing to paste: %s, and nothing was copied in Tessel\n", fault.c_str());
    } else {
        tell("Nothing to paste: %s\n", fault.c_str());
    }
    glutPostRedisplay();
}

void turnSelectionOrPaste(PatchTurn turn) {
    if (paste().floating) {
        turnFloatingPaste(paste(), turn);
        glutPostRedisplay();
    } else {
        turnSelection(turn);
    }
}

// On the plane the world first grows to hold the paste, wherever it lands.
// Cells of states the rule in force doesn't have are left out, with a line.
bool placePaste(Cell pointer) {
    Cell corner = pasteCorner(paste(), pointer);
    const Cell moved =
        makePlaneHold({corner.x, corner.y, paste().patch.width, paste().patch.height});
    corner = {corner.x + moved.x, corner.y + moved.y};
    long long beyondRule = 0;
    const CellPatch* laid = &paste().patch;
    CellPatch kept;  // a patch of two states is laid as it is, uncopied
    if (!laid->states.empty()) {
        kept = patchUpToState(*laid, highestState(state.rule), &beyondRule);
        laid = &kept;
    }
    const PatchPlacement placement =
        placePatch(*laid, corner, state.worldWidth, state.worldHeight);
    if (!changeBoxes({placement.area}, [&] { setPlacedCells(placement); }))
        return false;  // the paste floats on until the world is back
    if (beyondRule > 0)
        tell("Paste: %s in %s the rule %s doesn't have %s left out\n",
             cellCount(beyondRule).c_str(), beyondRule == 1 ? "a state" : "states",
             formatStateRule(state.rule).c_str(), beyondRule == 1 ? "was" : "were");
    tellDropped("Paste", placement.dropped);
    paste() = FloatingPaste{};
    return true;
}
