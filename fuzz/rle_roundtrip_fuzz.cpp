// Whatever cells a pattern file gives, the RLE writer's text for them must
// read back as exactly the same cells: any bytes are read into a world,
// written as RLE, with or without wrapped edges, and read again.
#include "patterns/pattern.h"
#include "patterns/rules.h"
#include "patterns/writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int worldWidth = 64;
constexpr int worldHeight = 48;

using Cells = std::vector<unsigned char>;

void setCell(void* context, int x, int y) {
    (*static_cast<Cells*>(context))[std::size_t(y) * worldWidth + x] = 1;
}

Cells readCells(std::string_view bytes, PatternResult* result) {
    Cells cells(std::size_t(worldWidth) * worldHeight);
    *result = readPatternBytes(bytes, worldWidth / 2, worldHeight / 2, worldWidth, worldHeight,
                               setCell, &cells);
    return cells;
}

[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s; the saved text:\n%s", what, text.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    PatternResult first;
    const Cells cells = readCells(bytes, &first);
    WorldRecord world;
    world.cells = cells.data();
    world.width = worldWidth;
    world.height = worldHeight;
    world.wrapEdges = size > 0 && data[0] % 2;
    world.name = std::string(bytes.substr(0, 40));
    const std::string text = encodeRle(world);
    PatternResult again;
    if (readCells(text, &again) != cells)
        fail("the saved cells read back differently", text);
    if (again.format != PatternFormat::rle || !again.problem.empty() || classifyRule(again.rule) == RuleKind::otherTwoStates ||
        again.cellsDropped != 0)
        fail("the saved text reads back with a complaint", text);
    return 0;
}
