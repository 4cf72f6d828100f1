// The RLE writer: what the RLE reader reads, laid out as other Life
// programs write it.
#include "patterns/writer.h"

#include "ground/text.h"

#include <algorithm>

namespace {

// Body lines stay within this many characters; a run is never split.
constexpr std::size_t lineLimit = 70;

// The runs of the body, each "[count]symbol", broken into lines.
struct Body {
    std::string text;
    std::size_t lineLength = 0;

    void add(int count, char symbol) { add(count, std::string(1, symbol)); }

    void add(int count, const std::string& symbol) {
        std::string run = count > 1 ? std::to_string(count) : std::string();
        run += symbol;
        if (lineLength > 0 && lineLength + run.size() > lineLimit) {
            text += '\n';
            lineLength = 0;
        }
        text += run;
        lineLength += run.size();
    }
};

// The live cells' bounding box, inclusive; empty when right < left.
struct Bounds {
    int left, right, bottom, top;
};

Bounds findBounds(const WorldRecord& world) {
    Bounds bounds{world.width, -1, world.height, -1};
    for (int y = 0; y < world.height; ++y)
        for (int x = 0; x < world.width; ++x)
            if (world.cells[std::size_t(y) * world.width + x]) {
                bounds.left = std::min(bounds.left, x);
                bounds.right = std::max(bounds.right, x);
                bounds.bottom = std::min(bounds.bottom, y);
                bounds.top = std::max(bounds.top, y);
            }
    return bounds;
}

// How cells are written: live and dead, or their states.
enum class Symbols { twoStates, states };

// "." for state 0, "A" to "X" for 1 to 24, "pA" to "yO" for 25 to 255.
std::string stateSymbol(int state) {
    if (state == 0)
        return ".";
    const char letter = char('A' + (state - 1) % 24);
    return state <= 24 ? std::string(1, letter) : std::string{char('p' + (state - 1) / 24 - 1), letter};
}

// One row from `left` up to its last live cell.
void encodeRow(Body& body, const unsigned char* row, int left, int right, Symbols symbols) {
    int end = right;
    while (end >= left && !row[end])
        --end;
    for (int x = left; x <= end;) {
        const unsigned char cell = row[x];
        const auto same = [&](unsigned char other) {
            return symbols == Symbols::states ? other == cell : (other != 0) == (cell != 0);
        };
        int run = 1;
        while (x + run <= end && same(row[x + run]))
            ++run;
        if (symbols == Symbols::states)
            body.add(run, stateSymbol(cell));
        else
            body.add(run, cell != 0 ? 'o' : 'b');
        x += run;
    }
}

// Rows from the top of the box down, as the file lists them; the ends of
// empty rows merge into the next "$" run.
std::string encodeBody(const WorldRecord& world, const Bounds& bounds, Symbols symbols) {
    Body body;
    int rowEnds = 0;
    for (int y = bounds.top; y >= bounds.bottom; --y) {
        const unsigned char* row = world.cells + std::size_t(y) * world.width;
        const bool live = std::any_of(row + bounds.left, row + bounds.right + 1,
                                      [](unsigned char cell) { return cell != 0; });
        if (live) {
            if (rowEnds > 0)
                body.add(rowEnds, '$');
            encodeRow(body, row, bounds.left, bounds.right, symbols);
            rowEnds = 0;
        }
        ++rowEnds;
    }
    body.add(1, '!');
    return body.text + '\n';
}

// A name can't end its line early or drive a terminal that shows it.
std::string harmlessName(const std::string& name) {
    std::string text = harmlessText(name);
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t')
            c = '?';
    return text;
}

std::string header(const WorldRecord& world, const Bounds& bounds, bool empty) {
    std::string text = "x = " + std::to_string(empty ? 0 : bounds.right - bounds.left + 1) +
                       ", y = " + std::to_string(empty ? 0 : bounds.top - bounds.bottom + 1) +
                       ", rule = " + world.rule;
    // Programs that know bounded grids read the world's size from the rule.
    if (!world.unbounded)
        text += (world.wrapEdges ? ":T" : ":P") + std::to_string(world.width) + "," +
                std::to_string(world.height);
    return text + '\n';
}

std::string encodeWorld(const WorldRecord& world, Symbols symbols) {
    const Bounds bounds = findBounds(world);
    const bool empty = bounds.right < bounds.left;
    // File y grows downward from the box's top row, the world's upward; as
    // in bounded grids, a world of even height has its row 0 just below the
    // middle, (height - 1) / 2 from the bottom.
    const long long originX = world.unbounded ? world.originX : -(world.width / 2);
    const long long originY = world.unbounded ? world.originY : (world.height - 1) / 2;
    const long long posX = empty ? 0 : bounds.left + originX;
    const long long posY = empty ? 0 : originY - bounds.top;
    // Some programs honour the position only on the first line.
    // The generation too, which other programs write only when it isn't 0.
    std::string text = "#CXRLE Pos=" + std::to_string(posX) + ',' + std::to_string(posY);
    if (world.generation > 0)
        text += " Gen=" + std::to_string(world.generation);
    text += '\n';
    text += "#N " + harmlessName(world.name) + '\n';
    text += "#C Generation: " + std::to_string(world.generation) + '\n';
    if (world.unbounded) {
        text += "#C Edge mode: Unbounded\n";
    } else {
        text += "#C World size: " + std::to_string(world.width) + " x " +
                std::to_string(world.height) + '\n';
        text += std::string("#C Edge mode: ") + (world.wrapEdges ? "Wrap around" : "Die") + '\n';
    }
    text += header(world, bounds, empty);
    text += empty ? std::string("!\n") : encodeBody(world, bounds, symbols);
    return text;
}

std::string encodePattern(const WorldRecord& world, Symbols symbols) {
    WorldRecord bare = world;
    bare.wrapEdges = false;
    bare.unbounded = true;  // a pattern alone names no grid
    const Bounds bounds = findBounds(bare);
    const bool empty = bounds.right < bounds.left;
    return header(bare, bounds, empty) +
           (empty ? std::string("!\n") : encodeBody(bare, bounds, symbols));
}

}  // namespace

std::string encodeRle(const WorldRecord& world) {
    return encodeWorld(world, Symbols::twoStates);
}

std::string encodeRlePattern(const WorldRecord& world) {
    return encodePattern(world, Symbols::twoStates);
}

std::string encodeStateRle(const WorldRecord& world) {
    return encodeWorld(world, Symbols::states);
}

std::string encodeStateRlePattern(const WorldRecord& world) {
    return encodePattern(world, Symbols::states);
}
