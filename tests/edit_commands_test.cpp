// The editing commands on the real window: the Select tool, select all,
// copy, cut, clear, paste with its floating pattern, and the turns and
// flips, against exact cell sets read back from the world.
#include "desktop/clipboard.h"
#include "app/shell.h"
#include "world/pacing.h"
#include "world/lifecycle.h"
#include "engine/world.h"
#include "input/edit.h"
#include "input/keyboard.h"
#include "input/menus.h"
#include "input/mouse.h"
#include "tests/support/cellbox_print.h"
#include "engine/home.h"
#include "tests/support/glfixture.h"
#include "view/view.h"

#include <GL/glut.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int leftButton = 0;

void press(unsigned char key) {
    onKey(key, 0, 0);
}

// The cells row by row from the bottom, as liveCells lists them.
std::vector<Cell> sorted(std::vector<Cell> cells) {
    std::sort(cells.begin(), cells.end(),
              [](Cell a, Cell b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return cells;
}

std::vector<Cell> worldCells() {
    return liveCells(readWorld(), state.worldWidth);
}

// A world of exactly `cells`, shown as it is.
void showCells(const std::vector<Cell>& cells) {
    Cells world(size_t(state.worldWidth) * state.worldHeight, 0);
    for (Cell cell : cells)
        world[size_t(cell.y) * state.worldWidth + cell.x] = 1;
    writeWorld(world);
    refreshSnapshot();
}

std::vector<Cell> joined(std::vector<Cell> a, const std::vector<Cell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return sorted(a);
}

// A left drag of the Select tool from the middle of one cell to another.
void dragSelection(Cell from, Cell to) {
    state.edit.selection = {0, 0, 0, 0};  // keeps the cells' pixels green for the search
    const Pointer a = pointerOverCell(from);
    const Pointer b = pointerOverCell(to);
    state.toolMode = ToolMode::select;
    onMouse(leftButton, GLUT_DOWN, a.x, a.y);
    onMotion(b.x, b.y);
    onMouse(leftButton, GLUT_UP, b.x, b.y);
}

// Ctrl+V with the pointer over `cell`, then a left click there.
void pasteAt(Cell cell) {
    const Pointer pointer = pointerOverCell(cell);
    onPassiveMotion(pointer.x, pointer.y);
    press(pasteKey);
    ASSERT_TRUE(state.edit.paste.floating);
    onMouse(leftButton, GLUT_DOWN, pointer.x, pointer.y);
    onMouse(leftButton, GLUT_UP, pointer.x, pointer.y);
    EXPECT_FALSE(state.edit.paste.floating);
}

// What a command prints on stdout.
template <typename Command>
std::string printedBy(Command command) {
    ::testing::internal::CaptureStdout();
    command();
    return ::testing::internal::GetCapturedStdout();
}

// A glider heading down and to the right, its box at (100, 100):
//   .o.
//   ..o
//   ooo
const std::vector<Cell> glider = {{100, 100}, {101, 100}, {102, 100}, {102, 101}, {101, 102}};
const char* const gliderRle = "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";

// The glider with its top-left cell on `corner`.
std::vector<Cell> gliderAt(Cell corner) {
    std::vector<Cell> cells;
    for (Cell cell : glider)
        cells.push_back({corner.x + cell.x - 100, corner.y + cell.y - 102});
    return sorted(cells);
}

using EditCommands = GlTest;

TEST_F(EditCommands, ADragSelectsFromThePressCellToThePointerCellBothIncluded) {
    dragSelection({110, 120}, {105, 100});
    EXPECT_EQ(state.edit.selection, (CellBox{105, 100, 6, 21}));
    // The selection stays when the tool changes.
    press('d');
    EXPECT_EQ(state.edit.selection, (CellBox{105, 100, 6, 21}));
}

TEST_F(EditCommands, AClickWithoutAMoveRemovesTheSelection) {
    dragSelection({10, 10}, {20, 20});
    const Pointer pointer = pointerOverCell({50, 50});
    onMouse(leftButton, GLUT_DOWN, pointer.x, pointer.y);
    onMouse(leftButton, GLUT_UP, pointer.x, pointer.y);
    EXPECT_EQ(state.edit.selection, (CellBox{0, 0, 0, 0}));
}

TEST_F(EditCommands, ADragBesideTheWorldSelectsOnlyCellsInIt) {
    // At zoom 1 the world fills the middle of the window; the pointer ends
    // in the window's lower-right corner, far right of and below it.
    state.zoom = 1.0f;
    onDisplay();
    const Pointer from = pointerOverCell({250, 5});
    const Pointer outside = {state.windowWidth - 2, state.windowHeight - 2};
    state.toolMode = ToolMode::select;
    onMouse(leftButton, GLUT_DOWN, from.x, from.y);
    onMotion(outside.x, outside.y);
    onMouse(leftButton, GLUT_UP, outside.x, outside.y);
    EXPECT_EQ(state.edit.selection, (CellBox{250, 0, 6, 6}));
}

TEST_F(EditCommands, CtrlASelectsTheBoxOfTheLiveCellsOnScreen) {
    // Two steps of a blinker and a lone cell: the picture shows the first
    // generation, the blinker upright and the lone cell gone; the back
    // buffer holds the second.
    showCells({{100, 100}, {101, 100}, {102, 100}, {30, 40}});
    stepGeneration();
    stepGeneration();
    const std::string printed = printedBy([] { press(selectAllKey); });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(state.edit.selection, (CellBox{101, 99, 1, 3}));
    press(copyKey);
    EXPECT_EQ(keptClipboardText(), "x = 1, y = 3, rule = B3/S23\no$o$o!\n");
    showCells({});
    EXPECT_EQ(printedBy([] { press(selectAllKey); }), "There are no live cells to select\n");
    EXPECT_EQ(state.edit.selection, (CellBox{0, 0, 0, 0}));
}

TEST_F(EditCommands, CopyPutsTheSelectionOnTheClipboardAsRleAndChangesNoCell) {
    showCells(joined(glider, {{90, 90}}));
    dragSelection({99, 99}, {104, 104});
    EXPECT_EQ(printedBy([] { press(copyKey); }), "Copied 5 cells\n");
    EXPECT_TRUE(ownsClipboard());
    EXPECT_EQ(keptClipboardText(), gliderRle);
    EXPECT_EQ(fetchClipboardText(), std::optional<std::string>(gliderRle));
    EXPECT_EQ(worldCells(), joined(glider, {{90, 90}}));
}

// While running at a generation a frame the back buffer is a generation
// ahead of the picture: the copy takes the picture's.
TEST_F(EditCommands, CopyWhileRunningTakesTheGenerationOnScreen) {
    const std::vector<Cell> upright = {{100, 99}, {100, 100}, {100, 101}};
    showCells(upright);
    onDisplay();
    dragSelection({98, 97}, {102, 103});
    state.speed = fullSpeed;
    startRunning();
    for (int frame = 0; frame < 4; ++frame) {
        onDisplay();
        const bool uprightShown = liveCells(readSnapshot(), state.worldWidth) == upright;
        printedBy([] { press(copyKey); });
        EXPECT_EQ(keptClipboardText(), uprightShown ? "x = 1, y = 3, rule = B3/S23\no$o$o!\n"
                                                    : "x = 3, y = 1, rule = B3/S23\n3o!\n")
            << "frame " << frame;
    }
    stopRunning();
}

TEST_F(EditCommands, CopyThenPastePutsTheTopLeftCellOnThePointersCell) {
    showCells(glider);
    dragSelection({100, 100}, {102, 102});
    press(copyKey);
    pasteAt({50, 60});
    EXPECT_EQ(worldCells(), joined(glider, gliderAt({50, 60})));
    // The paste keeps the cells beneath it that its dead cells cover.
    showCells({{51, 59}});
    pasteAt({50, 60});
    EXPECT_EQ(worldCells(), joined(gliderAt({50, 60}), {{51, 59}}));
}

TEST_F(EditCommands, PasteLandsUnderThePointerInATurnedAndZoomedView) {
    showCells(glider);
    dragSelection({100, 100}, {102, 102});
    press(copyKey);
    for (float rotation : {45.0f, 90.0f, -30.0f}) {
        SCOPED_TRACE(rotation);
        showCells({});
        state.zoom = 3.0f;
        state.rotation = rotation;
        onDisplay();
        pasteAt({130, 120});
        EXPECT_EQ(worldCells(), gliderAt({130, 120}));
    }
}

TEST_F(EditCommands, PasteAcrossTheWorldsEdgeDropsTheCellsOutsideWithOneLine) {
    struct Case {
        Cell pointer;
        std::vector<Cell> kept;
        const char* line;
    };
    const Case cases[] = {
        {{254, 50}, {{254, 50}, {255, 50}}, "Paste: 1 cell lies outside the world and was dropped\n"},
        {{0, 0}, {{0, 0}, {1, 0}, {2, 0}}, ""},
        {{255, 0}, {{255, 0}}, "Paste: 2 cells lie outside the world and were dropped\n"},
    };
    showCells({{100, 100}, {101, 100}, {102, 100}});
    dragSelection({100, 100}, {102, 100});
    press(copyKey);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        showCells({});
        EXPECT_EQ(printedBy([&] { pasteAt(c.pointer); }), c.line);
        EXPECT_EQ(worldCells(), sorted(c.kept));
    }
}

TEST_F(EditCommands, CutCopiesThenClearsAndDeleteOrBackspaceClear) {
    struct Case {
        unsigned char key;
        const char* line;
    };
    const std::vector<Cell> outside = {{98, 100}, {100, 103}, {120, 120}};
    for (const Case& c : {Case{cutKey, "Cut 5 cells\n"}, Case{deleteKey, ""},
                          Case{backspaceKey, ""}}) {
        SCOPED_TRACE(int(c.key));
        showCells(joined(glider, outside));
        dragSelection({99, 99}, {102, 102});
        EXPECT_EQ(printedBy([&] { press(c.key); }), c.line);
        EXPECT_EQ(worldCells(), sorted(outside));
        EXPECT_TRUE(state.snapshotStale);
    }
    EXPECT_EQ(keptClipboardText(), gliderRle);
}

// A window smaller than the world holds it: every command that would read
// or write its cells says so and changes nothing, a floating paste stays
// afloat, and once the window is grown back the cells are as they were.
// A world is held where the driver has no offscreen home for it.
TEST_F(EditCommands, AHeldWorldTakesNoEditAndSaysWhy) {
    allowOffscreenHomes(false);
    resetProgram();
    showCells(glider);
    dragSelection({99, 99}, {102, 102});
    press(copyKey);
    const Pointer pointer = pointerOverCell({40, 40});
    onPassiveMotion(pointer.x, pointer.y);
    press(pasteKey);
    ASSERT_TRUE(state.edit.paste.floating);
    resizeWindow(200, 200);
    pumpEvents(30);
    ASSERT_TRUE(worldHeld());
    const std::string held = heldWorldLine() + "\n";
    onMouse(leftButton, GLUT_DOWN, 100, 100);
    onMouse(leftButton, GLUT_UP, 100, 100);
    EXPECT_TRUE(state.edit.paste.floating);
    press(deleteKey);  // drops the floating paste, as ever
    EXPECT_FALSE(state.edit.paste.floating);
    // Space steps, c clears, z scatters cells: they too say why.
    const unsigned char keys[] = {copyKey,          cutKey, deleteKey, backspaceKey, turnClockwiseKey,
                                  flipTopBottomKey, ' ',    'c',       'z'};
    for (unsigned char key : keys) {
        SCOPED_TRACE(int(key));
        EXPECT_EQ(printedBy([&] { press(key); }), held);
    }
    resizeWindow(512, 512);
    pumpEvents(30);
    onDisplay();
    EXPECT_FALSE(worldHeld());
    EXPECT_EQ(worldCells(), glider);
    EXPECT_EQ(liveCells(readSnapshot(), 256), glider);
    allowOffscreenHomes(true);
}

// Until the window takes a new world size the world is cleared and the
// old one waits in the snapshot: no edit command runs, and each says why.
TEST_F(EditCommands, AWorldSizeStillToBeTakenTakesNoEditAndSaysWhy) {
    showCells(glider);
    dragSelection({99, 99}, {102, 102});
    onWorldSizeMenu(128);
    ASSERT_EQ(state.windowPhase, WindowPhase::awaitingSize);
    const unsigned char keys[] = {copyKey, cutKey, deleteKey, turnClockwiseKey, ' ', 'c', 'z'};
    for (unsigned char key : keys) {
        SCOPED_TRACE(int(key));
        EXPECT_EQ(printedBy([&] { press(key); }),
                  "Not now: the window is still taking the new world size\n");
    }
}

TEST_F(EditCommands, CommandsWithoutASelectionSayWhatIsMissing) {
    showCells(glider);
    EXPECT_EQ(printedBy([] { press(copyKey); }),
              "Nothing is selected to copy: select cells with the Select tool (b) or Ctrl+A\n");
    EXPECT_EQ(printedBy([] { press(turnClockwiseKey); }),
              "Nothing is selected to turn or flip: select cells with the Select tool (b) or "
              "Ctrl+A\n");
    dragSelection({10, 10}, {20, 20});
    EXPECT_EQ(printedBy([] { press(cutKey); }),
              "The selection holds no live cells; nothing was copied\n");
    EXPECT_EQ(worldCells(), glider);
    EXPECT_FALSE(ownsClipboard());
}

// An L of four cells in the box {100, 100, 3 x 2}, y up:
//   o..
//   ooo
// and a cell beside every box the turns give.
// Ctrl+R then Ctrl+Z brought the cells back but left the selection box
// turned: undo and redo bring the selection back with the cells.
TEST_F(EditCommands, UndoAndRedoOfATurnBringTheSelectionBack) {
    const std::vector<Cell> ell = {{100, 100}, {101, 100}, {102, 100}, {100, 101}};
    for (unsigned char key : {turnClockwiseKey, turnAnticlockwiseKey}) {
        SCOPED_TRACE(int(key));
        showCells(ell);
        dragSelection({100, 100}, {102, 101});
        press(key);
        const std::vector<Cell> turned = worldCells();
        const CellBox turnedBox = state.edit.selection;
        ASSERT_EQ(turnedBox, (CellBox{100, 100, 2, 3}));
        press(undoKey);
        EXPECT_EQ(worldCells(), sorted(ell));
        EXPECT_EQ(state.edit.selection, (CellBox{100, 100, 3, 2}));
        press(redoKey);
        EXPECT_EQ(worldCells(), turned);
        EXPECT_EQ(state.edit.selection, turnedBox);
    }
}

// A paste said 2 cells were dropped of a text whose far cells never float:
// those are told as the paste floats, and the landing counts only its own.
TEST_F(EditCommands, APasteCountsFarCellsAsItFloatsAndDroppedOnesWhereItLands) {
    showCells({});
    offerClipboardText("#Life 1.06\n0 0\n2147483647 2147483647\n-2147483648 -2147483648\n");
    const Pointer pointer = pointerOverCell({60, 70});
    onPassiveMotion(pointer.x, pointer.y);
    EXPECT_EQ(printedBy([] { press(pasteKey); }),
              "The clipboard's pattern has 2 cells beyond the 65536 x 65536 cells about its origin "
              "that a paste takes; they are left out\n");
    ASSERT_TRUE(state.edit.paste.floating);
    EXPECT_EQ(printedBy([&] {
                  onMouse(leftButton, GLUT_DOWN, pointer.x, pointer.y);
                  onMouse(leftButton, GLUT_UP, pointer.x, pointer.y);
              }),
              "");
    EXPECT_EQ(worldCells(), (std::vector<Cell>{{60, 70}}));
    offerClipboardText("#Life 1.06\n0 0\n1 0\n2 0\n2147483647 0\n");
    const Pointer edge = pointerOverCell({254, 70});
    onPassiveMotion(edge.x, edge.y);
    EXPECT_EQ(printedBy([] { press(pasteKey); }),
              "The clipboard's pattern has 1 cell beyond the 65536 x 65536 cells about its origin "
              "that a paste takes; it is left out\n");
    EXPECT_EQ(printedBy([&] {
                  onMouse(leftButton, GLUT_DOWN, edge.x, edge.y);
                  onMouse(leftButton, GLUT_UP, edge.x, edge.y);
              }),
              "Paste: 1 cell lies outside the world and was dropped\n");
    EXPECT_EQ(worldCells(), sorted({{60, 70}, {254, 70}, {255, 70}}));
}

TEST_F(EditCommands, TurnsAndFlipsMoveTheSelectedCellsAboutTheirCentre) {
    struct Case {
        unsigned char key;
        std::vector<Cell> cells;
        CellBox selection;
        unsigned char back;  // the command that gives the cells back
    };
    const Case cases[] = {
        {turnClockwiseKey, {{100, 100}, {100, 101}, {100, 102}, {101, 102}}, {100, 100, 2, 3},
         turnAnticlockwiseKey},
        {turnAnticlockwiseKey, {{100, 100}, {101, 100}, {101, 101}, {101, 102}},
         {100, 100, 2, 3}, turnClockwiseKey},
        {flipLeftRightKey, {{100, 100}, {101, 100}, {102, 100}, {102, 101}}, {100, 100, 3, 2},
         flipLeftRightKey},
        {flipTopBottomKey, {{100, 100}, {100, 101}, {101, 101}, {102, 101}}, {100, 100, 3, 2},
         flipTopBottomKey},
    };
    const std::vector<Cell> ell = {{100, 100}, {101, 100}, {102, 100}, {100, 101}};
    const Cell beside = {104, 104};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        showCells(joined(ell, {beside}));
        dragSelection({100, 100}, {102, 101});
        EXPECT_EQ(printedBy([&] { press(c.key); }), "");
        EXPECT_EQ(worldCells(), joined(c.cells, {beside}));
        EXPECT_EQ(state.edit.selection, c.selection);
        press(c.back);
        EXPECT_EQ(worldCells(), joined(ell, {beside}));
        EXPECT_EQ(state.edit.selection, (CellBox{100, 100, 3, 2}));
    }
}

