// Rules of more than two states on the real program, driven with real X
// input: files of states opened with -rule and by Ctrl+O show every state
// in its own colour, run as a CPU reference of the rules says and save
// their states, rule and grid, and undo takes the open back whole;
// WireWorld chosen in the Rule submenu and drawn state by state with k;
// and states through the X clipboard both ways, against
// tests/support/clipclient.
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
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Spot = std::pair<int, int>;

// Every cell that isn't dead, world cell (x, y) with y upward, and its state.
using StateCells = std::map<Spot, int>;

constexpr int zoom = 2;  // of the worlds the pointer acts on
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
// Conway's rule is the Generations rule of two states 23/3/2.
constexpr ReferenceRule conway = {Family::generations, "3", "23", 2};

// The world the cells live in, dead beyond its edges or a torus, and the
// zoom the window shows it at, the world's lower-left corner on the
// window's.
struct Grid {
    int width, height;
    bool wraps;
    int zoom = 2;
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
// view/statecolours.h, and a Generations rule's dying state k faded by
// (k - 1) x dyingFadeDepth / (C - 1) counted in quarters, rounded: green
// 255 less the whole of it, blue the quarters left over.
std::uint32_t colourOf(const ReferenceRule& rule, int cellState) {
    if (cellState == 0)
        return packed(backgroundColour);
    if (rule.family == Family::wireWorld)
        return packed(cellState == 1   ? wireWorldHeadColour
                      : cellState == 2 ? wireWorldTailColour
                                       : wireWorldWireColour);
    if (cellState == 1)
        return packed(liveStateColour);
    const int quarters =
        (8 * (cellState - 1) * dyingFadeDepth + (rule.states - 1)) / (2 * (rule.states - 1));
    return packed({0, (unsigned char)(255 - quarters / 4), (unsigned char)(quarters % 4)});
}

// The pixel a cell's state is read at: its block's bottom right, which is
// on the screen for every cell at zoom 2. At zoom 1 the window's left
// column and top row lie off the screen.
std::uint32_t pixelOfCell(const WindowPicture& picture, const Grid& grid, Spot cell) {
    return pixelAt(picture, grid.zoom * cell.first + grid.zoom - 1, grid.zoom * cell.second);
}

// The state each cell of the grid on the screen shows; -1 for a colour
// that is no state's.
StateCells shownStates(const WindowPicture& picture, const Grid& grid, const ReferenceRule& rule) {
    std::map<std::uint32_t, int> stateOfColour;
    for (int s = rule.states - 1; s >= 0; --s)
        stateOfColour[colourOf(rule, s)] = s;
    StateCells cells;
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) {
            const std::uint32_t pixel = pixelOfCell(picture, grid, {x, y});
            const auto found = stateOfColour.find(pixel);
            const int cellState = found == stateOfColour.end() ? -1 : found->second;
            if (isKnown(pixel) && cellState != 0)
                cells[{x, y}] = cellState;
        }
    return cells;
}

// The cells whose pixels lie on the screen.
StateCells onScreen(StateCells cells, const WindowPicture& picture, const Grid& grid) {
    for (auto cell = cells.begin(); cell != cells.end();)
        cell = isKnown(pixelOfCell(picture, grid, cell->first)) ? std::next(cell) : cells.erase(cell);
    return cells;
}

