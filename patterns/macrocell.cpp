// The macrocell reader. Leaves are 8 x 8 squares, level 3, written as rows
// of "." and "*" ended by "$"; an inner node "k nw ne sw se" names four
// earlier nodes of level k - 1 by number, 0 for an empty one. The last
// node is the root. Every node's live extent and population come from its
// children's, so a tree of any depth is measured in one pass over its
// lines, and expanding it visits only the nodes that reach into the window.
#include "patterns/macrocell.h"

#include "ground/limits.h"
#include "patterns/rules.h"
#include "patterns/statepattern.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

constexpr int leafLevel = 3;
// Every coordinate of a root this deep still fits long long.
constexpr int deepestLevel = 62;

// Live cells relative to a node's top-left cell, both ends included;
// empty when left > right.
struct Extent {
    long long left = LLONG_MAX, top = LLONG_MAX, right = LLONG_MIN, bottom = LLONG_MIN;
    bool empty() const { return left > right; }
};

struct Node {
    int level = 0;
    std::uint64_t leaf = 0;       // a leaf's cells: bit 8 * row + column
    // North-west, north-east, south-west, south-east; in a level 1 node of
    // a file of states, the four cells' states.
    std::uint32_t child[4] = {};
    long long population = 0;     // saturated
    Extent extent;
};

