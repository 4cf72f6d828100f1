// Recording the steps of the undo history from the world on the graphics
// card, and writing them back.
#include "engine/undo.h"

#include "edit/patch.h"
#include "engine/cellbox.h"
#include "engine/home.h"
#include "engine/population.h"
#include "engine/world.h"
#include "ground/state.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <unordered_map>

namespace {

// The step being recorded. A sparse step keeps the states of the cells it
// covers; a whole step keeps the whole picture at its start, one bit a cell
// while it holds only dead and live cells, else one byte.
struct OpenStep {
    int depth = 0;                 // begins not yet matched by an end
    bool whole = false;
    std::vector<bool> pictureBefore;  // whole: alive or not, rows from the bottom
    std::vector<unsigned char> statesBefore;  // whole, of more states: each cell's alpha
                                              // byte; pictureBefore is empty then
    std::unordered_map<std::int64_t, unsigned char> covered;  // sparse: cell key -> alpha before
    GenerationMark before = {0, WorldHolds::counted};
    WorldSides size = {0, 0};       // the world's size at the start
    CellBox selection = {0, 0, 0, 0};  // the selection at the start
    PlaneOrigin origin = {0, 0};    // where the world lay on the plane at the start
    EdgeMode edges = EdgeMode::die; // and the edge mode
    StateRule rule;                 // and the rule
    bool moved = false;             // the world moved on the plane since: `shift`
    Cell shift = {0, 0};            // where the picture before lies in the world now
};

UndoHistory history;
OpenStep openStep;
UndoReadBacks readBacks = {0, 0};

std::int64_t cellKey(Cell cell) {
    return std::int64_t(cell.y) * (std::int64_t(1) << 32) + std::uint32_t(cell.x);
}

Cell keyCell(std::int64_t key) {
    return {int(std::uint32_t(key)), int(key >> 32)};
}

WorldSides worldSides() {
    return {state.worldWidth, state.worldHeight};
}

// How the counter stands to the world once the world holds the picture, as
// it does when a step starts or ends (prepareEdit, or a frame's refresh).
GenerationMark presentMark() {
    WorldHolds holds = state.worldHolds;
    if (holds == WorldHolds::nextGeneration)
        holds = state.snapshotStale ? WorldHolds::counted : WorldHolds::shownGeneration;
    return {state.generation, holds};
}

// The picture can't be read while a world size waits for the restore of the
// old world into the new one, nor written while the world is held.
bool pictureReadable() {
    return !worldAwaitsRestore();
}

// The picture's cells, one byte each; empty when it can't be read.
std::vector<unsigned char> readPicture() {
    std::vector<unsigned char> cells = readShownCells();
    readBacks.calls += 1;
    readBacks.cells += std::int64_t(cells.size());
    return cells;
}

// Whether the picture kept at the start holds more states than dead and alive.
bool statesKept() {
    return !openStep.statesBefore.empty();
}

// The cells of the picture kept at the start.
std::size_t keptCellCount() {
    return statesKept() ? openStep.statesBefore.size() : openStep.pictureBefore.size();
}

// The alpha byte of cell `index` of the picture kept at the start.
unsigned char keptAlpha(std::size_t index) {
    if (statesKept())
        return openStep.statesBefore[index];
    return openStep.pictureBefore[index] ? 255 : 0;
}

// The cells in any state but dead of a picture `width` cells wide, rows
// from the bottom, with their alpha bytes as a record keeps them.
struct StatedCells {
    std::vector<Cell> cells;
    std::vector<unsigned char> alphas;  // empty while all are 255
};

template <typename AlphaAt>
StatedCells statedCellsOf(std::size_t count, int width, AlphaAt alphaAt) {
    StatedCells stated;
    for (std::size_t i = 0; i < count; ++i)
        if (const unsigned char alpha = alphaAt(i))
            addRecordedCell(stated.cells, stated.alphas,
                            {int(i % std::size_t(width)), int(i / std::size_t(width))}, alpha);
    return stated;
}

StatedCells keptCells() {
    return statedCellsOf(keptCellCount(), openStep.size.width, keptAlpha);
}

StatedCells pictureCells(const std::vector<unsigned char>& picture) {
    return statedCellsOf(picture.size(), state.worldWidth,
                         [&](std::size_t i) { return picture[i]; });
}

// Records a cell whose alpha byte went from `before` to `after`.
void noteCellChange(UndoRecord* record, Cell cell, unsigned char before, unsigned char after) {
    if (before == after)
        return;
    if (before == 0)
        addRecordedCell(record->born, record->bornAlpha, cell, after);
    else if (after == 0)
        addRecordedCell(record->died, record->diedAlpha, cell, before);
    else
        record->restated.push_back({cell, before, after});
}

// The cells that differ between the picture kept at the start and `after`,
// in the order of the cells.
void collectWholeChanges(const std::vector<unsigned char>& after, UndoRecord* record) {
    if (after.size() != keptCellCount())
        return;  // unreadable: nothing known to have changed
    const std::size_t width = std::size_t(state.worldWidth);
    const auto cellAt = [width](std::size_t i) { return Cell{int(i % width), int(i / width)}; };
    if (statesKept()) {
        const std::vector<unsigned char>& before = openStep.statesBefore;
        for (std::size_t i = 0; i < after.size(); ++i)
            if (after[i] != before[i])
                noteCellChange(record, cellAt(i), before[i], after[i]);
        return;
    }
    const std::vector<bool>& before = openStep.pictureBefore;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const unsigned char was = before[i] ? 255 : 0;
        if (after[i] != was)
            noteCellChange(record, cellAt(i), was, after[i]);
    }
}

