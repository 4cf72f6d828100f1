#include "edit/patterntext.h"

#include "patterns/pattern.h"
#include "patterns/statepattern.h"
#include "patterns/writer.h"

#include <algorithm>
#include <optional>

std::string patchAsRle(const CellPatch& patch, const std::string& rule) {
    const std::vector<unsigned char> cells = bytesOfPatch(patch);
    WorldRecord record;
    // The record only points into `cells`, so that vector has to live until the encoding is done.
    record.cells = cells.data();
    record.width = patch.width;
    record.height = patch.height;
    record.rule = rule;
    return encodeRlePattern(record);
}

std::string patchAsStateRle(const CellPatch& patch, const StateRule& rule) {
    if (rule.states <= 2)
        return patchAsRle(patch, formatStateRule(rule));
    const std::vector<unsigned char> cells = bytesOfPatch(patch);
    WorldRecord record;
    record.cells = cells.data();
    record.width = patch.width;
    record.height = patch.height;
    record.rule = formatStateRule(rule);
    return encodeStateRlePattern(record);
}

namespace {

// The cells read, in the coordinates of a world of side 2 * pasteReach
// centred on the text's origin; stops keeping them past largestPatchCells.
struct Gathered {
    std::vector<Cell> cells;
    std::vector<unsigned char> states;  // each cell's, when read with states
    bool tooMany = false;
};

// `context` is the Gathered that readPastedPattern passes along with this function. Exactly
// largestPatchCells cells are still kept; one more sets `tooMany`, and the paste then gets no
// patch at all rather than part of one.
void gatherCell(void* context, int x, int y) {
    Gathered& gathered = *static_cast<Gathered*>(context);
    if (gathered.cells.size() < largestPatchCells)
        gathered.cells.push_back({x, y});
    else
        gathered.tooMany = true;
}

void gatherState(void* context, int x, int y, int cellState) {
    Gathered& gathered = *static_cast<Gathered*>(context);
    if (gathered.cells.size() < largestPatchCells) {
        gathered.cells.push_back({x, y});
        gathered.states.push_back((unsigned char)cellState);
    } else {
        gathered.tooMany = true;
    }
}

CellPatch trimmedPatch(std::vector<Cell> cells, std::vector<unsigned char> states) {
    CellPatch patch;
    if (cells.empty())
        return patch;
    int left = cells[0].x, right = left, bottom = cells[0].y, top = bottom;
    for (Cell cell : cells) {
        left = std::min(left, cell.x);
        right = std::max(right, cell.x);
        bottom = std::min(bottom, cell.y);
        top = std::max(top, cell.y);
    }
    for (Cell& cell : cells)
        cell = {cell.x - left, cell.y - bottom};
    patch.width = right - left + 1;
    patch.height = top - bottom + 1;
    patch.live = std::move(cells);
    patch.states = std::move(states);
    sortPatchCells(patch);  // Life 1.06 may list a cell twice
    dropPlainStates(patch);
    return patch;
}

// The kind of a text read, from what the reading gathered.
PastedKind kindOf(const Gathered& gathered) {
    if (gathered.tooMany)
        return PastedKind::tooLarge;
    return gathered.cells.empty() ? PastedKind::noPattern : PastedKind::pattern;
}

// The text read with its states, when it is of a rule of more than two
// states that Tessel runs, or an MCell text; none otherwise, for the
// reading of two states to stand.
std::optional<PastedPattern> readStatedPaste(std::string_view text) {
    Gathered gathered;
    const int side = 2 * pasteReach;
    const StatePatternResult result =
        readStatePatternBytes(text, pasteReach, pasteReach, side, side, gatherState, &gathered);
    const bool mcell = result.pattern.format == PatternFormat::mcell;
    if (result.pattern.refused || !result.rule.accepted || (result.rule.rule.states <= 2 && !mcell))
        return std::nullopt;
    PastedPattern pasted;
    pasted.problem = result.pattern.problem;
    // An MCell text may name its rule by its game alone.
    pasted.rule = result.pattern.rule.empty() && mcell ? formatStateRule(result.rule.rule)
                                                        : result.pattern.rule;
    pasted.farCells = result.pattern.cellsDropped;
    pasted.kind = kindOf(gathered);
    if (pasted.kind == PastedKind::pattern)
        pasted.patch = trimmedPatch(std::move(gathered.cells), std::move(gathered.states));
    return pasted;
}

PastedPattern readTwoStatePaste(std::string_view text) {
    Gathered gathered;
    const int side = 2 * pasteReach;
    const PatternResult result =
        readPatternBytes(text, pasteReach, pasteReach, side, side, gatherCell, &gathered);
    PastedPattern pasted;
    pasted.problem = result.problem;
    pasted.rule = result.rule;
    pasted.farCells = result.cellsDropped;
    // Text of a format Tessel doesn't read holds no pattern for a paste.
    if (!isReadable(result.format))
        pasted.problem.clear();
    if (!isReadable(result.format))
        pasted.kind = PastedKind::noPattern;
    else if (result.refused)
        pasted.kind = PastedKind::moreStates;
    else
        pasted.kind = kindOf(gathered);
    if (pasted.kind == PastedKind::pattern)
        pasted.patch = trimmedPatch(std::move(gathered.cells), {});
    return pasted;
}

}  // namespace

// Texts of two states are read once, as they always were.
PastedPattern readPastedPattern(std::string_view text) {
    PastedPattern pasted = readTwoStatePaste(text);
    const bool statesAsked = pasted.kind == PastedKind::moreStates ||
                             (pasted.kind == PastedKind::noPattern &&
                              detectFormat(text) == PatternFormat::mcell);
    if (statesAsked)
        if (std::optional<PastedPattern> stated = readStatedPaste(text))
            return std::move(*stated);
    return pasted;
}