struct Reading {
    PatternResult result;
    std::vector<Node> nodes;  // node 0 is the empty node of every level
    NamedDescriptions described;
    long long line = 0;
    bool stopped = false;     // a problem or a refusal ends the reading
    bool readingStates = false;  // for readStateMacrocell: the rule is judged there
    StatePatternResult states;   // reading states: the rule, and its states
    int stateCount = 0;          // the rule's states for level 1 leaves; 0 for 8 x 8 ones
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

void noteProblem(Reading& reading, const std::string& what) {
    reading.result.problem = problemAt(reading.line, what);
    reading.stopped = true;
}

void refuse(Reading& reading, const std::string& why) {
    reading.result.refused = true;
    reading.result.problem = why;
    reading.stopped = true;
}

long long addSaturated(long long sum, long long more) {
    return more > LLONG_MAX - sum ? LLONG_MAX : sum + more;
}

void widen(Extent& extent, const Extent& part, long long dx, long long dy) {
    if (part.empty())
        return;
    extent.left = std::min(extent.left, part.left + dx);
    extent.right = std::max(extent.right, part.right + dx);
    extent.top = std::min(extent.top, part.top + dy);
    extent.bottom = std::max(extent.bottom, part.bottom + dy);
}

void addNode(Reading& reading, Node node) {
    if ((long long)reading.nodes.size() > mostMacrocellNodes)
        return refuse(reading, "a macrocell file of more than " +
                                   std::to_string(mostMacrocellNodes) +
                                   " nodes, more than a pattern that fits any world has");
    reading.nodes.push_back(node);
}

// "......*$.......*$.....***$": rows of at most 8 cells, at most 8 rows.
void readLeaf(Reading& reading, std::string_view text) {
    Node leaf;
    leaf.level = leafLevel;
    int row = 0, column = 0;
    for (char c : text) {
        if (c == '$') {
            ++row;
            column = 0;
            continue;
        }
        if (c != '.' && c != '*')
            return noteProblem(reading, describeUnexpected((unsigned char)c, "a leaf"));
        if (row >= 8 || column >= 8)
            return noteProblem(reading, "a leaf larger than 8 x 8 cells");
        if (c == '*') {
            leaf.leaf |= std::uint64_t(1) << (8 * row + column);
            ++leaf.population;
            widen(leaf.extent, Extent{column, row, column, row}, 0, 0);
        }
        ++column;
    }
    addNode(reading, leaf);
}

// A whole number of at most 10 digits after blanks; `text` moves past it.
bool takeNumber(std::string_view& text, long long& value) {
    text = trimmed(text);
    std::size_t digits = 0;
    value = 0;
    for (; digits < text.size() && isDigit(text[digits]); ++digits) {
        if (digits == 10)
            return false;
        value = value * 10 + (text[digits] - '0');
    }
    text.remove_prefix(digits);
    return digits > 0 && (text.empty() || isBlank(text[0]));
}

// The node's children must be earlier nodes one level below it.
bool takeChildren(Reading& reading, std::string_view text, Node& node) {
    for (std::uint32_t& child : node.child) {
        long long number = 0;
        if (!takeNumber(text, number)) {
            noteProblem(reading, "a node line that isn't 'level nw ne sw se'");
            return false;
        }
        if (number >= (long long)reading.nodes.size()) {
            noteProblem(reading, "a node whose child " + std::to_string(number) +
                                     " isn't an earlier node");
            return false;
        }
        if (number > 0 && reading.nodes[number].level != node.level - 1) {
            noteProblem(reading, "a node of level " + std::to_string(node.level) +
                                     " whose child " + std::to_string(number) + " is of level " +
                                     std::to_string(reading.nodes[number].level));
            return false;
        }
        child = std::uint32_t(number);
    }
    if (!trimmed(text).empty()) {
        noteProblem(reading, "a node line that isn't 'level nw ne sw se'");
        return false;
    }
    return true;
}

// "1 nw ne sw se": the states of a 2 x 2 square, a leaf of a file of states.
void readStateLeaf(Reading& reading, std::string_view text) {
    Node leaf;
    leaf.level = 1;
    for (int quarter = 0; quarter < 4; ++quarter) {
        long long state = 0;
        if (!takeNumber(text, state))
            return noteProblem(reading, "a node line that isn't 'level nw ne sw se'");
        if (state >= reading.stateCount)
            return noteProblem(reading, "a cell of state " + std::to_string(state) +
                                            " in a rule of " +
                                            std::to_string(reading.stateCount) + " states");
        leaf.child[quarter] = std::uint32_t(state);
        if (state > 0) {
            ++leaf.population;
            widen(leaf.extent, Extent{quarter % 2, quarter / 2, quarter % 2, quarter / 2}, 0, 0);
        }
    }
    if (!trimmed(text).empty())
        return noteProblem(reading, "a node line that isn't 'level nw ne sw se'");
    addNode(reading, leaf);
}

// "k nw ne sw se". Level 1 nodes hold cell states: a multi-state file.
void readInnerNode(Reading& reading, std::string_view text) {
    long long level = 0;
    if (!takeNumber(text, level))
        return noteProblem(reading, "a node line that isn't 'level nw ne sw se'");
    if (level == 1 && reading.stateCount > 0)
        return readStateLeaf(reading, text);
    if (level == 1)
        return refuse(reading, "written in more than two cell states (the level 1 node on line " +
                                   std::to_string(reading.line) +
                                   ") without a rule that has them");
    const int lowest = reading.stateCount > 0 ? 2 : leafLevel + 1;
    if (level < lowest || level > deepestLevel)
        return noteProblem(reading, "a node of level " + std::to_string(level) + "; levels go from " +
                                        std::to_string(lowest) + " to " +
                                        std::to_string(deepestLevel));
    Node node;
    node.level = int(level);
    if (!takeChildren(reading, text, node))
        return;
    const long long half = 1LL << (level - 1);
    for (int quarter = 0; quarter < 4; ++quarter) {
        const Node& child = reading.nodes[node.child[quarter]];
        if (node.child[quarter] == 0)
            continue;
        node.population = addSaturated(node.population, child.population);
        widen(node.extent, child.extent, quarter % 2 ? half : 0, quarter / 2 ? half : 0);
    }
    addNode(reading, node);
}

// "#G" gives the generation, at most 18 digits as RLE's "Gen=".
void readGeneration(Reading& reading, std::string_view text) {
    text = trimmed(text);
    const bool digits = !text.empty() && text.size() <= 18 &&
                        std::all_of(text.begin(), text.end(), isDigit);
    // A broken "#G" leaves the cells as they are.
    if (!digits) {
        reading.result.problem = problemAt(reading.line, "a #G that isn't a whole number of at "
                                                         "most 18 digits");
        return;
    }
    long long generation = 0;
    for (char c : text)
        generation = generation * 10 + (c - '0');
    reading.result.generation = generation;
}

void readCommentLine(Reading& reading, std::string_view text) {
    const char marker = text.size() > 1 ? text[1] : '\0';
    const std::string_view rest = text.substr(std::min<std::size_t>(2, text.size()));
    if (marker == 'R')
        reading.result.rule = std::string(trimmed(rest));
    else if (marker == 'G')
        readGeneration(reading, rest);
    else if (marker == 'N')
        addDescription(reading.result, reading.described, rest, true);
    else if (marker == 'C' || marker == 'D' || marker == 'O')
        addDescription(reading.result, reading.described, rest, false);
    // Any other "#" line is for some other program.
}

// The rule, once the "#" lines before the nodes have given it. Reading
// states, a rule of more than two states makes level 1 nodes the leaves.
void checkRule(Reading& reading) {
    const std::string& rule = reading.result.rule;
    if (reading.readingStates) {
        readDeclaredStateRule(rule, reading.states);
        const StateRule& read = reading.states.rule.rule;
        if (reading.states.rule.accepted && read.states > 2)
            reading.stateCount = read.states;
        return;
    }
    if (classifyRule(rule) == RuleKind::moreStates)
        refuse(reading, moreStatesProblem(rule));
}

void readLines(Reading& reading, std::string_view bytes) {
    LineCursor cursor{bytes};
    std::string_view line;
    takeLine(cursor, line);  // "[M2]" and the writer's name
    bool nodesBegun = false;
    while (!reading.stopped && takeLine(cursor, line)) {
        reading.line = cursor.number;
        const std::string_view text = trimmed(line);
        if (text.empty())
            continue;
        if (text[0] == '#' && !nodesBegun) {
            readCommentLine(reading, text);
            continue;
        }
        if (!nodesBegun) {
            nodesBegun = true;
            checkRule(reading);
            if (reading.stopped)
                return;
        }
        if ((text[0] == '.' || text[0] == '*' || text[0] == '$') && reading.stateCount > 0)
            noteProblem(reading, "an 8 x 8 leaf in a file of states, whose leaves are level 1 "
                                 "nodes");
        else if (text[0] == '.' || text[0] == '*' || text[0] == '$')
            readLeaf(reading, text);
        else if (isDigit(text[0]))
            readInnerNode(reading, text);
        else
            noteProblem(reading, describeUnexpected((unsigned char)text[0], "a node line"));
    }
    if (!nodesBegun)
        checkRule(reading);
}

// Hands the runs of a leaf whose top-left cell is (x, y) to the sink, cut
// to the window.
struct Expansion {
    FileWindow window;
    RunSink sink;
    void* context;
    long long dropped = 0;
    StateRunSink stateSink = nullptr;  // reading states: instead of `sink`
};

void giveRun(Expansion& expansion, long long x, long long y, long long length, int state = 1) {
    const FileWindow& window = expansion.window;
    long long first = x, last = x + length - 1;
    if (y >= window.top && y <= window.bottom) {
        first = std::max(first, window.left);
        last = std::min(last, window.right);
    } else {
        last = first - 1;
    }
    if (first <= last && expansion.stateSink)
        expansion.stateSink(expansion.context, first, y, last - first + 1, state);
    else if (first <= last)
        expansion.sink(expansion.context, first, y, last - first + 1);
    expansion.dropped += length - std::max(0LL, last - first + 1);
}

void expandLeaf(Expansion& expansion, std::uint64_t cells, long long x, long long y) {
    for (int row = 0; row < 8; ++row) {
        const unsigned bits = unsigned(cells >> (8 * row)) & 0xFF;
        for (int column = 0; column < 8;) {
            if (!(bits >> column & 1)) {
                ++column;
                continue;
            }
            int end = column;
            while (end < 8 && (bits >> end & 1))
                ++end;
            giveRun(expansion, x + column, y + row, end - column);
            column = end;
        }
    }
}

// Nodes wholly outside the window count as dropped without a visit below.
void expand(Expansion& expansion, const std::vector<Node>& nodes, std::uint32_t index,
            long long x, long long y) {
    const Node& node = nodes[index];
    if (index == 0 || node.extent.empty())
        return;
    const FileWindow& window = expansion.window;
    if (x + node.extent.right < window.left || x + node.extent.left > window.right ||
        y + node.extent.bottom < window.top || y + node.extent.top > window.bottom) {
        expansion.dropped = addSaturated(expansion.dropped, node.population);
        return;
    }
    if (node.level == 1) {
        for (int quarter = 0; quarter < 4; ++quarter)
            if (node.child[quarter] > 0)
                giveRun(expansion, x + quarter % 2, y + quarter / 2, 1, int(node.child[quarter]));
        return;
    }
    if (node.level == leafLevel)
        return expandLeaf(expansion, node.leaf, x, y);
    const long long half = 1LL << (node.level - 1);
    for (int quarter = 0; quarter < 4; ++quarter)
        expand(expansion, nodes, node.child[quarter], x + (quarter % 2 ? half : 0),
               y + (quarter / 2 ? half : 0));
}

// The root's live cells in file coordinates, or the refusal of a pattern
// no world holds.
bool placeRoot(Reading& reading, long long& x, long long& y, Extent& cells) {
    const Node& root = reading.nodes.back();
    const long long half = 1LL << (root.level - 1);
    x = -half;
    y = 1 - half;
    cells = Extent{x + root.extent.left, y + root.extent.top, x + root.extent.right,
                   y + root.extent.bottom};
    const long long width = cells.right - cells.left + 1;
    const long long height = cells.bottom - cells.top + 1;
    const std::string largest = std::to_string(largestWorldSide);
    if (width > largestWorldSide || height > largestWorldSide) {
        refuse(reading, "a macrocell pattern of " + std::to_string(width) + " x " +
                            std::to_string(height) + " cells, larger than the largest world, " +
                            largest + " x " + largest);
        return false;
    }
    if (std::max({-cells.left, cells.right, -cells.top, cells.bottom}) > farthestCoordinate) {
        refuse(reading, "a macrocell pattern whose live cells lie more than " +
                            std::to_string(farthestCoordinate) + " cells from the centre");
        return false;
    }
    return true;
}

// The tree read, measured and expanded into the window through either sink.
void readTree(Reading& reading, std::string_view bytes, const FileWindow& window,
              Expansion expansion) {
    reading.result.format = PatternFormat::macrocell;
    reading.result.positioned = true;
    reading.nodes.push_back(Node{});
    readLines(reading, bytes);
    if (reading.stopped) {
        // A broken tree names no pattern: neither it nor a subtree is placed.
        reading.result.generation.reset();
        return;
    }
    long long x = 0, y = 0;
    Extent cells;
    if (reading.nodes.size() == 1 || reading.nodes.back().extent.empty() ||
        !placeRoot(reading, x, y, cells))
        return;
    reading.result.box = PatternBox{cells.left, -cells.bottom, cells.right, -cells.top};
    if (!expansion.sink && !expansion.stateSink)
        return;
    expansion.window = window;
    expand(expansion, reading.nodes, std::uint32_t(reading.nodes.size() - 1), x, y);
    reading.result.cellsDropped = expansion.dropped;
}

}  // namespace

PatternResult readMacrocell(std::string_view bytes, const FileWindow& window, RunSink sink,
                            void* context) {
    Reading reading;
    readTree(reading, bytes, window, Expansion{window, sink, context});
    return reading.result;
}

StatePatternResult readStateMacrocell(std::string_view bytes, const FileWindow& window,
                                      StateRunSink sink, void* context) {
    Reading reading;
    reading.readingStates = true;
    Expansion expansion{window, nullptr, context};
    expansion.stateSink = sink;
    readTree(reading, bytes, window, expansion);
    StatePatternResult result = std::move(reading.states);
    if (reading.result.rule.empty())
        readDeclaredStateRule("", result);
    result.pattern = std::move(reading.result);
    return result;
}
