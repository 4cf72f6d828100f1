// Where a file's cells go in the world.
#include "patterns/formats.h"
#include "patterns/gzip.h"
#include "patterns/macrocell.h"
#include "patterns/statepattern.h"

#include <algorithm>
#include <climits>

namespace {

// Collects the bounding box of the live cells, file coordinates.
struct Bounds {
    long long left = LLONG_MAX, right = LLONG_MIN;  // right and bottom inclusive
    long long top = LLONG_MAX, bottom = LLONG_MIN;
    bool empty() const { return left > right; }
};

void measureRun(void* context, long long x, long long y, long long length) {
    Bounds& bounds = *static_cast<Bounds*>(context);
    bounds.left = std::min(bounds.left, x);
    bounds.right = std::max(bounds.right, x + length - 1);
    bounds.top = std::min(bounds.top, y);
    bounds.bottom = std::max(bounds.bottom, y);
}

// File cell (x, y) goes to world cell (dx + x, dy - y): upright, as y grows
// downward in files and upward in the world.
struct Placement {
    long long dx, dy;
    int width, height;
    CellSink sink;
    void* context;
    long long set = 0;
    long long dropped = 0;
    StateSink stateSink = nullptr;  // placing states: instead of `sink`
};

long long addSaturated(long long sum, long long more) {
    return more > LLONG_MAX - sum ? LLONG_MAX : sum + more;
}

// File coordinates are within farthestCoordinate and dx, dy within a few
// times that, so none of these sums can overflow.
void placeRun(void* context, long long x, long long y, long long length) {
    Placement& placement = *static_cast<Placement*>(context);
    const long long worldY = placement.dy - y;
    const long long start = placement.dx + x;
    const long long first = std::max(start, 0LL);
    const long long end = std::min(start + length, (long long)placement.width);
    if (worldY < 0 || worldY >= placement.height || first >= end) {
        placement.dropped = addSaturated(placement.dropped, length);
        return;
    }
    for (long long worldX = first; worldX < end; ++worldX)
        placement.sink(placement.context, int(worldX), int(worldY));
    placement.set = addSaturated(placement.set, end - first);
    placement.dropped = addSaturated(placement.dropped, length - (end - first));
}

// placeRun for a state: the world sink of states through the cell sink's
// context, one cell at a time.
struct StateCell {
    Placement* placement;
    int state;
};

void placeStateCell(void* context, int x, int y) {
    const StateCell& cell = *static_cast<StateCell*>(context);
    cell.placement->stateSink(cell.placement->context, x, y, cell.state);
}

void placeStateRun(void* context, long long x, long long y, long long length, int state) {
    Placement& placement = *static_cast<Placement*>(context);
    StateCell cell{&placement, state};
    Placement through = placement;
    through.sink = placeStateCell;
    through.context = &cell;
    through.set = through.dropped = 0;
    placeRun(&through, x, y, length);
    placement.set = addSaturated(placement.set, through.set);
    placement.dropped = addSaturated(placement.dropped, through.dropped);
}

void measureStateRun(void* context, long long x, long long y, long long length, int) {
    measureRun(context, x, y, length);
}

using Reader = PatternResult (*)(std::string_view bytes, RunSink sink, void* context);

Reader readerFor(PatternFormat format) {
    switch (format) {
    case PatternFormat::life106: return readLife106;
    case PatternFormat::rle: return readRle;
    case PatternFormat::plaintext: return readPlaintext;
    default: break;
    }
    return nullptr;
}

// Macrocell files are always positioned; their reader expands only what
// lies inside the world, the window of file cells computed here.
PatternResult placeMacrocell(std::string_view bytes, int ox, int oy, int width, int height,
                             CellSink sink, void* context) {
    Placement placement{ox, (long long)oy - 1 + height % 2, width, height, sink, context};
    const FileWindow window{-placement.dx, placement.dy - height + 1, width - 1 - placement.dx,
                            placement.dy};
    PatternResult result = readMacrocell(bytes, window, placeRun, &placement);
    result.cellsSet = placement.set;
    result.cellsDropped = addSaturated(result.cellsDropped, placement.dropped);
    return result;
}

}  // namespace

