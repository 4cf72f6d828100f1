/*
 * Keeps undo steps in one deque that `done` splits in two. Undo and redo just move that index and
 * hand out a pointer into the deque, good until addRecord or clearHistory removes the step. A new
 * step cuts off the redoable tail, then may push old steps out at the front, with `bytes` adjusted
 * through recordBytes each time.
 */
#include "edit/history.h"

std::size_t recordBytes(const UndoRecord& record) {
    return sizeof record + (record.born.size() + record.died.size()) * sizeof(Cell) +
           record.bornAlpha.size() + record.diedAlpha.size() +
           record.restated.size() * sizeof(RestatedCell);
}

void addRecordedCell(std::vector<Cell>& cells, std::vector<unsigned char>& alphas, Cell cell,
                     unsigned char alpha) {
    const bool stated = !alphas.empty() || alpha != 255;
    // Runs before the push, so the fill covers just the earlier cells: alphas 255, 255, 7 store
    // nothing until the 7, which first writes two 255s.
    if (alphas.empty() && alpha != 255)
        alphas.assign(cells.size(), 255);
    cells.push_back(cell);
    if (stated)
        alphas.push_back(alpha);
}

void addRecord(UndoHistory& history, UndoRecord record) {
    while (history.records.size() > history.done) {
        history.bytes -= recordBytes(history.records.back());
        history.records.pop_back();
    }
    // Counted by their sizes: no room to spare.
    record.born.shrink_to_fit();
    record.died.shrink_to_fit();
    record.bornAlpha.shrink_to_fit();
    record.diedAlpha.shrink_to_fit();
    record.restated.shrink_to_fit();
    history.bytes += recordBytes(record);
    history.records.push_back(std::move(record));
    history.done = history.records.size();
    // A step bigger than the whole limit goes too, leaving `done` at 0.
    while (history.bytes > history.limit && !history.records.empty()) {
        history.bytes -= recordBytes(history.records.front());
        history.records.pop_front();
        history.done -= 1;
    }
}

const UndoRecord* takeUndo(UndoHistory& history) {
    if (history.done == 0)
        return nullptr;
    history.done -= 1;
    return &history.records[history.done];
}

const UndoRecord* takeRedo(UndoHistory& history) {
    if (history.done == history.records.size())
        return nullptr;
    history.done += 1;
    return &history.records[history.done - 1];
}

void clearHistory(UndoHistory& history) {
    history.records.clear();
    history.done = 0;
    history.bytes = 0;
}
