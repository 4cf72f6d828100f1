// Rules of more than two states on the real program, driven with real X
// input: files of states opened with -rule and by Ctrl+O show every state
// in its own colour, run as a CPU reference of the rules says and save
// their states, rule and grid; WireWorld chosen in the Rule submenu and
// drawn state by state with k; and states through the X clipboard both
// ways, against tests/support/clipclient.
//
// Cells are read from the window's picture: at zoom 2 the world's cell
// (x, y) is the GL pixel block (2x, 2y) to (2x + 1, 2y + 1), and the
// pointer at (2x + 1, windowHeight - 1 - 2y) lies over it.
#include "patterns/statepattern.h"
#include "tests/fixtures/patternfiles.h"
#include "tests/support/clipprocess.h"
#include "tests/support/e2efixture.h"
#include "tests/support/overlayreader.h"
#include "view/statecolours.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool, ...) would break its headers.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Spot = std::pair<int, int>;

// Every cell that isn't dead, world cell (x, y) with y upward, and its state.
using StateCells = std::map<Spot, int>;

constexpr int zoom = 2;
constexpr unsigned leftButton = 1;
constexpr unsigned rightButton = 3;

// ---- The rules, from their own definitions ----------------------------

// Which family a rule of the reference belongs to.
enum class Family { generations, wireWorld };

// A rule as the reference runs it: Generations births and survivals as
// digits of live neighbour counts and the number of states; WireWorld.
struct ReferenceRule {
    Family family;
    const char* births;
    const char* survivals;
    int states;
};

constexpr ReferenceRule briansBrain = {Family::generations, "2", "", 3};
constexpr ReferenceRule starWars = {Family::generations, "2", "345", 4};
constexpr ReferenceRule wireWorld = {Family::wireWorld, "", "", 4};

// The world the cells live in: dead beyond its edges, or a torus.
struct Grid {
    int width, height;
    bool wraps;
};

bool hasCount(const char* counts, int count) {
    return std::string(counts).find(char('0' + count)) != std::string::npos;
}

int stateAt(const StateCells& cells, const Grid& grid, int x, int y) {
    if (grid.wraps) {
        x = (x + grid.width) % grid.width;
        y = (y + grid.height) % grid.height;
    } else if (x < 0 || y < 0 || x >= grid.width || y >= grid.height) {
        return 0;
    }
    const auto found = cells.find({x, y});
    return found == cells.end() ? 0 : found->second;
}

// A cell's next state from its state and the number of its eight
// neighbours in state 1 (alive, or an electron head).
int nextState(const ReferenceRule& rule, int cellState, int ones) {
    if (rule.family == Family::wireWorld) {
        switch (cellState) {
        case 1: return 2;                                 // head to tail
        case 2: return 3;                                 // tail to wire
        case 3: return ones == 1 || ones == 2 ? 1 : 3;    // wire to head
        default: return 0;
        }
    }
    if (cellState == 0)
        return hasCount(rule.births, ones) ? 1 : 0;
    if (cellState == 1)
        return hasCount(rule.survivals, ones) ? 1 : (rule.states > 2 ? 2 : 0);
    return cellState + 1 < rule.states ? cellState + 1 : 0;
}

StateCells stepReference(const StateCells& cells, const Grid& grid, const ReferenceRule& rule) {
    StateCells next;
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) {
            int ones = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    ones += (dx != 0 || dy != 0) && stateAt(cells, grid, x + dx, y + dy) == 1;
            const int after = nextState(rule, stateAt(cells, grid, x, y), ones);
            if (after != 0)
                next[{x, y}] = after;
        }
    return next;
}

StateCells stepReference(StateCells cells, const Grid& grid, const ReferenceRule& rule,
                         int generations) {
    for (int g = 0; g < generations; ++g)
        cells = stepReference(cells, grid, rule);
    return cells;
}

// ---- Pictures of states --------------------------------------------------

std::uint32_t packed(StateColour colour) {
    return std::uint32_t(colour.red) << 16 | std::uint32_t(colour.green) << 8 | colour.blue;
}

// The colour the view gives `cellState`: the fixed colours of
// view/statecolours.h, and a Generations rule's dying state k green of
// 255 - (k - 1) x dyingFadeDepth / (C - 1), rounded.
std::uint32_t colourOf(const ReferenceRule& rule, int cellState) {
    if (cellState == 0)
        return packed(backgroundColour);
    if (rule.family == Family::wireWorld)
        return packed(cellState == 1   ? wireWorldHeadColour
                      : cellState == 2 ? wireWorldTailColour
                                       : wireWorldWireColour);
    if (cellState == 1)
        return packed(liveStateColour);
    const int fade = 2 * (cellState - 1) * dyingFadeDepth;
    const int steps = 2 * (rule.states - 1);
    return packed({0, (unsigned char)(255 - (fade + steps / 2) / steps), 0});
}