TEST_F(EditCommands, ATurnAtTheWorldsEdgeDropsTheCellsOutsideWithOneLine) {
    showCells({{250, 0}, {251, 0}, {252, 0}, {253, 0}});
    dragSelection({250, 0}, {253, 0});
    // The 4 x 1 box turns into the 1 x 4 box {251, -1}: its lowest cell falls out.
    EXPECT_EQ(printedBy([] { press(turnClockwiseKey); }),
              "Turn: 1 cell lies outside the world and was dropped\n");
    EXPECT_EQ(worldCells(), sorted({{251, 0}, {251, 1}, {251, 2}}));
    EXPECT_EQ(state.edit.selection, (CellBox{251, 0, 1, 3}));
}

TEST_F(EditCommands, TheFloatingPasteTurnsAndDeleteDropsIt) {
    const std::vector<Cell> ell = {{100, 100}, {101, 100}, {102, 100}, {100, 101}};
    showCells(ell);
    dragSelection({100, 100}, {102, 101});
    press(copyKey);
    showCells({});
    const Pointer pointer = pointerOverCell({50, 50});
    onPassiveMotion(pointer.x, pointer.y);
    press(pasteKey);
    press(flipTopBottomKey);
    onMouse(leftButton, GLUT_DOWN, pointer.x, pointer.y);
    onMouse(leftButton, GLUT_UP, pointer.x, pointer.y);
    // Flipped, its top-left cell on (50, 50).
    EXPECT_EQ(worldCells(), sorted({{50, 49}, {50, 50}, {51, 50}, {52, 50}}));
    showCells({});
    onPassiveMotion(pointer.x, pointer.y);
    press(pasteKey);
    press(deleteKey);
    EXPECT_FALSE(state.edit.paste.floating);
    onMouse(leftButton, GLUT_DOWN, pointer.x, pointer.y);
    onMouse(leftButton, GLUT_UP, pointer.x, pointer.y);
    EXPECT_EQ(worldCells(), std::vector<Cell>{});
}

