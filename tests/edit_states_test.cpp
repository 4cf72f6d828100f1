// Drawing and editing the cells of rules of more than two states on the
// real window: the Draw tool's state and the key that chooses it, Erase,
// Toggle's cycle, the overlay's line, copy, cut and paste with states
// through Tessel's own copy and through the X clipboard against another X
// client (tests/support/clipclient), turns and flips, undo and redo; each
// against the exact state of every cell read back from the world.
#include "app/shell.h"
#include "desktop/clipboard.h"
#include "engine/cellbox.h"
#include "engine/home.h"
#include "engine/world.h"
#include "ground/drawstate.h"
#include "input/edit.h"
#include "input/keyboard.h"
#include "input/menus.h"
#include "input/mouse.h"
#include "rules/staterule.h"
#include "tests/support/clipprocess.h"
#include "tests/support/glfixture.h"
#include "tests/support/strokecells.h"
#include "view/view.h"
#include "world/commands.h"
#include "world/lifecycle.h"
#include "world/pacing.h"

#include <GL/glut.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int leftButton = 0;

// Cells in a state but dead, (x, y) to state.
using States = std::map<CellSpot, int>;

States statesOf(const std::vector<unsigned char>& alpha) {
    States cells;
    for (size_t i = 0; i < alpha.size(); ++i)
        if (alpha[i] != 0)
            cells[{int(i % state.worldWidth), int(i / state.worldWidth)}] = stateOfAlpha(alpha[i]);
    return cells;
}

States worldStates() {
    return statesOf(readBoxCells({0, 0, state.worldWidth, state.worldHeight}));
}

// The states the picture shows after the next frame, once a world size
// has come through.
States shownStates() {
    for (int i = 0; i < 100 && worldAwaitsRestore(); ++i) {
        pumpEvents(10);
        onDisplay();
    }
    onDisplay();
    return statesOf(readShownCells());
}

// A world of exactly `cells`, shown as it is.
void showStates(const States& cells) {
    writeWorld(Cells(size_t(state.worldWidth) * state.worldHeight, 0));
    std::map<int, std::vector<Cell>> byState;
    for (const auto& [spot, cellState] : cells)
        byState[cellState].push_back({spot.first, spot.second});
    for (const auto& [cellState, list] : byState)
        setCellsInState(list, cellState);
    refreshSnapshot();
}

// pointerOverCell, keeping the states of the world, which it would make
// live cells.
Pointer pointerOver(Cell cell) {
    const States kept = worldStates();
    const Pointer pointer = pointerOverCell(cell);
    showStates(kept);
    return pointer;
}

void useRule(const char* text) {
    const StateRuleReading reading = readStateRule(text);
    ASSERT_TRUE(reading.accepted) << text;
    changeRule(reading.rule);
}

void press(unsigned char key) {
    onKey(key, 0, 0);
}

template <typename Command>
std::string printedBy(Command command) {
    ::testing::internal::CaptureStdout();
    command();
    return ::testing::internal::GetCapturedStdout();
}

// A left drag of the Select tool from the middle of one cell to another.
void dragSelection(Cell from, Cell to) {
    state.edit.selection = {0, 0, 0, 0};
    const Pointer a = pointerOver(from);
    const Pointer b = pointerOver(to);
    state.toolMode = ToolMode::select;
    onMouse(leftButton, GLUT_DOWN, a.x, a.y);
    onMotion(b.x, b.y);
    onMouse(leftButton, GLUT_UP, b.x, b.y);
}

// Ctrl+V with the pointer over `cell`, then a left click there; what they
// printed.
std::string pasteAt(Cell cell) {
    const Pointer pointer = pointerOver(cell);
    onPassiveMotion(pointer.x, pointer.y);
    return printedBy([&] {
        press(pasteKey);
        EXPECT_TRUE(state.edit.paste.floating);
        onMouse(leftButton, GLUT_DOWN, pointer.x, pointer.y);
        onMouse(leftButton, GLUT_UP, pointer.x, pointer.y);
        EXPECT_FALSE(state.edit.paste.floating);
    });
}

// A stroke of the current tool through the cells of `path`.
void stroke(const std::vector<CellSpot>& path) {
    std::vector<Pointer> pointers;
    for (const CellSpot& cell : path)
        pointers.push_back(pointerOver({cell.first, cell.second}));
    startTool(pointers[0].x, pointers[0].y);
    for (size_t i = 1; i < pointers.size(); ++i)
        onMotion(pointers[i].x, pointers[i].y);
    onMouse(leftButton, GLUT_UP, pointers.back().x, pointers.back().y);
}