// The cells of a box of the world, one byte each, rows from the bottom.
std::vector<unsigned char> readBox(const CellBox& box) {
    std::vector<unsigned char> alpha(std::size_t(box.width) * std::size_t(box.height), 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    enterWorld(WorldAccess::read);
    glReadPixels(box.x, box.y, box.width, box.height, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    leaveWorld();
    readBacks.calls += 1;
    readBacks.cells += std::int64_t(alpha.size());
    return alpha;
}

unsigned char alphaIn(const std::vector<unsigned char>& alpha, const CellBox& box, Cell cell) {
    const std::size_t row = std::size_t(cell.y - box.y);
    return alpha[row * std::size_t(box.width) + std::size_t(cell.x - box.x)];
}

// Whether the step covers every cell from (x0, y0) to (x1 - 1, y1 - 1) already.
bool allCovered(int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!openStep.covered.count(cellKey({x, y})))
                return false;
    return true;
}

// Keeps the states of the listed cells the step doesn't cover yet, those
// inside the world, read in one box around them.
void coverListed(const std::vector<Cell>& cells) {
    std::vector<Cell> fresh;
    for (Cell cell : cells)
        if (insideWorld(cell) && !openStep.covered.count(cellKey(cell)))
            fresh.push_back(cell);
    if (fresh.empty())
        return;
    CellBox around = {fresh.front().x, fresh.front().y, 1, 1};
    for (Cell cell : fresh) {
        const int x1 = std::max(around.x + around.width, cell.x + 1);
        const int y1 = std::max(around.y + around.height, cell.y + 1);
        around.x = std::min(around.x, cell.x);
        around.y = std::min(around.y, cell.y);
        around.width = x1 - around.x;
        around.height = y1 - around.y;
    }
    const std::vector<unsigned char> alpha = readBox(around);
    for (Cell cell : fresh)
        openStep.covered.try_emplace(cellKey(cell), alphaIn(alpha, around, cell));
}

// The covered cells in rows from the bottom, as keys.
std::vector<std::int64_t> sortedCoveredKeys() {
    std::vector<std::int64_t> keys;
    keys.reserve(openStep.covered.size());
    for (const auto& entry : openStep.covered)
        keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The covered cells are read again in bands of at most this many rows.
constexpr int bandRows = 64;

// A band's box is read at once when it holds at most four times as many
// cells as the covered ones in it, plus this many; beyond, each run of
// covered cells along a row is read on its own.
constexpr std::size_t boxReadSlack = 4096;

// Records a covered cell whose state differs from the one kept.
void noteChange(UndoRecord* record, std::int64_t key, unsigned char alpha) {
    noteCellChange(record, keyCell(key), openStep.covered[key], alpha);
}

// The box around the cells of keys[begin, end), sorted.
CellBox boxAround(const std::vector<std::int64_t>& keys, std::size_t begin, std::size_t end) {
    int xMin = keyCell(keys[begin]).x;
    int xMax = xMin;
    for (std::size_t i = begin; i < end; ++i) {
        xMin = std::min(xMin, keyCell(keys[i]).x);
        xMax = std::max(xMax, keyCell(keys[i]).x);
    }
    const int yMin = keyCell(keys[begin]).y;
    const int yMax = keyCell(keys[end - 1]).y;
    return {xMin, yMin, xMax - xMin + 1, yMax - yMin + 1};
}

// The changes among the covered cells keys[begin, end): one read of the box
// around them when they fill most of it, else a read for each run.
void collectBand(const std::vector<std::int64_t>& keys, std::size_t begin, std::size_t end,
                 UndoRecord* record) {
    const CellBox around = boxAround(keys, begin, end);
    const std::size_t area = std::size_t(around.width) * std::size_t(around.height);
    if (area <= 4 * (end - begin) + boxReadSlack) {
        const std::vector<unsigned char> alpha = readBox(around);
        for (std::size_t i = begin; i < end; ++i)
            noteChange(record, keys[i], alphaIn(alpha, around, keyCell(keys[i])));
        return;
    }
    for (std::size_t i = begin; i < end;) {
        std::size_t runEnd = i + 1;
        while (runEnd < end && keys[runEnd] == keys[runEnd - 1] + 1)
            ++runEnd;
        const Cell first = keyCell(keys[i]);
        const std::vector<unsigned char> alpha = readBox({first.x, first.y, int(runEnd - i), 1});
        for (std::size_t k = i; k < runEnd; ++k)
            noteChange(record, keys[k], alpha[k - i]);
        i = runEnd;
    }
}

// The covered cells that changed, read again band by band: a stroke or a
// box is read in a few boxes around it, whatever its length.
void collectSparseChanges(UndoRecord* record) {
    const std::vector<std::int64_t> keys = sortedCoveredKeys();
    for (std::size_t begin = 0; begin < keys.size();) {
        const int lastRow = keyCell(keys[begin]).y + bandRows - 1;
        std::size_t end = begin + 1;
        while (end < keys.size() && keyCell(keys[end]).y <= lastRow)
            ++end;
        collectBand(keys, begin, end, record);
        begin = end;
    }
}

// Rows from the bottom, then columns: the order of the records' cells.
bool cellBefore(Cell a, Cell b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

// The changes of a whole step across moves on the plane: the picture kept
// at the start lies `shift` away in the world as it is now, and its cells
// may lie outside it.
void collectMovedChanges(const std::vector<unsigned char>& after, UndoRecord* record) {
    StatedCells before = keptCells();
    for (Cell& cell : before.cells)
        cell = {cell.x + openStep.shift.x, cell.y + openStep.shift.y};
    const StatedCells now = pictureCells(after);
    // Both lists run in the same order: walked side by side, the cells of
    // only one are born or died, those of both may have changed state.
    std::size_t i = 0, j = 0;
    while (i < before.cells.size() || j < now.cells.size()) {
        const bool takeNow = i == before.cells.size() ||
                             (j < now.cells.size() && cellBefore(now.cells[j], before.cells[i]));
        const bool takeBefore = !takeNow && (j == now.cells.size() ||
                                             cellBefore(before.cells[i], now.cells[j]));
        if (takeNow) {
            addRecordedCell(record->born, record->bornAlpha, now.cells[j],
                            recordedAlpha(now.alphas, j));
            ++j;
        } else if (takeBefore) {
            addRecordedCell(record->died, record->diedAlpha, before.cells[i],
                            recordedAlpha(before.alphas, i));
            ++i;
        } else {
            noteCellChange(record, now.cells[j], recordedAlpha(before.alphas, i),
                           recordedAlpha(now.alphas, j));
            ++i;
            ++j;
        }
    }
}

void collectChanges(UndoRecord* record) {
    record->sizeBefore = openStep.size;
    record->sizeAfter = worldSides();
    if (openStep.moved) {
        record->sizeBefore = worldSides();
        if (openStep.whole)
            collectMovedChanges(readPicture(), record);
        else
            collectSparseChanges(record);
    } else if (worldSides() != openStep.size) {
        record->kind = StepKind::worldSize;
        StatedCells before = keptCells();
        record->died = std::move(before.cells);
        record->diedAlpha = std::move(before.alphas);
        // Until the old world is drawn into the new, the world after is the
        // one before, stretched; redo makes it the same way.
        record->stretched = !pictureReadable();
        if (!record->stretched) {
            StatedCells after = pictureCells(readPicture());
            record->born = std::move(after.cells);
            record->bornAlpha = std::move(after.alphas);
        }
    } else if (openStep.whole) {
        collectWholeChanges(readPicture(), record);
    } else {
        collectSparseChanges(record);
    }
}

bool recordsChange(const UndoRecord& record) {
    return record.kind == StepKind::worldSize || !record.born.empty() || !record.died.empty() ||
           !record.restated.empty() ||
           record.edgesBefore != record.edgesAfter ||
           record.before.generation != record.after.generation;
}

// The listed cells in the states their alpha bytes give (`alphas` empty:
// all alive), one draw for each state.
void writeStatedCells(const std::vector<Cell>& cells, const std::vector<unsigned char>& alphas) {
    if (alphas.empty()) {
        setCellsAlive(cells);
        return;
    }
    // Grouped by alpha: the group's state is the byte itself.
    for (const CellsInState& group : cellsByState(cells, alphas))
        setCellsInState(group.cells, stateOfAlpha((unsigned char)group.state));
}

// The restated cells, moved by `shift`, in their states before (forward
// false) or after.
void writeRestated(const std::vector<RestatedCell>& restated, bool forward, Cell shift) {
    if (restated.empty())
        return;
    std::vector<Cell> cells;
    std::vector<unsigned char> alphas;
    cells.reserve(restated.size());
    alphas.reserve(restated.size());
    for (const RestatedCell& change : restated) {
        cells.push_back({change.cell.x + shift.x, change.cell.y + shift.y});
        alphas.push_back(forward ? change.after : change.before);
    }
    writeStatedCells(cells, alphas);
}

// The snapshot becomes a world of `size` with the listed cells in their
// states; the restore after the size change draws it into the world.
void replaceSnapshot(WorldSides size, const std::vector<Cell>& live,
                     const std::vector<unsigned char>& alphas) {
    std::vector<unsigned char> alpha(std::size_t(size.width) * std::size_t(size.height), 0);
    for (std::size_t i = 0; i < live.size(); ++i) {
        const Cell cell = live[i];
        if (cell.x >= 0 && cell.x < size.width && cell.y >= 0 && cell.y < size.height)
            alpha[std::size_t(cell.y) * std::size_t(size.width) + std::size_t(cell.x)] =
                recordedAlpha(alphas, i);
    }
    bindSnapshot();
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, size.width, size.height, 0, GL_ALPHA,
                 GL_UNSIGNED_BYTE, alpha.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    noteSnapshotReplaced();
    forgetStepCount();
}

// A covered cell of a sparse step takes some fifty bytes, one of a whole
// step a bit (and a byte for a moment, read back): a box of a good part of
// a large world, such as a clear of a big selection or a paste whose two far
// cells span the world, is kept as the whole picture.
constexpr std::int64_t largeBoxFloor = 4096;

bool isLargeBox(std::int64_t cells) {
    const std::int64_t world = std::int64_t(state.worldWidth) * state.worldHeight;
    return cells > largeBoxFloor && 16 * cells >= world;
}

}  // namespace

void beginUndoStep() {
    if (openStep.depth++ > 0)
        return;
    openStep.whole = false;
    openStep.pictureBefore.clear();
    openStep.statesBefore.clear();
    openStep.covered.clear();
    openStep.before = presentMark();
    openStep.size = worldSides();
    openStep.selection = state.edit.selection;
    openStep.moved = false;
    openStep.shift = {0, 0};
    openStep.origin = worldOrigin();
    openStep.edges = edgeMode();
    openStep.rule = state.rule;
}

void coverCells(const CellBox& box) {
    if (openStep.depth == 0 || openStep.whole)
        return;
    const int x0 = std::max(box.x, 0);
    const int y0 = std::max(box.y, 0);
    const int x1 = std::min(box.x + box.width, state.worldWidth);
    const int y1 = std::min(box.y + box.height, state.worldHeight);
    if (x0 >= x1 || y0 >= y1 || allCovered(x0, y0, x1, y1))
        return;
    if (isLargeBox(std::int64_t(x1 - x0) * (y1 - y0))) {
        coverWholeWorld();
        return;
    }
    const CellBox inside = {x0, y0, x1 - x0, y1 - y0};
    const std::vector<unsigned char> alpha = readBox(inside);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            openStep.covered.try_emplace(cellKey({x, y}), alphaIn(alpha, inside, {x, y}));
}

void coverLine(Cell from, Cell to) {
    if (openStep.depth == 0 || openStep.whole)
        return;
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // Pieces of the line, each read in the one small box around it.
    constexpr int pieceSteps = 64;
    for (int first = 0; first <= steps; first += pieceSteps) {
        std::vector<Cell> band;
        for (int s = first; s <= std::min(first + pieceSteps - 1, steps); ++s) {
            const double t = steps == 0 ? 0.0 : double(s) / steps;
            const Cell on = {int(std::lround(from.x + t * dx)), int(std::lround(from.y + t * dy))};
            // A line's pixels lie within half a cell of it across its run.
            for (int k = -1; k <= 1; ++k)
                band.push_back(alongX ? Cell{on.x, on.y + k} : Cell{on.x + k, on.y});
        }
        coverListed(band);
    }
}

void coverWholeWorld() {
    if (openStep.depth == 0 || openStep.whole)
        return;
    // An unreadable picture (a world size awaiting its window) counts as empty.
    std::vector<unsigned char> cells = readPicture();
    const std::size_t count = std::size_t(state.worldWidth) * std::size_t(state.worldHeight);
    cells.resize(count, 0);
    // Cells covered before have changed since: their kept states count.
    for (const auto& [key, alpha] : openStep.covered) {
        const Cell cell = keyCell(key);
        if (insideWorld(cell))
            cells[std::size_t(cell.y) * std::size_t(state.worldWidth) + std::size_t(cell.x)] = alpha;
    }
    openStep.covered.clear();
    openStep.whole = true;
    const bool twoStates = std::all_of(cells.begin(), cells.end(), [](unsigned char alpha) {
        return alpha == 0 || alpha == 255;
    });
    if (!twoStates) {
        openStep.statesBefore = std::move(cells);
        return;
    }
    std::vector<bool>& before = openStep.pictureBefore;
    before.assign(count, false);
    for (std::size_t i = 0; i < count; ++i)
        before[i] = cells[i] != 0;
}

void endUndoStep() {
    if (openStep.depth == 0 || --openStep.depth > 0)
        return;
    UndoRecord record;
    record.before = openStep.before;
    collectChanges(&record);
    record.after = presentMark();
    record.selectionBefore = openStep.selection;
    record.selectionAfter = state.edit.selection;
    const PlaneOrigin origin = worldOrigin();
    record.originX = origin.x;
    record.originY = origin.y;
    record.originBeforeX = openStep.origin.x;
    record.originBeforeY = openStep.origin.y;
    record.edgesBefore = openStep.edges;
    record.edgesAfter = edgeMode();
    record.ruleBefore = openStep.rule;
    record.ruleAfter = state.rule;
    openStep.pictureBefore = std::vector<bool>();
    openStep.statesBefore = std::vector<unsigned char>();
    openStep.covered.clear();
    if (recordsChange(record))
        addRecord(history, std::move(record));
}

void shiftOpenUndoStep(int dx, int dy) {
    if (openStep.depth == 0)
        return;
    openStep.moved = true;
    openStep.shift = {openStep.shift.x + dx, openStep.shift.y + dy};
    std::unordered_map<std::int64_t, unsigned char> shifted;
    for (const auto& [key, alpha] : openStep.covered) {
        const Cell cell = keyCell(key);
        const Cell moved = {cell.x + dx, cell.y + dy};
        if (insideWorld(moved))
            shifted.emplace(cellKey(moved), alpha);
    }
    openStep.covered = std::move(shifted);
}

bool undoStepOpen() {
    return openStep.depth > 0;
}

void writeRecordCells(const UndoRecord& record, bool forward, Cell shift) {
    const auto shifted = [shift](const std::vector<Cell>& cells) {
        if (shift == Cell{0, 0})
            return cells;
        std::vector<Cell> moved;
        moved.reserve(cells.size());
        for (Cell cell : cells)
            moved.push_back({cell.x + shift.x, cell.y + shift.y});
        return moved;
    };
    writeStatedCells(shifted(forward ? record.born : record.died),
                     forward ? record.bornAlpha : record.diedAlpha);
    setCellsInState(shifted(forward ? record.died : record.born), deadState);
    writeRestated(record.restated, forward, shift);
}

void replaceSnapshotOfSize(const UndoRecord& record, bool forward) {
    if (forward && !record.stretched)
        replaceSnapshot(record.sizeAfter, record.born, record.bornAlpha);
    else
        replaceSnapshot(record.sizeBefore, record.died, record.diedAlpha);
}

const UndoRecord* takeUndoRecord() {
    return takeUndo(history);
}

const UndoRecord* takeRedoRecord() {
    return takeRedo(history);
}

void dropUndoHistory() {
    clearHistory(history);
}

bool canUndo() {
    return history.done > 0;
}

bool canRedo() {
    return history.done < history.records.size();
}

void forgetUndoHistory() {
    clearHistory(history);
    openStep = OpenStep{};
}

std::size_t undoHistoryBytes() {
    return history.bytes;
}

UndoReadBacks undoReadBacks() {
    return readBacks;
}