TEST_F(EditCommands, PasteReadsTheClipboardsTextInEveryFormatAndNamesAnotherRule) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n", ""},
        {"x = 3, y = 3, rule = B36/S23\nbo$2bo$3o!\n",
         "The pasted pattern was made for the rule B36/S23; Tessel runs B3/S23\n"},
        {"!Name: glider\n.O.\n..O\nOOO\n", ""},
        // Life 1.05 pictures come out upside down, as in its files.
        {"#Life 1.05\n#P -1 -1\n***\n..*\n.*.\n", ""},
        {"#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        showCells({});
        offerClipboardText(c.text);
        EXPECT_EQ(printedBy([] { pasteAt({60, 70}); }), c.line);
        EXPECT_EQ(worldCells(), gliderAt({60, 70}));
        EXPECT_EQ(state.rule, conwayRule);
    }
}

// A text Tessel can't read pasted an older, unrelated copy of Tessel's own:
// it now says why and pastes nothing, whatever Tessel copied before.
TEST_F(EditCommands, PasteOfATextTesselCantReadPastesNothing) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"Shopping: bread, milk\n", "Nothing to paste: the clipboard holds no pattern Tessel reads\n"},
        {"x = 3, y = 1, rule = LifeHistory\nA.C!\n",
         "Nothing to paste: the clipboard's pattern is made for LifeHistory, a rule of more "
         "than two states that Tessel doesn't run\n"},
    };
    for (bool copiedBefore : {false, true}) {
        for (const Case& c : cases) {
            const char* text = c.text;
            SCOPED_TRACE(std::string(text) + (copiedBefore ? ", copied before" : ""));
            showCells(glider);
            if (copiedBefore) {
                dragSelection({100, 100}, {102, 102});
                press(copyKey);
            }
            offerClipboardText(text);
            EXPECT_EQ(printedBy([] { press(pasteKey); }), c.line);
            EXPECT_FALSE(state.edit.paste.floating);
            EXPECT_EQ(worldCells(), sorted(glider));
        }
    }
}