namespace {

struct Reading {
    PatternFormat format;
    std::string_view text;
};

// Leniency: editors may start a file with a UTF-8 byte order mark. Life
// 1.05 files keep theirs as they always did, as picture text.
Reading chooseReading(std::string_view bytes) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, byteOrderMark.size()) == byteOrderMark) {
        const std::string_view text = bytes.substr(byteOrderMark.size());
        const PatternFormat format = detectFormat(text);
        if (format != PatternFormat::life105)
            return {format, text};
    }
    return {detectFormat(bytes), bytes};
}

// Where placePattern puts the box: positioned cells at the centre plus
// their file position, y turned upward; the others centred by integer
// halves, the lower-left corner at (-(w / 2), -(h / 2)).
PatternBox boxAroundCentre(const Bounds& bounds, bool positioned) {
    if (positioned)
        return {bounds.left, -bounds.bottom, bounds.right, -bounds.top};
    const long long w = bounds.right - bounds.left + 1;
    const long long h = bounds.bottom - bounds.top + 1;
    return {-(w / 2), -(h / 2), w - 1 - w / 2, h - 1 - h / 2};
}

// Life 1.05 places its cells itself, so it reads into a world far larger
// than any Tessel makes, its centre in the middle of int's range; the
// cells are at most as many as the file's bytes.
constexpr int life105Centre = 1 << 30;

void measureCell(void* context, int x, int y) {
    measureRun(context, x - (long long)life105Centre, -(y - (long long)life105Centre), 1);
}

std::optional<PatternBox> measureLife105(std::string_view bytes) {
    Bounds bounds;
    readLife105(bytes, life105Centre, life105Centre, INT_MAX, INT_MAX, measureCell, &bounds);
    if (bounds.empty())
        return std::nullopt;
    return boxAroundCentre(bounds, true);
}

}  // namespace

PatternResult readPatternBytes(std::string_view bytes, int ox, int oy, int width, int height,
                               CellSink sink, void* context) {
    if (isGzip(bytes))
        return readGzipBytes(bytes, ox, oy, width, height, sink, context);
    const Reading reading = chooseReading(bytes);
    return readPatternAs(reading.format, reading.text, ox, oy, width, height, sink, context);
}

std::optional<PatternBox> measurePatternBytes(std::string_view bytes) {
    if (isGzip(bytes))
        return measureGzipBytes(bytes);
    const Reading reading = chooseReading(bytes);
    if (!isReadable(reading.format))
        return std::nullopt;
    if (reading.format == PatternFormat::macrocell) {
        const PatternResult measured = readMacrocell(reading.text, {0, 0, -1, -1}, nullptr, nullptr);
        return measured.refused ? std::nullopt : measured.box;
    }
    const Reader reader = readerFor(reading.format);
    if (!reader)
        return measureLife105(reading.text);
    Bounds bounds;
    const PatternResult measured = reader(reading.text, measureRun, &bounds);
    if (measured.refused || bounds.empty())
        return std::nullopt;
    return boxAroundCentre(bounds, measured.positioned);
}

PatternResult readPatternAs(PatternFormat format, std::string_view bytes, int ox, int oy,
                            int width, int height, CellSink sink, void* context) {
    if (!isReadable(format)) {
        PatternResult unreadable;
        unreadable.format = format;
        unreadable.refused = true;
        unreadable.problem =
            format == PatternFormat::mcell ? describeMCellFile(bytes) : describeUnreadable(format);
        return unreadable;
    }
    if (format == PatternFormat::macrocell)
        return placeMacrocell(bytes, ox, oy, width, height, sink, context);
    const Reader reader = readerFor(format);
    if (!reader)
        return readLife105(bytes, ox, oy, width, height, sink, context);
    // A first reading finds the bounding box that an unpositioned pattern
    // is centred by; the second places the cells.
    Bounds bounds;
    PatternResult measured = reader(bytes, measureRun, &bounds);
    measured.format = format;
    if (measured.refused || bounds.empty())
        return measured;
    // Positions follow bounded grids: a world of even height spans rows
    // -height / 2 to height / 2 - 1 from the top, so there row 0 lies just
    // below the centre.
    Placement placement{ox, (long long)oy - 1 + height % 2, width, height, sink, context};
    const PatternBox box = boxAroundCentre(bounds, measured.positioned);
    if (!measured.positioned) {
        // File cell (left, bottom) goes to the box's lower-left corner.
        placement.dx = ox + box.left - bounds.left;
        placement.dy = oy + box.bottom + bounds.bottom;
    }
    PatternResult result = reader(bytes, placeRun, &placement);
    result.format = format;
    result.box = box;
    result.cellsSet = placement.set;
    result.cellsDropped = placement.dropped;
    return result;
}