// Every pixel of the window on the screen is its cell's colour.
void expectStatesPicture(const WindowPicture& picture, const StateCells& cells,
                         const Grid& grid, const ReferenceRule& rule) {
    int unexpected = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t pixel = pixelAt(picture, x, y);
            const auto found = cells.find({x / grid.zoom, y / grid.zoom});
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
        ASSERT_NO_FATAL_FAILURE(launchInFolder(folder, args, &picture));
    }

    // Waits until the picture shows exactly `cells` in their colours, as
    // far as they lie on the screen, and checks every pixel there.
    void expectStates(const StateCells& cells, const Grid& grid, const ReferenceRule& rule,
                      int timeoutMs = 5000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        picture = capturePicture(display, window);
        while (shownStates(picture, grid, rule) != onScreen(cells, picture, grid) &&
               Clock::now() < deadline) {
            sleepFor(10);
            picture = capturePicture(display, window);
        }
        const StateCells shown = shownStates(picture, grid, rule);
        const StateCells wanted = onScreen(cells, picture, grid);
        ASSERT_EQ(shown, wanted) << "shown: " << describe(shown) << "\nwanted: " << describe(wanted);
        expectStatesPicture(picture, cells, grid, rule);
    }

    void type(const std::string& text) { ASSERT_TRUE(typeText(display, text)); }
    void control(KeySym key) { ASSERT_TRUE(tapKey(display, key, controlModifier)); }

    // Opens the prompt of Ctrl+`key`, empties its line, types `text` and Enter.
    void enterAt(KeySym key, const std::string& text) {
        control(key);
        control(XK_u);
        type(text + "\n");
    }

    // The pointer over cell `cell` of a world at zoom 2 with its lower-left
    // corner on the window's.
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
        return waitForOverlayText(display, window, 5, baseline, int(expected.size()) + 4,
                                  expected);
    }

    WindowPicture picture;
    ClipClient client;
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
    writePattern(c.file, c.header + bodyOfRows(c.rows));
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
// A WireWorld ring against the world's dead top and left edges, one
// electron running along its bottom row, and a wire leading off it that
// the electron forks into.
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

// ---- The Rule submenu and the Draw tool ----------------------------------

// The default world: 256 x 256 cells, bounded, at zoom 2 in a 512 x 512 window.
constexpr Grid defaultGrid = {256, 256, false};

// Rows of the menus, top to bottom, as the menu table lists them.
constexpr int mainMenuRows = 20;
constexpr int ruleRow = 13;
constexpr int ruleMenuRows = 17;
constexpr int wireWorldRow = 16;

class StatesDrawn : public EndToEndStates {
protected:
    // A right press opens the main menu, its release on Rule opens the
    // submenu, and a click on its row `row` chooses the rule there.
    void chooseRuleFromMenu(int row) {
        const Window menu = openMainMenu(display, window);
        ASSERT_NE(menu, 0u) << "no menu opened";
        pointAtRow(display, menu, mainMenuRows, ruleRow);
        releaseButton(display, rightButton);
        const Window submenu = waitForMenu(display, window, {menu});
        ASSERT_NE(submenu, 0u) << "no Rule submenu opened";
        pointAtRow(display, submenu, ruleMenuRows, row);
        pressButton(display, rightButton);
        releaseButton(display, rightButton);
        ASSERT_TRUE(waitForMenusClosed(display, window)) << "the menus stayed open";
    }

    // Presses k and checks its line on stdout and in the overlay, which n
    // shows for the moment.
    void nextDrawState(const std::string& line) {
        type("k");
        EXPECT_EQ(newLines(1), std::vector<std::string>{line});
        type("n");
        EXPECT_EQ(waitForOverlay(drawStateBaseline, line), line);
        type("n");
    }
};