// The press that places a paste draws nothing as the pointer moves on before
// its release, whatever the tool; the last Draw stroke ended far from there.
TEST_F(EditCommands, ThePressThatPlacesAPasteDrawsNothingWhileItIsHeld) {
    const std::vector<Cell> stroke = {{20, 20}, {21, 20}, {22, 20}};
    showCells(glider);
    dragSelection({100, 100}, {102, 102});
    press(copyKey);
    showCells({});
    for (ToolMode tool : {ToolMode::draw, ToolMode::erase, ToolMode::select, ToolMode::move}) {
        SCOPED_TRACE(int(tool));
        showCells(stroke);
        const Pointer from = pointerOverCell({60, 60});
        const Pointer on = pointerOverCell({64, 62});
        onPassiveMotion(from.x, from.y);
        press(pasteKey);
        state.toolMode = tool;
        state.lastCellX = 22;  // where a Draw stroke ended
        state.lastCellY = 20;
        onMouse(leftButton, GLUT_DOWN, from.x, from.y);
        onMotion(on.x, on.y);
        onMouse(leftButton, GLUT_UP, on.x, on.y);
        EXPECT_EQ(worldCells(), joined(stroke, gliderAt({60, 60})));
        press(undoKey);
        EXPECT_EQ(worldCells(), stroke);
    }
}

