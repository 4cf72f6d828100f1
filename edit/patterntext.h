// Patches as pattern text and back: what a copy puts onto the clipboard
// and what a paste makes of the clipboard's text. GL-free.
#pragma once

#include "edit/patch.h"
#include "rules/staterule.h"

#include <string>
#include <string_view>

// The patch's live cells as RLE: the "x = W, y = H, rule = RULE" header
// and the runs, no "#" lines.
std::string patchAsRle(const CellPatch& patch, const std::string& rule);

// The patch as a copy puts it on the clipboard under `rule`: patchAsRle's
// "b" and "o" for a rule of two states, multi-state RLE ("." dead, "A"
// alive, "B" and on for the other states) for more, the rule spelt by
// formatStateRule.
std::string patchAsStateRle(const CellPatch& patch, const StateRule& rule);

// What a text holds for a paste.
enum class PastedKind {
    pattern,     // live cells in a format Tessel reads
    noPattern,   // no live cell in any format Tessel reads
    moreStates,  // a pattern of a rule with more than two states that Tessel
                 // doesn't run, or of states its rule doesn't have
    tooLarge,    // more than largestPatchCells live cells
};

// The reach of a pasted pattern: cells this far or farther from the middle
// of the text's own coordinates can't be put with the others into any world.
constexpr int pasteReach = 1 << 15;

struct PastedPattern {
    PastedKind kind = PastedKind::noPattern;
    CellPatch patch;           // trimmed to the live cells, the text's top row on top;
                               // with their states for a Generations or WireWorld text
    long long farCells = 0;    // live cells beyond pasteReach, left out of the patch
    std::string problem;       // what is wrong with a broken text; empty when nothing is
    std::string rule;          // the rule the text declares, as written; empty for none
};

// Reads `text` in any pattern format Tessel reads, as a file of it would be
// read; positions in the text only place its cells relative to each other.
// Multi-state RLE and MCell texts of a Generations rule or WireWorld give
// their cells with their states.
PastedPattern readPastedPattern(std::string_view text);