// An electron of two heads behind two tails on a wire, all drawn with the
// Draw tool in WireWorld chosen from the menu: saved as drawn, run as the
// reference runs it, and the last stroke undone and redone.
TEST_F(StatesDrawn, WireWorldFromTheRuleSubmenuDrawsEachStateKChooses) {
    ASSERT_NO_FATAL_FAILURE(start({}));
    type("c");
    ASSERT_NO_FATAL_FAILURE(expectStates({}, defaultGrid, wireWorld));
    ASSERT_NO_FATAL_FAILURE(chooseRuleFromMenu(wireWorldRow));
    EXPECT_EQ(newLines(1), std::vector<std::string>{"Tessel runs the rule WireWorld"});
    focusWindow(display, window);
    type("n");
    EXPECT_EQ(waitForOverlay(statusBaseline, "cells: 0  stopped  rule: WireWorld"),
              "cells: 0  stopped  rule: WireWorld");
    EXPECT_EQ(waitForOverlay(drawStateBaseline, "Draws electron heads (k: next)"),
              "Draws electron heads (k: next)");
    type("n");

    type("d");
    ASSERT_NO_FATAL_FAILURE(nextDrawState("Draws electron tails (k: next)"));
    ASSERT_NO_FATAL_FAILURE(nextDrawState("Draws wire (k: next)"));
    dragCells({100, 150}, {120, 150});
    ASSERT_NO_FATAL_FAILURE(nextDrawState("Draws electron heads (k: next)"));
    dragCells({104, 150}, {105, 150});
    ASSERT_NO_FATAL_FAILURE(nextDrawState("Draws electron tails (k: next)"));
    dragCells({102, 150}, {103, 150});
    const StateCells drawn = cellsOfRows({"CCBBAACCCCCCCCCCCCCCC"}, {100, 150});
    ASSERT_NO_FATAL_FAILURE(expectStates(drawn, defaultGrid, wireWorld));

    type("s");
    EXPECT_EQ(newLines(1), std::vector<std::string>{"Saved 21 cells to tessel-0.rle"});
    // Pos= counts from the centre (128, 128), y down: cell (100, 150) is (-28, -23).
    EXPECT_EQ(readFile(folder + "/tessel-0.rle"),
              "#CXRLE Pos=-28,-23\n#N Tessel world\n#C Generation: 0\n"
              "#C World size: 256 x 256\n#C Edge mode: Die\n"
              "x = 21, y = 1, rule = WireWorld:P256,256\n2C2B2A15C!\n");

    // Undo takes the tails back to the wire they were drawn on; redo draws them again.
    control(XK_z);
    ASSERT_NO_FATAL_FAILURE(
        expectStates(cellsOfRows({"CCCCAACCCCCCCCCCCCCCC"}, {100, 150}), defaultGrid, wireWorld));
    control(XK_y);
    ASSERT_NO_FATAL_FAILURE(expectStates(drawn, defaultGrid, wireWorld));

    StateCells expected = drawn;
    for (int generation = 1; generation <= 10; ++generation) {
        SCOPED_TRACE("generation " + std::to_string(generation));
        expected = stepReference(expected, defaultGrid, wireWorld);
        type(" ");
        ASSERT_NO_FATAL_FAILURE(expectStates(expected, defaultGrid, wireWorld));
    }
    type("s");
    EXPECT_EQ(newLines(1), std::vector<std::string>{"Saved 21 cells to tessel-10.rle"});
    EXPECT_EQ(readStates(readFile(folder + "/tessel-10.rle"), defaultGrid), expected);
    EXPECT_EQ(readStderr(program), "");
}

// ---- The X clipboard -----------------------------------------------------

class StatesClipboard : public EndToEndStates {
protected:
    // Starts the other client as the CLIPBOARD's owner; fails when it
    // doesn't get the selection.
    void startOwner(const std::vector<std::string>& args) {
        ASSERT_TRUE(ownClipboardWith(client, args)) << client.text;
    }

    // What the other client reads from CLIPBOARD as `target`, or "status N".
    std::string readClipboard(const std::string& target) {
        return readClipboardAs(target);
    }

    // Pastes with Ctrl+V, moves the floating pattern to `place` and lays
    // its top-left cell down there with a click.
    void pasteAt(Spot place) {
        pointAt({40, 200});
        sleepFor(100);
        control(XK_v);
        sleepFor(200);
        pointAt({place.first + 1, place.second});
        sleepFor(100);
        clickCell(place);
    }
};

struct CopyCase {
    const char* name;
    std::string copied;  // the file, and the copy the other client reads
    ReferenceRule reference;
    const char* rule;    // as the file's line and the overlay name it
    int cells;           // that aren't dead
};

void PrintTo(const CopyCase& c, std::ostream* out) {
    *out << c.name;
}