// When a menu took the release of the press that placed a paste, the next
// press of Draw draws its whole stroke.
TEST_F(EditCommands, AStrokeAfterAPlacingPressWithoutReleaseDraws) {
    showCells({{100, 100}});
    dragSelection({100, 100}, {100, 100});
    press(copyKey);
    showCells({});
    const Pointer at = pointerOverCell({60, 60});
    onPassiveMotion(at.x, at.y);
    press(pasteKey);
    onMouse(leftButton, GLUT_DOWN, at.x, at.y);  // placed; its release never comes
    state.toolMode = ToolMode::draw;
    const Pointer from = pointerOverCell({20, 20});
    const Pointer to = pointerOverCell({22, 20});
    onMouse(leftButton, GLUT_DOWN, from.x, from.y);
    onMotion(to.x, to.y);
    onMouse(leftButton, GLUT_UP, to.x, to.y);
    EXPECT_EQ(worldCells(), sorted({{20, 20}, {21, 20}, {22, 20}, {60, 60}}));
}

// A text in a format Tessel reads that gives no cell says why in the one line.
TEST_F(EditCommands, APatternTextWithoutACellToPasteSaysWhy) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"x = 3, y = 3\n99999999999999999999o!",
         "the clipboard's pattern is broken, line 2: a run count beyond 2147483647"},
        {"#Life 1.06\n1 x\n",
         "the clipboard's pattern is broken, line 2: a line that isn't two whole numbers "
         "within 1099511627776"},
        {"#Life 1.05\n#P -2147483648 -2147483648\n***\n",
         "the clipboard's pattern lies beyond the 65536 x 65536 cells about its origin that a "
         "paste takes"},
        {"x = 1, y = 1\nb!", "the clipboard holds no pattern Tessel reads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        showCells(glider);
        offerClipboardText(c.text);
        EXPECT_EQ(printedBy([] { press(pasteKey); }), std::string("Nothing to paste: ") + c.why + "\n");
        EXPECT_FALSE(state.edit.paste.floating);
        EXPECT_EQ(worldCells(), sorted(glider));
    }
}

