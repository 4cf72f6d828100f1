// Drives one pattern reader on arbitrary bytes (the format is fixed when the
// target is built: TESSEL_FUZZ_FORMAT) and compares what it gives with the
// plain second reading: the same world cells, the same numbers of cells set
// and dropped, a problem found by both or by neither. Origins at the int
// limits catch sums that would wrap around into the world. The name, the
// descriptions and the rule's text must agree too, and so must the format
// detection with its plain reading; the reading by content then runs with
// every cell checked to lie inside the world. (Inputs stay far below the
// bounds on kept descriptions, which the plain reading leaves out.) The
// input compressed with gzip must read as the input itself (gzip inputs,
// among the seeds, go through the inflating above).
#include "fuzz/plainreading.h"
#include "patterns/gzip.h"
#include "patterns/pattern.h"
#include "tests/fixtures/gzipped.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int worldWidth = 64;
constexpr int worldHeight = 48;

constexpr int origins[][2] = {
    {worldWidth / 2, worldHeight / 2},
    {INT_MAX, INT_MAX},
    {INT_MIN, INT_MIN},
    {-5, worldHeight + 5},
};

using CellList = std::vector<std::pair<int, int>>;

void collectCell(void* context, int x, int y) {
    static_cast<CellList*>(context)->push_back({x, y});
}

void checkCell(void*, int x, int y) {
    if (x < 0 || x >= worldWidth || y < 0 || y >= worldHeight) {
        std::fprintf(stderr, "cell (%d, %d) outside the world\n", x, y);
        std::abort();
    }
}

[[noreturn]] void fail(const char* what, int ox, int oy) {
    std::fprintf(stderr, "the reader and the plain reading disagree on %s, origin (%d, %d)\n", what,
                 ox, oy);
    std::abort();
}

void compare(std::string_view bytes, int ox, int oy) {
    CellList cells;
    const PatternResult result = readPatternAs(TESSEL_FUZZ_FORMAT, bytes, ox, oy, worldWidth,
                                               worldHeight, collectCell, &cells);
    PlainReading plain = readPlainly(TESSEL_FUZZ_FORMAT, bytes, ox, oy, worldWidth, worldHeight);
    std::sort(cells.begin(), cells.end());
    std::sort(plain.cells.begin(), plain.cells.end());
    if (cells != plain.cells)
        fail("the cells", ox, oy);
    if (result.cellsSet != plain.set || result.cellsDropped != plain.dropped)
        fail("the count of cells set or dropped", ox, oy);
    if (!result.problem.empty() != plain.problem || result.refused != plain.refused)
        fail("the finding of a problem", ox, oy);
    if (result.name != plain.name || result.descriptions != plain.descriptions)
        fail("the name or the descriptions", ox, oy);
    if (result.rule != plain.rule)
        fail("the rule's text", ox, oy);
}

// The oracle of the gzip reader is the text it inflates to.
void compareGzipped(std::string_view bytes) {
    if (isGzip(bytes))
        return;
    const std::string data = gzipped(std::string(bytes));
    CellList cells, inflatedCells;
    const PatternResult plain = readPatternBytes(bytes, worldWidth / 2, worldHeight / 2,
                                                 worldWidth, worldHeight, collectCell, &cells);
    const PatternResult inflated =
        readPatternBytes(data, worldWidth / 2, worldHeight / 2, worldWidth, worldHeight,
                         collectCell, &inflatedCells);
    if (cells != inflatedCells || plain.cellsSet != inflated.cellsSet ||
        plain.cellsDropped != inflated.cellsDropped || plain.problem != inflated.problem ||
        plain.refused != inflated.refused || plain.name != inflated.name ||
        plain.descriptions != inflated.descriptions || plain.rule != inflated.rule ||
        plain.generation != inflated.generation) {
        std::fprintf(stderr, "the text and its gzip data read differently\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto& origin : origins)
        compare(bytes, origin[0], origin[1]);
    if (detectFormat(bytes) != detectPlainly(bytes)) {
        std::fprintf(stderr, "format detection and the plain reading disagree\n");
        std::abort();
    }
    readPatternBytes(bytes, worldWidth / 2, worldHeight / 2, worldWidth, worldHeight, checkCell,
                     nullptr);
    compareGzipped(bytes);
    return 0;
}