class StatesCopied : public StatesClipboard, public ::testing::WithParamInterface<CopyCase> {};

// Ctrl+A selects the box of every cell that isn't dead, and the copy of
// it is the file's pattern exactly; the overlay counts those cells.
TEST_P(StatesCopied, CopiedStatesArriveAsMultiStateRle) {
    const CopyCase& c = GetParam();
    writePattern("copy.rle", c.copied);
    ASSERT_NO_FATAL_FAILURE(start({"copy.rle"}));
    EXPECT_EQ(newLines(1), std::vector<std::string>{"Pattern file 'copy.rle' was made for the "
                                                    "rule " + std::string(c.rule) +
                                                    "; Tessel runs it"});
    ASSERT_NO_FATAL_FAILURE(expectStates(readStates(c.copied, defaultGrid), defaultGrid, c.reference));
    type("n");
    const std::string status = "cells: " + std::to_string(c.cells) + "  stopped  rule: " + c.rule;
    EXPECT_EQ(waitForOverlay(statusBaseline, status), status);
    type("n");
    control(XK_a);
    control(XK_c);
    EXPECT_EQ(newLines(1), std::vector<std::string>{"Copied " + std::to_string(c.cells) + " cells"});
    EXPECT_EQ(readClipboard("UTF8_STRING"), c.copied);
    EXPECT_EQ(readClipboard("STRING"), c.copied);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StatesCopied,
    ::testing::Values(
        // Dying cells bound the box on every side.
        CopyCase{"StarWars", "x = 5, y = 3, rule = 345/2/4\nB.A.C$.AB$C3.B!\n", starWars,
                 "345/2/4", 7},
        // No electron head, the only state a Life-like count counts.
        CopyCase{"WireWorldWithoutHeads", "x = 4, y = 2, rule = WireWorld\nB2C$3.C!\n",
                 wireWorld, "WireWorld", 4},
        CopyCase{"BriansBrainDyingCellsAlone", "x = 3, y = 1, rule = /2/3\nB.B!\n",
                 briansBrain, "/2/3", 2}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

// A soup of thirty states, those past 24 written with two letters, copied
// out, read by the other client and served back in pieces, pastes into
// the same cells in the same states.
TEST_F(StatesClipboard, ASoupOfThirtyStatesCopiedOutAndPastedBackIsTheSameCells) {
    const ReferenceRule thirty = {Family::generations, "3", "2", 30};
    ASSERT_NO_FATAL_FAILURE(start({"-rule", "2/3/30"}));
    type("z");
    // The dying states spread from the scattered live cells, one a generation.
    for (int generation = 1; generation <= 30; ++generation)
        type(" ");
    sleepFor(300);
    picture = waitForSteadyPicture(display, window, 300, 5000);
    const StateCells soup = shownStates(picture, defaultGrid, thirty);
    ASSERT_GT(soup.size(), 1000u);
    std::map<int, int> counts;
    for (const auto& [cell, cellState] : soup)
        ++counts[cellState];
    ASSERT_EQ(counts.count(-1), 0u) << "a colour that is no state's";
    ASSERT_GT(counts.rbegin()->first, 24) << "no state of two letters";
    expectStatesPicture(picture, soup, defaultGrid, thirty);

    control(XK_a);
    control(XK_c);
    EXPECT_EQ(newLines(1), std::vector<std::string>{"Copied " + std::to_string(soup.size()) +
                                                    " cells"});
    const std::string copied = readClipboard("UTF8_STRING");
    ASSERT_EQ(copied.rfind("x = ", 0), 0u) << copied.substr(0, 100);
    EXPECT_NE(copied.find(", rule = 2/3/30\n"), std::string::npos) << copied.substr(0, 100);
    // A click of the Select tool removes the selection, whose fill tints the cells.
    type("b");
    clickCell({128, 128});
    type("c");
    ASSERT_NO_FATAL_FAILURE(expectStates({}, defaultGrid, thirty));

    ASSERT_NO_FATAL_FAILURE(startOwner({"put-incr", writePattern("copied.rle", copied)}));
    int left = defaultGrid.width, top = 0;
    for (const auto& [cell, cellState] : soup) {
        left = std::min(left, cell.first);
        top = std::max(top, cell.second);
    }
    pasteAt({left, top});
    ASSERT_NO_FATAL_FAILURE(expectStates(soup, defaultGrid, thirty));
}

struct PasteCase {
    const char* name;
    const char* rule;  // -rule
    std::string text;  // what the other client offers
    ReferenceRule reference;
    std::vector<std::string> rows;  // what lands, top-left on `place`
    std::vector<std::string> told;  // stdout from Ctrl+V to the click
    const char* savedRule;
};

// The paste lands with its states wherever the rule in force has them, and
// the world saved afterwards reads back with them.
TEST_F(StatesClipboard, PastedStatesLandWithTheirStatesAndSave) {
    const Spot place = {60, 90};
    const PasteCase cases[] = {
        {"multi-state RLE", "345/2/4", "x = 4, y = 2, rule = 345/2/4\nAB.C$.2AB!\n", starWars,
         {"AB.C", ".AAB"}, {}, "345/2/4:P256,256"},
        {"MCell text", "345/2/4", "#MCell 4.20\n#GAME Generations\n#RULE 345/2/4\n#L AB.C$.2AB\n",
         starWars, {"AB.C", ".AAB"}, {}, "345/2/4:P256,256"},
        {"Brian's Brain spelled B/S/C under Star Wars", "345/2/4",
         "x = 3, y = 2, rule = B2/S/C3\n.AB$2A!\n", starWars, {".AB", "AA"},
         {"The pasted pattern was made for the rule B2/S/C3; Tessel runs 345/2/4"},
         "345/2/4:P256,256"},
        {"Star Wars under Brian's Brain", "/2/3", "x = 4, y = 2, rule = 345/2/4\nAB.C$.2AB!\n",
         briansBrain, {"AB", ".AAB"},
         {"The pasted pattern was made for the rule 345/2/4; Tessel runs /2/3",
          "Paste: 1 cell in a state the rule /2/3 doesn't have was left out"},
         "/2/3:P256,256"},
        {"WireWorld RLE", "WireWorld", "x = 5, y = 2, rule = WireWorld\nCBACC$4.C!\n", wireWorld,
         {"CBACC", "....C"}, {}, "WireWorld:P256,256"},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(start({"-rule", c.rule}));
        type("c");
        ASSERT_NO_FATAL_FAILURE(expectStates({}, defaultGrid, c.reference));
        ASSERT_NO_FATAL_FAILURE(startOwner({"put", c.text}));
        pasteAt(place);
        const StateCells landed = cellsOfRows(c.rows, place);
        ASSERT_NO_FATAL_FAILURE(expectStates(landed, defaultGrid, c.reference));
        type("s");
        std::vector<std::string> told = c.told;
        told.push_back("Saved " + std::to_string(landed.size()) + " cells to tessel-0.rle");
        EXPECT_EQ(newLines(told.size()), told);
        const std::string saved = readFile(folder + "/tessel-0.rle");
        const std::string header = lineStarting(saved, "x = ");
        EXPECT_EQ(header.substr(header.find(", rule = ")), std::string(", rule = ") + c.savedRule);
        EXPECT_EQ(readStates(saved, defaultGrid), landed) << saved;
        EXPECT_EQ(readStderr(program), "");
        std::filesystem::remove(folder + "/tessel-0.rle");
    }
}

// ---- Ctrl+O on an MCell board ----------------------------------------------

// Star Wars on MCell's 40 x 30 board that wraps, cells on its left and
// right edges side by side across the wrap: the world becomes that torus,
// the rule is named, and the run saves on the torus.
TEST_F(EndToEndStates, OpeningAnMCellBoardGivesItsTorusRuleAndStates) {
    const std::string path = writePattern(
        "board.mcl",
        "#MCell 4.20\n#GAME Generations\n#RULE 345/2/4\n#BOARD 40x30\n#WRAP 1\n"
        "#D Star Wars across the wrap\n#SPEED 0\n#L A38.A$A38.B$C18.2AB17.A\n");
    ASSERT_NO_FATAL_FAILURE(start({}));
    enterAt(XK_o, path);
    EXPECT_EQ(newLines(2), (std::vector<std::string>{
                               "Star Wars across the wrap",
                               "Pattern file '" + path + "' was made for the rule 345/2/4; "
                               "Tessel runs it"}));
    // Opened, a bounded grid is shown at zoom 1 in a window of its size, as
    // a world size is.
    const Grid board = {40, 30, true, 1};
    // Three rows 40 wide, centred on the board as file coordinates put them:
    // the top one at y = -2, down from the centre, world row 16.
    StateCells expected = cellsOfRows({"A......................................A",
                                       "A......................................B",
                                       "C..................AAB.................A"},
                                      {0, 16});
    ASSERT_EQ(readStates(readFile(path), board), expected);
    ASSERT_EQ(waitForWindowSize(display, window, {40, 30}, 5000).width, 40);
    ASSERT_NO_FATAL_FAILURE(expectStates(expected, board, starWars));
    const StateCells opened = expected;

    enterAt(XK_g, "24");
    EXPECT_EQ(newLines(1, 20000), std::vector<std::string>{"Reached generation 24"});
    expected = stepReference(expected, board, starWars, 24);
    ASSERT_NO_FATAL_FAILURE(expectStates(expected, board, starWars));
    type("s");
    EXPECT_EQ(newLines(1), std::vector<std::string>{"Saved " + std::to_string(expected.size()) +
                                                    " cells to board-24.rle"});
    const std::string saved = readFile(folder + "/board-24.rle");
    const std::string header = lineStarting(saved, "x = ");
    EXPECT_EQ(header.substr(header.find(", rule = ")), ", rule = 345/2/4:T40,30") << saved;
    EXPECT_EQ(lineStarting(saved, "#C Edge mode"), "#C Edge mode: Wrap around");
    EXPECT_EQ(readStates(saved, board), expected) << saved;

    // Undo takes the run back, then the open: the default world comes back
    // with its R-pentomino, Conway's rule and its dead edges. (The open used
    // to take the torus's edges before its undo step began, so the undone
    // world kept wrapping.)
    control(XK_z);
    ASSERT_NO_FATAL_FAILURE(expectStates(opened, board, starWars));
    control(XK_z);
    EXPECT_EQ(newLines(1),
              std::vector<std::string>{"The rule is B3/S23 again, with the cells brought back"});
    // At zoom 1, as the world size comes back.
    const Grid before = {256, 256, false, 1};
    ASSERT_EQ(waitForWindowSize(display, window, {256, 256}, 5000).width, 256);
    const StateCells rPentomino = cellsOfRows({".AA", "AA.", ".A."}, {128, 130});
    ASSERT_NO_FATAL_FAILURE(expectStates(rPentomino, before, conway));
    type(" ");
    const StateCells next = stepReference(rPentomino, before, conway);
    ASSERT_NO_FATAL_FAILURE(expectStates(next, before, conway));
    type("s");
    const std::vector<std::string> lines = newLines(1);
    ASSERT_EQ(lines.size(), 1u);
    const std::string name = lines[0].substr(lines[0].rfind(' ') + 1);
    EXPECT_EQ(lines[0], "Saved 6 cells to " + name);
    const std::string again = readFile(folder + "/" + name);
    EXPECT_EQ(lineStarting(again, "x = "), "x = 3, y = 3, rule = B3/S23:P256,256") << again;
    EXPECT_EQ(readStates(again, before), next) << again;
    EXPECT_EQ(readStderr(program), "");
}

}  // namespace