namespace {

using StateReader = StatePatternResult (*)(std::string_view bytes, StateRunSink sink,
                                           void* context);

// As readPatternAs places the runs of a reader: measured, then placed.
StatePatternResult placeStates(StateReader reader, std::string_view bytes, int ox, int oy,
                               int width, int height, StateSink sink, void* context) {
    Bounds bounds;
    StatePatternResult measured = reader(bytes, measureStateRun, &bounds);
    if (measured.pattern.refused || bounds.empty())
        return measured;
    Placement placement{ox, (long long)oy - 1 + height % 2, width, height, nullptr, context};
    placement.stateSink = sink;
    const PatternBox box = boxAroundCentre(bounds, measured.pattern.positioned);
    if (!measured.pattern.positioned) {
        placement.dx = ox + box.left - bounds.left;
        placement.dy = oy + box.bottom + bounds.bottom;
    }
    StatePatternResult result = reader(bytes, placeStateRun, &placement);
    result.pattern.box = box;
    result.pattern.cellsSet = placement.set;
    result.pattern.cellsDropped = placement.dropped;
    return result;
}

StatePatternResult placeStateMacrocell(std::string_view bytes, int ox, int oy, int width,
                                       int height, StateSink sink, void* context) {
    Placement placement{ox, (long long)oy - 1 + height % 2, width, height, nullptr, context};
    placement.stateSink = sink;
    const FileWindow window{-placement.dx, placement.dy - height + 1, width - 1 - placement.dx,
                            placement.dy};
    StatePatternResult result = readStateMacrocell(bytes, window, placeStateRun, &placement);
    result.pattern.cellsSet = placement.set;
    result.pattern.cellsDropped = addSaturated(result.pattern.cellsDropped, placement.dropped);
    return result;
}

// A two-state format's live cells as cells of state 1.
struct LiveCells {
    StateSink sink;
    void* context;
};

void giveLiveCell(void* context, int x, int y) {
    const LiveCells& cells = *static_cast<LiveCells*>(context);
    cells.sink(cells.context, x, y, 1);
}

StatePatternResult readInflatedStates(std::string_view bytes, int ox, int oy, int width,
                                      int height, StateSink sink, void* context) {
    std::string text;
    const Inflation inflation = inflateGzip(bytes, text);
    if (inflation == Inflation::tooLarge || isGzip(text)) {
        // The refusals readGzipBytes gives, and no cells.
        StatePatternResult refused;
        refused.pattern = readGzipBytes(bytes, ox, oy, 0, 0, nullptr, nullptr);
        return refused;
    }
    StatePatternResult result = readStatePatternBytes(text, ox, oy, width, height, sink, context);
    if (inflation != Inflation::whole && !result.pattern.refused)
        result.pattern.problem = std::string("its gzip data ") +
                                 (inflation == Inflation::cut ? "stops short" : "is damaged") +
                                 " after " + std::to_string(text.size()) + " bytes of text";
    return result;
}

}  // namespace

StatePatternResult readStatePatternBytes(std::string_view bytes, int ox, int oy, int width,
                                         int height, StateSink sink, void* context) {
    if (isGzip(bytes))
        return readInflatedStates(bytes, ox, oy, width, height, sink, context);
    const Reading reading = chooseReading(bytes);
    StatePatternResult result;
    switch (reading.format) {
    case PatternFormat::rle:
        return placeStates(readStateRle, reading.text, ox, oy, width, height, sink, context);
    case PatternFormat::mcell:
        result = placeStates(readMCell, reading.text, ox, oy, width, height, sink, context);
        result.pattern.format = PatternFormat::mcell;
        return result;
    case PatternFormat::macrocell:
        return placeStateMacrocell(reading.text, ox, oy, width, height, sink, context);
    default: break;
    }
    LiveCells cells{sink, context};
    result.pattern = readPatternAs(reading.format, reading.text, ox, oy, width, height,
                                   giveLiveCell, &cells);
    readDeclaredStateRule(result.pattern.rule, result);
    return result;
}
