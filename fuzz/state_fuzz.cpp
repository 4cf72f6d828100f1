// Drives the readers of cells with states on arbitrary bytes, the format
// told by content: every cell given lies inside the world, with a state
// from 1 to the rule's highest (255 under a rule that isn't read), the
// count of cells set is the count given, and a problem or a refusal is one
// printable line. The cells read under a rule that is read are written by
// encodeStateRle and must read back as the same cells under the same rule.
// Whatever the two-state readers read (under a rule of at most two states)
// the readers of states read alike: the same cells, each of state 1, the
// same counts, box and problem.
#include "patterns/statepattern.h"
#include "patterns/writer.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int worldWidth = 64;
constexpr int worldHeight = 48;

constexpr int origins[][2] = {
    {worldWidth / 2, worldHeight / 2},
    {INT_MAX, INT_MAX},
    {INT_MIN, INT_MIN},
    {-5, worldHeight + 5},
};

struct World {
    std::vector<unsigned char> cells = std::vector<unsigned char>(worldWidth * worldHeight);
    long long given = 0;
    bool outside = false;
    int highest = highestFileState;
    bool stateOutOfRange = false;
};

void setCell(void* context, int x, int y, int state) {
    World& world = *static_cast<World*>(context);
    ++world.given;
    if (x < 0 || x >= worldWidth || y < 0 || y >= worldHeight) {
        world.outside = true;
        return;
    }
    if (state < 1 || state > highestFileState)
        world.stateOutOfRange = true;
    world.cells[std::size_t(y) * worldWidth + x] = (unsigned char)state;
}

[[noreturn]] void fail(const char* what, const std::string& text = "") {
    std::fprintf(stderr, "%s\n%s", what, text.c_str());
    std::abort();
}

bool printableLine(const std::string& line) {
    for (char c : line)
        if (c == '\n' || c == '\r')
            return false;
    return true;
}

World readWorld(std::string_view bytes, int ox, int oy, StatePatternResult& result) {
    World world;
    result = readStatePatternBytes(bytes, ox, oy, worldWidth, worldHeight, setCell, &world);
    if (world.outside)
        fail("a cell outside the world");
    if (world.stateOutOfRange)
        fail("a state outside 1 to 255");
    if (world.given != result.pattern.cellsSet)
        fail("the count of cells set isn't the count given");
    if (!printableLine(result.pattern.problem) || !printableLine(result.rule.problem))
        fail("a problem of more than one line");
    if (result.rule.accepted)
        for (unsigned char state : world.cells)
            if (state > highestState(result.rule.rule))
                fail("a state past the rule's highest");
    return world;
}

void setLiveCell(void* context, int x, int y) {
    World& world = *static_cast<World*>(context);
    ++world.given;
    if (x >= 0 && x < worldWidth && y >= 0 && y < worldHeight)
        world.cells[std::size_t(y) * worldWidth + x] = 1;
}

void compareWithTwoStates(std::string_view bytes, int ox, int oy, const World& world,
                          const StatePatternResult& result) {
    World live;
    const PatternResult two =
        readPatternBytes(bytes, ox, oy, worldWidth, worldHeight, setLiveCell, &live);
    if (two.refused || (result.rule.accepted && result.rule.rule.states > 2))
        return;
    const auto sameBox = [](const std::optional<PatternBox>& a, const std::optional<PatternBox>& b) {
        return a.has_value() == b.has_value() &&
               (!a || (a->left == b->left && a->right == b->right && a->top == b->top &&
                       a->bottom == b->bottom));
    };
    if (live.cells != world.cells || two.cellsSet != result.pattern.cellsSet ||
        two.cellsDropped != result.pattern.cellsDropped || two.problem != result.pattern.problem ||
        result.pattern.refused || !sameBox(two.box, result.pattern.box))
        fail("the readers of states and of two states read a two-state file differently");
}

void checkRoundTrip(const World& world, const StatePatternResult& result) {
    if (!result.rule.accepted || result.pattern.refused)
        return;
    WorldRecord record;
    record.cells = world.cells.data();
    record.width = worldWidth;
    record.height = worldHeight;
    record.rule = formatStateRule(result.rule.rule);
    const std::string text = encodeStateRle(record);
    StatePatternResult again;
    const World reread = readWorld(text, worldWidth / 2, worldHeight / 2, again);
    if (reread.cells != world.cells)
        fail("the written states read back differently", text);
    if (!again.pattern.problem.empty() || !again.rule.accepted ||
        again.rule.rule != result.rule.rule || again.pattern.cellsDropped != 0)
        fail("the written states read back with a complaint", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto& origin : origins) {
        StatePatternResult result;
        const World world = readWorld(bytes, origin[0], origin[1], result);
        compareWithTwoStates(bytes, origin[0], origin[1], world, result);
        if (origin[0] == worldWidth / 2)
            checkRoundTrip(world, result);
    }
    return 0;
}