// The state each cell of the grid shows, read at one pixel of its block
// that lies on the screen; -1 for a colour that is no state's.
StateCells shownStates(const WindowPicture& picture, const Grid& grid, const ReferenceRule& rule) {
    std::map<std::uint32_t, int> stateOfColour;
    for (int s = rule.states - 1; s >= 0; --s)
        stateOfColour[colourOf(rule, s)] = s;
    StateCells cells;
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) {
            const auto found = stateOfColour.find(pixelAt(picture, zoom * x + zoom - 1, zoom * y));
            const int cellState = found == stateOfColour.end() ? -1 : found->second;
            if (cellState != 0)
                cells[{x, y}] = cellState;
        }
    return cells;
}

// Every pixel of the window on the screen is its cell's colour.
void expectStatesPicture(const WindowPicture& picture, const StateCells& cells,
                         const ReferenceRule& rule) {
    int unexpected = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t pixel = pixelAt(picture, x, y);
            const auto found = cells.find({x / zoom, y / zoom});
            const std::uint32_t wanted = colourOf(rule, found == cells.end() ? 0 : found->second);
            if (isKnown(pixel) && pixel != wanted && ++unexpected <= 10)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << pixel
                              << ", not " << wanted;
        }
    EXPECT_EQ(unexpected, 0);
}

std::string describe(const StateCells& cells) {
    std::string text;
    for (const auto& [cell, cellState] : cells)
        text += "(" + std::to_string(cell.first) + "," + std::to_string(cell.second) + ")=" +
                std::to_string(cellState) + " ";
    return text;
}

// ---- Files of states -----------------------------------------------------

// Rows of state letters as multi-state RLE writes them ('.' 0, 'A' 1,
// 'B' 2, 'C' 3), top row first, laid with the top-left letter on cell
// `topLeft`.
StateCells cellsOfRows(const std::vector<std::string>& rows, Spot topLeft) {
    StateCells cells;
    for (size_t row = 0; row < rows.size(); ++row)
        for (size_t column = 0; column < rows[row].size(); ++column)
            if (rows[row][column] != '.')
                cells[{topLeft.first + int(column), topLeft.second - int(row)}] =
                    rows[row][column] - 'A' + 1;
    return cells;
}

// The body of an RLE of those rows, every run of length one.
std::string bodyOfRows(const std::vector<std::string>& rows) {
    std::string body;
    for (const std::string& row : rows)
        body += (body.empty() ? "" : "$") + row;
    return body + "!\n";
}

// The cells of a pattern file's text, as the GL-free reader places them in
// a world of the grid's size.
StateCells readStates(const std::string& text, const Grid& grid) {
    StateCells cells;
    readStatePatternBytes(
        text, grid.width / 2, grid.height / 2, grid.width, grid.height,
        [](void* context, int x, int y, int cellState) {
            (*static_cast<StateCells*>(context))[{x, y}] = cellState;
        },
        &cells);
    return cells;
}

// The line of `text` that starts with `start`, or "".
std::string lineStarting(const std::string& text, const std::string& start) {
    for (const std::string& line : splitLines(text))
        if (line.rfind(start, 0) == 0)
            return line;
    return "";
}

// `text` with every "PATH" replaced by `path`.
std::string withPath(std::string text, const std::string& path) {
    for (std::size_t at; (at = text.find("PATH")) != std::string::npos;)
        text.replace(at, 4, path);
    return text;
}

// ---- The fixture ---------------------------------------------------------

class EndToEndStates : public EndToEndTest {
protected:
    void TearDown() override {
        stopClipClient(client);
        EndToEndTest::TearDown();
    }

    // Starts tessel in the test's folder, so that saves land there, and
    // waits for its first frame with the keyboard focus.
    void start(const std::vector<std::string>& args) {
        stopProgram(program);
        seenLines = 0;
        std::vector<std::string> words = {"-c", "cd \"$1\" && shift && exec \"$0\" \"$@\"",
                                          tesselBinary(), folder};
        words.insert(words.end(), args.begin(), args.end());
        program = startProgram(display, "/bin/sh", words);
        ASSERT_GT(program.pid, 0);
        window = waitForProgramWindow(display, program, 10000);
        ASSERT_NE(window, 0u) << "no window; stderr: " << readStderr(program);
        picture = waitForFirstFrame(display, window);
        focusWindow(display, window);
    }

