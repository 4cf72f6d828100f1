/*
 * Writes a patch as RLE by way of its byte layout, and reads pattern text by gathering live cells
 * through a callback, settling what kind of text it was, and trimming the cells to their box. The
 * patch is built only for the kind `pattern`; the rule and the count of far cells are passed on
 * for every kind.
 */
#include "edit/patterntext.h"

#include "patterns/pattern.h"
#include "patterns/writer.h"

#include <algorithm>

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

namespace {

// The cells read, in the coordinates of a world of side 2 * pasteReach
// centred on the text's origin; stops keeping them past largestPatchCells.
struct Gathered {
    std::vector<Cell> cells;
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

CellPatch trimmedPatch(std::vector<Cell> cells) {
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
    // Sorting gives the order a CellPatch promises and also brings equal cells side by side, the
    // only place std::unique finds them.
    std::sort(cells.begin(), cells.end(),
              [](Cell a, Cell b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    // Life 1.06 may list a cell twice.
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    patch.width = right - left + 1;
    patch.height = top - bottom + 1;
    patch.live = std::move(cells);
    return patch;
}

}  // namespace

PastedPattern readPastedPattern(std::string_view text) {
    Gathered gathered;
    // With a reach of 32768 the side is 65536 and the text's origin sits in the middle, which
    // leaves room for negative coordinates.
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
    // The order of the tests matters: a refused text reports `moreStates` even if no cell was
    // gathered from it, instead of passing for an empty one.
    if (!isReadable(result.format))
        pasted.kind = PastedKind::noPattern;
    else if (result.refused)
        pasted.kind = PastedKind::moreStates;
    else if (gathered.tooMany)
        pasted.kind = PastedKind::tooLarge;
    else if (gathered.cells.empty())
        pasted.kind = PastedKind::noPattern;
    else
        pasted.kind = PastedKind::pattern;
    if (pasted.kind == PastedKind::pattern)
        pasted.patch = trimmedPatch(std::move(gathered.cells));
    return pasted;
}