// Each command that changes cells is one step of the undo history: undo
// gives back the cells before it, redo the cells after it, exactly.
TEST_F(EditCommands, EachCellChangingCommandIsOneUndoStep) {
    struct Case {
        const char* name;
        void (*command)();
    };
    const Case cases[] = {
        {"paste", [] { pasteAt({101, 103}); }},
        {"cut", [] { press(cutKey); }},
        {"clear", [] { press(deleteKey); }},
        {"turn", [] { press(turnClockwiseKey); }},
        {"flip", [] { press(flipLeftRightKey); }},
        {"Edit menu's cut", [] { onEditMenu(cutKey); }},
    };
    const std::vector<Cell> before = joined(glider, {{120, 120}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgram();
        showCells(before);
        dragSelection({100, 100}, {102, 102});
        press(copyKey);
        c.command();
        const std::vector<Cell> after = worldCells();
        ASSERT_NE(after, before);
        press(undoKey);
        EXPECT_EQ(worldCells(), before);
        press(redoKey);
        EXPECT_EQ(worldCells(), after);
        onEditMenu(undoKey);
        EXPECT_EQ(worldCells(), before);
        onEditMenu(redoKey);
        EXPECT_EQ(worldCells(), after);
    }
}

// The mark of the selection and of the floating paste over the picture.
bool isTinted(const Picture& picture, Pointer pointer) {
    const unsigned char* p = picture.at(pointer.x, picture.height - 1 - pointer.y);
    return !(p[0] == 0 && p[1] == 0 && p[2] == 0) && !(p[0] == 0 && p[1] == 255 && p[2] == 0);
}

TEST_F(EditCommands, TheSelectionShowsInEveryViewAndMovesWithTheWorld) {
    struct View {
        float zoom;
        float rotation;
        bool perspective;
    };
    for (const View& view : {View{2, 0, false}, View{4, 30, false}, View{1, 0, true}}) {
        SCOPED_TRACE(view.rotation);
        resetProgram();
        state.zoom = view.zoom;
        state.rotation = view.rotation;
        state.perspective = view.perspective;
        onDisplay();
        const Pointer inside = pointerOverCell({120, 125});
        const Pointer outside = pointerOverCell({140, 125});
        state.edit.selection = {115, 120, 10, 10};
        onDisplay();
        const Picture picture = readPicture();
        EXPECT_TRUE(isTinted(picture, inside));
        EXPECT_FALSE(isTinted(picture, outside));
    }
}

TEST_F(EditCommands, TheFloatingPasteShowsInItsOwnColourAtThePointer) {
    showCells(glider);
    dragSelection({100, 100}, {102, 102});
    press(copyKey);
    showCells({});
    const Pointer corner = pointerOverCell({51, 60});  // the glider's top cell
    const Pointer dead = pointerOverCell({50, 60});
    onPassiveMotion(dead.x, dead.y);
    press(pasteKey);
    onDisplay();
    const Picture picture = readPicture();
    const unsigned char* p = picture.at(corner.x, picture.height - 1 - corner.y);
    EXPECT_GT(p[0], p[1]);
    EXPECT_GT(p[1], p[2]);
    EXPECT_TRUE(worldCells().empty());
}

}  // namespace