    // Waits until the picture shows exactly `cells` in their colours and
    // checks every pixel.
    void expectStates(const StateCells& cells, const Grid& grid, const ReferenceRule& rule,
                      int timeoutMs = 5000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        picture = capturePicture(display, window);
        while (shownStates(picture, grid, rule) != cells && Clock::now() < deadline) {
            sleepFor(10);
            picture = capturePicture(display, window);
        }
        const StateCells shown = shownStates(picture, grid, rule);
        ASSERT_EQ(shown, cells) << "shown: " << describe(shown) << "\nwanted: " << describe(cells);
        expectStatesPicture(picture, cells, rule);
    }

    void type(const std::string& text) { ASSERT_TRUE(typeText(display, text)); }
    void control(KeySym key) { ASSERT_TRUE(tapKey(display, key, controlModifier)); }

    // Opens the prompt of Ctrl+`key`, empties its line, types `text` and Enter.
    void enterAt(KeySym key, const std::string& text) {
        control(key);
        control(XK_u);
        type(text + "\n");
    }

    // The program's stdout lines that came since the last call.
    std::vector<std::string> newLines(size_t atLeast, int timeoutMs = 5000) {
        const std::string text = waitForStdoutLines(program, seenLines + atLeast, timeoutMs);
        std::vector<std::string> lines = splitLines(text);
        std::vector<std::string> fresh(lines.begin() + std::min(seenLines, lines.size()),
                                       lines.end());
        seenLines = lines.size();
        return fresh;
    }

    // The pointer over cell `cell` of a window `height` pixels high.
    void pointAt(Spot cell) {
        movePointer(display, window, zoom * cell.first + 1,
                    windowSize(display, window).height - 1 - zoom * cell.second);
    }

    void clickCell(Spot cell) {
        pointAt(cell);
        sleepFor(50);
        pressButton(display, leftButton);
        releaseButton(display, leftButton);
    }

    // A stroke of the tool in hand from cell `from` to cell `to`.
    void dragCells(Spot from, Spot to) {
        const int height = windowSize(display, window).height;
        dragPointer(display, window, leftButton, zoom * from.first + 1,
                    height - 1 - zoom * from.second, zoom * to.first + 1,
                    height - 1 - zoom * to.second, 8);
    }

    // Polls until the overlay's line at `baseline` reads `expected`; gives
    // the last text read.
    std::string waitForOverlay(int baseline, const std::string& expected) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(3000);
        std::string text;
        do {
            text = readOverlayText(capturePicture(display, window), 5, baseline,
                                   int(expected.size()) + 4);
            if (text == expected)
                break;
            sleepFor(20);
        } while (Clock::now() < deadline);
        return text;
    }

    WindowPicture picture;
    ClipClient client;
    size_t seenLines = 0;
};

// The overlay's lines from the bottom: the generation, the cells and the
// rule, and under a rule of more states the state Draw draws.
constexpr int statusBaseline = 20;
constexpr int drawStateBaseline = 35;

// ---- Files of states with -rule ------------------------------------------

// How a case gets its generations.
enum class Advance { spaces, goToPrompt };

struct RunCase {
    const char* name;
    const char* rule;           // -rule
    const char* file;
    std::string header;         // the file's lines before its body
    std::vector<std::string> rows;
    Spot topLeft;               // where the rows land
    ReferenceRule reference;
    Grid grid;
    std::string told;           // stdout as the file loads, PATH for its path
    Advance advance;
    int generations;
    const char* savedRule;      // the rule, and its grid, in the saved header
};

void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

class StatesRun : public EndToEndStates, public ::testing::WithParamInterface<RunCase> {};