// `cells`, each in `cellState`.
States inState(const std::set<CellSpot>& cells, int cellState) {
    States stated;
    for (const CellSpot& cell : cells)
        stated[cell] = cellState;
    return stated;
}

// `over` laid on `under`.
States laid(States under, const States& over) {
    for (const auto& [spot, cellState] : over)
        under[spot] = cellState;
    return under;
}

// States of a pattern with its lower-left cell at `corner`, from rows
// listed top first: '.' dead, 'A' state 1, 'B' state 2, ...
States pictured(Cell corner, const std::vector<std::string>& rows) {
    States cells;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] != '.')
                cells[{corner.x + int(c), corner.y + int(rows.size() - 1 - r)}] =
                    rows[r][c] - 'A' + 1;
    return cells;
}

// The rules the cases run: a Generations rule of three states, one of
// four, WireWorld.
const char* const stateRules[] = {"/2/3", "345/2/4", "WireWorld"};

const std::vector<CellSpot> rightStroke = {{100, 120}, {109, 120}};
const std::vector<CellSpot> bentStroke = {{110, 110}, {125, 118}, {125, 100}};

using EditStates = GlTest;

// The key steps Draw's state through 1 to the highest and back to 1, and
// Draw strokes exactly the path in the state it shows; Erase makes the
// path dead in a world full of that state.
TEST_F(EditStates, DrawStrokesEachStateTheKeyChoosesAndEraseClearsIt) {
    for (const char* rule : stateRules) {
        const int states = readStateRule(rule).rule.states;
        for (int drawn = 1; drawn < states; ++drawn) {
            SCOPED_TRACE(std::string(rule) + " state " + std::to_string(drawn));
            resetProgram();
            onDisplay();
            useRule(rule);
            for (int k = 1; k < drawn; ++k)
                printedBy([] { press('k'); });
            ASSERT_EQ(state.drawState, drawn);
            state.toolMode = ToolMode::draw;
            for (const auto& path : {rightStroke, bentStroke})
                stroke(path);
            std::set<CellSpot> painted = pathCells(rightStroke);
            for (const CellSpot& cell : pathCells(bentStroke))
                painted.insert(cell);
            EXPECT_EQ(worldStates(), inState(painted, drawn));

            std::set<CellSpot> all;
            for (int y = 0; y < state.worldHeight; ++y)
                for (int x = 0; x < state.worldWidth; ++x)
                    all.insert({x, y});
            showStates(inState(all, drawn));
            state.toolMode = ToolMode::erase;
            stroke(bentStroke);
            for (const CellSpot& cell : pathCells(bentStroke))
                all.erase(cell);
            EXPECT_EQ(worldStates(), inState(all, drawn));
        }
    }
}

TEST_F(EditStates, TheStateKeyStepsAndWrapsAndSaysTheState) {
    struct Case {
        const char* rule;
        std::vector<std::string> lines;  // what each press prints, in turn
    };
    const Case cases[] = {
        {"/2/3", {"Draws state 2 of 3 (k: next)\n", "Draws state 1 of 3 (k: next)\n",
                  "Draws state 2 of 3 (k: next)\n"}},
        {"345/2/4", {"Draws state 2 of 4 (k: next)\n", "Draws state 3 of 4 (k: next)\n",
                     "Draws state 1 of 4 (k: next)\n"}},
        {"WireWorld", {"Draws electron tails (k: next)\n", "Draws wire (k: next)\n",
                       "Draws electron heads (k: next)\n", "Draws electron tails (k: next)\n"}},
        // Two states have only live cells to draw.
        {"B3/S23", {"", ""}},
        {"B36/S23", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        resetProgram();
        useRule(c.rule);
        for (const std::string& line : c.lines)
            EXPECT_EQ(printedBy([] { press('k'); }), line);
    }
    resetProgram();
    useRule("B3/S23");
    EXPECT_EQ(state.drawState, 1);
}

// A rule without the chosen state draws live cells again; one with it
// keeps it.
TEST_F(EditStates, ARuleWithoutTheChosenStateMakesDrawDrawLiveCells) {
    struct Case {
        const char* first;
        int presses;
        const char* then;
        int drawState;
    };
    const Case cases[] = {
        {"345/2/4", 2, "/2/3", 1},
        {"345/2/4", 2, "B3/S23", 1},
        {"345/2/4", 1, "/2/3", 2},
        {"WireWorld", 2, "345/2/4", 3},
        {"WireWorld", 2, "B2/S/C5", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.then);
        resetProgram();
        onDisplay();
        useRule(c.first);
        for (int k = 0; k < c.presses; ++k)
            printedBy([] { press('k'); });
        useRule(c.then);
        EXPECT_EQ(state.drawState, c.drawState);
        state.toolMode = ToolMode::draw;
        stroke(rightStroke);
        EXPECT_EQ(worldStates(), inState(pathCells(rightStroke), c.drawState));
    }
}

// Each press steps the cell one state up, from the highest back to dead.
TEST_F(EditStates, ToggleCyclesACellThroughTheStates) {
    struct Case {
        const char* rule;
        std::vector<int> states;  // the cell's state after each press
    };
    const Case cases[] = {
        {"B3/S23", {1, 0, 1}},
        {"/2/3", {1, 2, 0, 1}},
        {"345/2/4", {1, 2, 3, 0}},
        {"WireWorld", {1, 2, 3, 0, 1}},
    };
    const Cell cell = {128, 128};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        resetProgram();
        onDisplay();
        useRule(c.rule);
        const Pointer pointer = pointerOverCell(cell);
        state.toolMode = ToolMode::toggle;
        for (int expected : c.states) {
            applyTool(pointer.x, pointer.y);
            const States cells = expected == 0 ? States() : inState({{128, 128}}, expected);
            EXPECT_EQ(worldStates(), cells);
        }
    }
}

TEST(DrawStateLine, NamesTheStateOnlyForRulesOfMoreThanTwo) {
    struct Case {
        const char* rule;
        int chosen;
        const char* line;
    };
    const Case cases[] = {
        {"B3/S23", 1, ""},
        {"B36/S23", 1, ""},
        {"/2/3", 1, "Draws state 1 of 3 (k: next)"},
        {"B2/S345/C256", 255, "Draws state 255 of 256 (k: next)"},
        {"345/2/4", 4, "Draws state 1 of 4 (k: next)"},  // a state the rule hasn't
        {"WireWorld", 1, "Draws electron heads (k: next)"},
        {"WireWorld", 3, "Draws wire (k: next)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawStateLine(c.chosen, readStateRule(c.rule).rule), c.line) << c.rule;
}

// Under a rule of more states the overlay's third line names Draw's state,
// on the box that holds all three lines.
TEST_F(EditStates, TheOverlayShowsTheStateDrawDraws) {
    useRule("WireWorld");
    printedBy([] { press('k'); });
    printedBy([] { press('k'); });
    state.showInfo = true;
    onDisplay();
    const Picture overlay = readPicture();
    char first[infoSize], second[statusSize];
    formatInfo(state.rateBaseTime, first, sizeof first);
    formatStatus(0, second, sizeof second);
    const char* third = "Draws wire (k: next)";
    ASSERT_EQ(drawStateLine(state.drawState, state.rule), third);
    drawView();
    const int longest = int(std::max({std::strlen(first), std::strlen(second), std::strlen(third)}));
    glColor3fv(textBoxColor);
    glRecti(0, 0, 5 + 9 * longest + 4, 5 + 2 * overlayLineHeight + 11 + 4);
    glColor3f(1.0f, 1.0f, 1.0f);
    drawText(5, 5, first);
    drawText(5, 5 + overlayLineHeight, second);
    drawText(5, 5 + 2 * overlayLineHeight, third);
    glFinish();
    EXPECT_EQ(overlay.rgba, readPicture().rgba);
}

// A pattern of states 1 to 3 in a world of 345/2/4, its box at (100, 100),
// and its text as a copy puts it on the clipboard.
const std::vector<std::string> stateRows = {"AB.C", ".AAB"};
const char* const stateRle = "x = 4, y = 2, rule = 345/2/4\nAB.C$.2AB!\n";
const States stated = pictured({100, 100}, stateRows);

TEST_F(EditStates, CopyCutAndTesselsOwnCopyCarryTheStates) {
    useRule("345/2/4");
    const States aside = {{{90, 90}, 2}};
    showStates(laid(stated, aside));
    dragSelection({99, 99}, {104, 103});
    EXPECT_EQ(printedBy([] { press(copyKey); }), "Copied 6 cells\n");
    EXPECT_EQ(keptClipboardText(), stateRle);
    EXPECT_EQ(worldStates(), laid(stated, aside));

    // With the clipboard given up, the paste takes Tessel's own copy.
    closeClipboard();
    openClipboard();
    EXPECT_EQ(pasteAt({50, 61}),
              "Pasting Tessel's own copy: the clipboard is empty\n");
    EXPECT_EQ(worldStates(), laid(laid(stated, aside), pictured({50, 60}, stateRows)));

    showStates(laid(stated, aside));
    dragSelection({99, 99}, {104, 103});
    EXPECT_EQ(printedBy([] { press(cutKey); }), "Cut 6 cells\n");
    EXPECT_EQ(worldStates(), aside);
    EXPECT_EQ(keptClipboardText(), stateRle);
    closeClipboard();
    openClipboard();
    pasteAt({20, 31});
    EXPECT_EQ(worldStates(), laid(aside, pictured({20, 30}, stateRows)));
}

// Another X client reads the copy as multi-state RLE; a pattern of states
// it puts there pastes with its states; a two-state world still copies
// "b" and "o".
TEST_F(EditStates, TheXClipboardCarriesStatesBothWays) {
    useRule("345/2/4");
    showStates(stated);
    dragSelection({99, 99}, {104, 103});
    printedBy([] { press(copyKey); });
    ClipClient reader = startClipClient({"get"});
    ASSERT_EQ(finishClipClient(reader, 5000, serveClipboard), 0);
    EXPECT_EQ(reader.text, stateRle);

    resetProgram();
    useRule("B3/S23");
    showStates({{{100, 100}, 1}, {{102, 100}, 1}});
    dragSelection({100, 100}, {102, 100});
    printedBy([] { press(copyKey); });
    reader = startClipClient({"get"});
    ASSERT_EQ(finishClipClient(reader, 5000, serveClipboard), 0);
    EXPECT_EQ(reader.text, "x = 3, y = 1, rule = B3/S23\nobo!\n");

    struct Case {
        const char* rule;  // in force
        const char* text;
        std::vector<std::string> rows;  // what lands, top-left on (60, 70)
        const char* lines;
    };
    const Case cases[] = {
        {"345/2/4", stateRle, stateRows, ""},
        // The same rule spelt another way.
        {"/2/3", "x = 3, y = 2, rule = B2/S/C3\nA.B$BA!\n", {"A.B", "BA"}, ""},
        {"/2/3", "x = 4, y = 1, rule = WireWorld\nABCA!\n", {"AB.A"},
         "The pasted pattern was made for the rule WireWorld; Tessel runs /2/3\n"
         "Paste: 1 cell in a state the rule /2/3 doesn't have was left out\n"},
        {"B3/S23", "x = 3, y = 2, rule = 345/2/4\nABC$3A!\n", {"A", "AAA"},
         "The pasted pattern was made for the rule 345/2/4; Tessel runs B3/S23\n"
         "Paste: 2 cells in states the rule B3/S23 doesn't have were left out\n"},
        {"WireWorld", "x = 3, y = 1, rule = B3/S23\nobo!\n", {"A.A"},
         "The pasted pattern was made for the rule B3/S23; Tessel runs WireWorld\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        resetProgram();
        useRule(c.rule);
        const States under = {{{60, 60}, 1}, {{61, 70}, highestState(state.rule)}};
        showStates(under);
        ClipClient owner = startClipClient({"put", c.text});
        ASSERT_TRUE(waitForClipOutput(owner, "owned\n", 5000)) << owner.text;
        EXPECT_EQ(pasteAt({60, 70}), c.lines);
        EXPECT_EQ(worldStates(), laid(under, pictured({60, 71 - int(c.rows.size())}, c.rows)));
        stopClipClient(owner);
    }
}

// The selected box turns about its centre and flips in place, each cell
// with its state; undo brings the states back.
TEST_F(EditStates, TurnsAndFlipsCarryTheStates) {
    struct Case {
        const char* name;
        unsigned char key;
        Cell corner;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"clockwise", turnClockwiseKey, {101, 99}, {".A", "AB", "A.", "BC"}},
        {"anticlockwise", turnAnticlockwiseKey, {101, 99}, {"CB", ".A", "BA", "A."}},
        {"left-right", flipLeftRightKey, {100, 100}, {"C.BA", "BAA."}},
        {"top-bottom", flipTopBottomKey, {100, 100}, {".AAB", "AB.C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgram();
        useRule("345/2/4");
        showStates(stated);
        dragSelection({100, 100}, {103, 101});
        press(c.key);
        const States turned = pictured(c.corner, c.rows);
        EXPECT_EQ(worldStates(), turned);
        press(undoKey);
        EXPECT_EQ(worldStates(), stated);
        press(redoKey);
        EXPECT_EQ(worldStates(), turned);
    }
}

// Undo gives back each cell's state before a stroke, a paste or a
// generation, redo the states after, exactly.
TEST_F(EditStates, UndoAndRedoBringBackEveryCellsState) {
    struct Case {
        const char* name;
        void (*change)();
        int steps = 1;  // of the history
    };
    const Case cases[] = {
        {"stroke of state 2", [] {
             printedBy([] { press('k'); });
             state.toolMode = ToolMode::draw;
             stroke(rightStroke);
         }},
        {"stroke of state 3", [] {
             printedBy([] { press('k'); });
             printedBy([] { press('k'); });
             state.toolMode = ToolMode::draw;
             stroke(bentStroke);
         }},
        {"erase", [] {
             state.toolMode = ToolMode::erase;
             stroke(bentStroke);
         }},
        {"paste over states", [] {
             ClipClient owner = startClipClient({"put", stateRle});
             ASSERT_TRUE(waitForClipOutput(owner, "owned\n", 5000)) << owner.text;
             pasteAt({104, 121});
             stopClipClient(owner);
         }},
        {"generations", [] {
             press(' ');
             press(' ');
         }, 2},
        {"a run", [] {
             press('g');
             for (int frame = 0; frame < 4; ++frame) {
                 onIdle();
                 pumpEvents();
             }
             press('g');
         }},
        {"a world size smaller", [] { onWorldSizeMenu(128); }},
        {"a world size larger", [] { onWorldSizeMenu(512); }},
    };
    // States on the strokes, beside them and under the paste.
    States before;
    for (const CellSpot& cell : pathCells(bentStroke))
        before[cell] = 1 + (cell.first + cell.second) % 3;
    for (int x = 98; x < 112; ++x)
        for (int y = 118; y < 123; ++y)
            if ((x * 7 + y * 3) % 4 != 0)
                before[{x, y}] = 1 + (x + 2 * y) % 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgram();
        onDisplay();
        useRule("345/2/4");
        showStates(before);
        ASSERT_EQ(shownStates(), before);
        c.change();
        const States after = shownStates();
        ASSERT_NE(after, before);
        for (int step = 0; step < c.steps; ++step)
            press(undoKey);
        EXPECT_EQ(shownStates(), before);
        for (int step = 0; step < c.steps; ++step)
            press(redoKey);
        EXPECT_EQ(shownStates(), after);
    }
}

// Generations from live cells alone leave dying ones: the first one's undo,
// its world kept as one bit a cell, takes the dying cells away again.
TEST_F(EditStates, UndoOfGenerationsFromLiveCellsAloneTakesTheDyingStatesAway) {
    useRule("/2/3");
    const States before = pictured({120, 120}, {"AA.A", ".A..", "A.AA"});
    showStates(before);
    ASSERT_EQ(shownStates(), before);
    for (int generation = 0; generation < 3; ++generation)
        press(' ');
    const States after = shownStates();
    ASSERT_NE(after, before);
    for (int step = 0; step < 3; ++step)
        press(undoKey);
    EXPECT_EQ(shownStates(), before);
    for (int step = 0; step < 3; ++step)
        press(redoKey);
    EXPECT_EQ(shownStates(), after);
}

}  // namespace

namespace {

// Cells in a state but dead in the plane's coordinates (x right, y down).
using PlaneStates = std::map<std::pair<long long, long long>, int>;

// The states the picture shows after the next frame, on the plane.
PlaneStates shownPlane() {
    onDisplay();
    const PlaneOrigin origin = worldOrigin();
    PlaneStates plane;
    for (const auto& [spot, cellState] : statesOf(readShownCells()))
        plane[{spot.first + origin.x, origin.y - spot.second}] = cellState;
    return plane;
}

// On the unbounded plane a run of Brian's Brain carries two spaceships,
// each of live and dying cells, far beyond the world's first size: the
// world moves and grows under the run, and undo brings every cell of the
// start back in its state, redo the end.
TEST_F(EditStates, UndoOfARunThatMovesTheWorldOnThePlaneKeepsTheStates) {
    if (!offscreenHomesAvailable())
        GTEST_SKIP() << "the driver has no offscreen homes";
    resetProgram(128, 128);
    chooseEdgeMode(EdgeMode::unbounded);
    ASSERT_TRUE(state.unbounded);
    useRule("/2/3");
    // Heading right, and heading left; the dying cells trail.
    showStates(laid(pictured({70, 60}, {"BA", "BA"}), pictured({50, 70}, {"AB", "AB"})));
    const PlaneStates before = shownPlane();
    ASSERT_EQ(before.size(), 8u);
    startRunning();
    for (int frame = 0; frame < 200; ++frame)
        onDisplay();
    stopRunning();
    const PlaneStates after = shownPlane();
    ASSERT_GT(state.worldWidth, 128) << "the world didn't grow";
    ASSERT_EQ(after.size(), 8u);
    ASSERT_TRUE(undoStep());
    EXPECT_EQ(shownPlane(), before);
    ASSERT_TRUE(redoStep());
    EXPECT_EQ(shownPlane(), after);
}

}  // namespace