// The picture shows each state in its colour from the first frame on and
// after every generation; the save of the last one reads back as the
// reference's cells, under the rule and on the grid the world has.
TEST_P(StatesRun, ShowsEveryStateRunsAsTheReferenceAndSavesIt) {
    const RunCase& c = GetParam();
    const std::string path = writePattern(c.file, c.header + bodyOfRows(c.rows));
    ASSERT_NO_FATAL_FAILURE(start({"-rule", c.rule, c.file}));
    StateCells expected = cellsOfRows(c.rows, c.topLeft);
    for (auto cell = expected.begin(); cell != expected.end();)
        cell = cell->second < c.reference.states ? std::next(cell) : expected.erase(cell);
    ASSERT_NO_FATAL_FAILURE(expectStates(expected, c.grid, c.reference));
    EXPECT_EQ(waitForStdoutLines(program, splitLines(c.told).size()), withPath(c.told, c.file));
    seenLines = splitLines(c.told).size();

    if (c.advance == Advance::spaces) {
        for (int generation = 1; generation <= c.generations; ++generation) {
            SCOPED_TRACE("generation " + std::to_string(generation));
            expected = stepReference(expected, c.grid, c.reference);
            type(" ");
            ASSERT_NO_FATAL_FAILURE(expectStates(expected, c.grid, c.reference));
        }
    } else {
        enterAt(XK_g, std::to_string(c.generations));
        EXPECT_EQ(newLines(1, 20000),
                  std::vector<std::string>{"Reached generation " + std::to_string(c.generations)});
        expected = stepReference(expected, c.grid, c.reference, c.generations);
        ASSERT_NO_FATAL_FAILURE(expectStates(expected, c.grid, c.reference));
    }

    type("s");
    const std::string stem = std::string(c.file).substr(0, std::string(c.file).find('.'));
    const std::string name = stem + "-" + std::to_string(c.generations) + ".rle";
    EXPECT_EQ(newLines(1), std::vector<std::string>{"Saved " + std::to_string(expected.size()) +
                                                    " cells to " + name});
    const std::string saved = readFile(folder + "/" + name);
    const std::string first = saved.substr(0, saved.find('\n'));
    EXPECT_EQ(first.substr(first.find(" Gen=")), " Gen=" + std::to_string(c.generations));
    const std::string header = lineStarting(saved, "x = ");
    EXPECT_EQ(header.substr(header.find(", rule = ")), std::string(", rule = ") + c.savedRule)
        << saved;
    EXPECT_EQ(readStates(saved, c.grid), expected) << saved;
    EXPECT_EQ(readStderr(program), "");
}

// A soup of Brian's Brain in the top-right corner of a torus, which it
// crosses at once.
const std::vector<std::string> brainRows = {"A.B.AA", ".AAB..", "B..A.B", "AA.B.A", ".B.AA."};
// Star Wars cells of every state.
const std::vector<std::string> starWarsRows = {"AAB.C", "A.AAB", "CABA.", ".AA.A"};
// A WireWorld ring in the world's top-left corner with one electron
// running along its bottom row, and a wire from the ring to the edge.
const std::vector<std::string> clockRows = {"CCCCCC", "C....C", "C....CCCC", "CBACCC"};

INSTANTIATE_TEST_SUITE_P(
    Files, StatesRun,
    ::testing::Values(
        RunCase{"BriansBrainOnATorus", "/2/3", "brain.rle",
                "#CXRLE Pos=14,-15\nx = 6, y = 5, rule = /2/3:T40,30\n", brainRows, {34, 29},
                briansBrain, {40, 30, true}, "", Advance::spaces, 12, "/2/3:T40,30"},
        // The file spells Star Wars B/S/C, -rule S/B/C: the same rule, nothing to say.
        RunCase{"StarWarsSpelledBothWays", "345/2/4", "wars.rle",
                "#CXRLE Pos=-3,-2\nx = 5, y = 4, rule = B2/S345/C4:P48,32\n", starWarsRows,
                {21, 17}, starWars, {48, 32, false}, "", Advance::goToPrompt, 20,
                "345/2/4:P48,32"},
        RunCase{"WireWorldClockOnABoundedPlane", "WireWorld", "clock.rle",
                "#CXRLE Pos=-20,-15\nx = 9, y = 4, rule = WireWorld:P40,30\n", clockRows,
                {0, 29}, wireWorld, {40, 30, false}, "", Advance::goToPrompt, 30,
                "WireWorld:P40,30"},
        // -rule wins over the file's rule; the state Brian's Brain lacks is dead.
        RunCase{"StarWarsFileUnderBriansBrain", "/2/3", "wars.rle",
                "#CXRLE Pos=-3,-2\nx = 5, y = 4, rule = 345/2/4:T40,30\n", starWarsRows,
                {17, 16}, briansBrain, {40, 30, true},
                "Pattern file 'PATH' was made for the rule 345/2/4:T40,30; Tessel runs /2/3, as "
                "-rule says\nPattern file 'PATH': 2 cells of states /2/3 doesn't have are left dead\n",
                Advance::spaces, 8, "/2/3:T40,30"}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace
