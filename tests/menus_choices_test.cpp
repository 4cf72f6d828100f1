// What each menu choice does to the program state, the world and the
// picture, on the real window.
#include "app/shell.h"
#include "engine/world.h"
#include "input/keyboard.h"
#include "input/menus.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"
#include "world/commands.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using MenuChoice = GlTest;

int framesSeen = 0;

void countFrame() {
    ++framesSeen;
    onDisplay();
}

// Runs a choice and counts the frames GLUT draws afterwards.
int framesAfter(void (*onChoose)(int), int value) {
    pumpEvents(30);
    glutDisplayFunc(countFrame);
    framesSeen = 0;
    onChoose(value);
    pumpEvents(60);
    glutDisplayFunc(onDisplay);
    return framesSeen;
}

// The value of a main menu entry, looked up by its label.
int mainMenuValue(const char* label) {
    for (const MenuItem& item : menuTable[mainMenu].items)
        if (!item.submenu && std::strcmp(item.label, label) == 0)
            return item.value;
    ADD_FAILURE() << "no main menu entry " << label;
    return -1;
}

// Pumps GLUT until the reshape that follows a world size choice has
// reached the program; the frame GLUT runs with it restores the world.
void chooseWorldSize(int side) {
    onWorldSizeMenu(side);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((state.windowWidth != side || state.windowHeight != side) &&
           std::chrono::steady_clock::now() < deadline) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(state.windowWidth, side) << "no reshape to the new size arrived";
    ASSERT_EQ(state.windowHeight, side);
    pumpEvents(20);
    if (state.windowPhase == WindowPhase::restoreDue)
        onDisplay();
    EXPECT_EQ(state.windowPhase, WindowPhase::steady);
}

// 2 x 2 blocks at even cells of a 256 x 256 world, in the order of
// liveCells; halving the world keeps exactly one cell of each. None
// touches the border, which the view draws over the outermost pixels.
const Cell blockCorners[] = {{2, 4}, {128, 60}, {100, 100}, {250, 252}};

Cells evenBlocks() {
    Cells cells(256 * 256);
    for (const Cell& corner : blockCorners)
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                cells[size_t(corner.y + dy) * 256 + corner.x + dx] = 1;
    return cells;
}

TEST_F(MenuChoice, ModeSetsTheToolWithoutAFrame) {
    for (int mode : {1, 2, 3, 4, 0}) {
        EXPECT_EQ(framesAfter(onModeMenu, mode), 0) << "mode " << mode;
        EXPECT_EQ(int(state.toolMode), mode);
    }
}

TEST_F(MenuChoice, EdgeModeWithoutAFrameTakesEffectAtTheNextStep) {
    resetProgram(32, 32);
    // A glider heading right and down, two cells from the right edge.
    const Cells start = cellsFromText(32, 32, 28, 12, {".*.", "..*", "***"});
    struct Case {
        int value;
        bool wrap;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        writeWorld(start);
        refreshSnapshot();  // the picture shows it
        EXPECT_EQ(framesAfter(onEdgeMenu, c.value), 0);
        EXPECT_EQ(state.wrapEdges, c.wrap);
        Cells expected = start;
        for (int g = 0; g < 12; ++g) {
            stepGeneration();
            expected = stepReference(expected, 32, 32, c.wrap);
        }
        EXPECT_EQ(readWorld(), expected) << "edge mode " << c.value;
    }
}

TEST_F(MenuChoice, RuleWithoutAFrameTakesEffectAtTheNextStep) {
    resetProgram(48, 48);
    const Cells start = randomCells(48, 48, 3, 21);
    for (int value = namedRuleCount - 1; value >= 0; --value) {
        writeWorld(start);
        refreshSnapshot();
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(framesAfter(onRuleMenu, value), 0);
        const Rule chosen = readRule(namedRules[value].notation).rule;
        EXPECT_EQ(state.rule, chosen) << namedRules[value].name;
        // One line names it, and the submenu marks it and no other entry.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  std::string("Tessel runs the rule ") + namedRules[value].name + ", " +
                      formatRule(chosen) + "\n");
        for (int i = 0; i < namedRuleCount; ++i)
            EXPECT_EQ(ruleMenuLabel(i), (i == value ? "* " : "") + std::string(namedRules[i].name));
        stepGeneration();
        EXPECT_EQ(readWorld(), stepRuleReference(start, 48, 48, false, chosen))
            << namedRules[value].name;
    }
    // A value the menu doesn't offer leaves the rule alone.
    onRuleMenu(namedRuleCount + 1);
    onRuleMenu(-1);
    EXPECT_EQ(state.rule, conwayRule);
}

// A rule that comes into force other than by the menu (-rule, a file, a
// paste) is marked by the next frame; a rule no entry has marks none.
TEST_F(MenuChoice, NextFrameMarksARuleFromElsewhere) {
    resetProgram(32, 32);
    struct Case {
        const char* rule;
        const char* marked;  // "" for none
    };
    for (const Case& c : {Case{"23/36", "HighLife"}, Case{"B2-a/S2", ""},
                          Case{"S2-i34q/B3", "Tlife"}, Case{"B3/S23", "Life"}}) {
        changeRule(readRule(c.rule).rule);
        onDisplay();
        for (int i = 0; i < namedRuleCount; ++i) {
            const bool marked = std::strcmp(namedRules[i].name, c.marked) == 0;
            EXPECT_EQ(ruleMenuLabel(i), (marked ? "* " : "") + std::string(namedRules[i].name))
                << c.rule;
        }
    }
}

// The label every row of the Rule submenu shows while the rule of
// `marked`'s row is in force (-1: no named rule, the Other entry marked).
void expectRuleRowsMarking(int marked, const std::string& otherLabel, const std::string& what) {
    for (int row = 0; row < namedRuleCount + 1 + namedStateRuleCount; ++row) {
        std::string plain = otherRuleLabel;
        if (row < namedRuleCount)
            plain = namedRules[row].name;
        else if (row > namedRuleCount)
            plain = namedStateRules[row - namedRuleCount - 1].name;
        if (row == namedRuleCount)
            EXPECT_EQ(ruleMenuLabel(row), marked < 0 ? otherLabel : plain) << what;
        else
            EXPECT_EQ(ruleMenuLabel(row), (row == marked ? "* " : "") + plain) << what;
    }
}

// Brian's Brain, Star Wars and WireWorld follow the entry of the prompt,
// each choosing its rule with one line and marked while in force.
TEST_F(MenuChoice, TheRulesOfMoreStatesComeAfterTheOthers) {
    resetProgram(32, 32);
    const char* const lines[] = {"Tessel runs the rule Brian's Brain, /2/3\n",
                                 "Tessel runs the rule Star Wars, 345/2/4\n",
                                 "Tessel runs the rule WireWorld\n"};
    for (int i = 0; i < namedStateRuleCount; ++i) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(framesAfter(onRuleMenu, firstStateRuleValue + i), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), lines[i]);
        EXPECT_EQ(state.rule, readStateRule(namedStateRules[i].notation).rule);
        expectRuleRowsMarking(namedRuleCount + 1 + i, "", namedStateRules[i].name);
    }
    // Values on either side of them leave the rule alone.
    onRuleMenu(firstStateRuleValue - 1);
    onRuleMenu(firstStateRuleValue + namedStateRuleCount);
    EXPECT_EQ(formatStateRule(state.rule), "WireWorld");
    // Any spelling of their rules marks them by the next frame, and a
    // Generations rule none names marks the Other entry.
    struct Case {
        const char* rule;
        int marked;
        const char* other;
    };
    for (const Case& c : {Case{"B2/S/C3", namedRuleCount + 1, ""},
                          Case{"B2/S345/G4", namedRuleCount + 2, ""},
                          Case{"wireworld", namedRuleCount + 3, ""},
                          Case{"B3678/S34678/C5", -1, "* Other: 34678/3678/5 (ctrl+k)"},
                          Case{"B3/S23", 0, ""}}) {
        changeRule(readStateRule(c.rule).rule);
        onDisplay();
        expectRuleRowsMarking(c.marked, c.other, c.rule);
    }
}

// While stopped after a step the world holds a generation past the picture,
// computed under the old choice; the next step must start from the picture.
TEST_F(MenuChoice, EdgeModeOrRuleChosenWhileStoppedRulesTheNextPicture) {
    resetProgram(32, 32);
    // A glider about to cross the right edge: the edge modes differ at once.
    const Cells start = cellsFromText(32, 32, 29, 12, {".*.", "..*", "***"});
    // Seeds (B2/S), fourth in the submenu, turns the glider into other cells at once.
    ASSERT_STREQ(namedRules[3].notation, "B2/S");
    const Rule seeds = readRule("B2/S").rule;
    const Rule maze = readRule("B3/S12345").rule;
    struct Case {
        const char* name;
        void (*choose)();
        bool wrap;
        Rule rule;
    };
    const Case cases[] = {
        {"Wrap around", [] { onEdgeMenu(1); }, true, conwayRule},
        {"Die after Wrap around", [] { onEdgeMenu(0); }, false, conwayRule},
        {"a rule from the menu", [] { onRuleMenu(3); }, false, seeds},
        {"a rule by its text", [] { chooseRule("B3/S12345"); }, false, maze},
    };
    for (const Case& c : cases) {
        writeWorld(start);
        refreshSnapshot();
        stepGeneration();  // the picture shows start, the world one more
        c.choose();
        EXPECT_EQ(state.wrapEdges, c.wrap) << c.name;
        stepGeneration();
        const Cells shown = stepRuleReference(start, 32, 32, c.wrap, c.rule);
        EXPECT_EQ(readSnapshot(), shown) << c.name;
        EXPECT_EQ(readWorld(), stepRuleReference(shown, 32, 32, c.wrap, c.rule)) << c.name;
    }
}

TEST_F(MenuChoice, ViewModeAndCellDisplayRedraw) {
    struct Case {
        void (*onChoose)(int);
        int value;
        bool perspective;
        GLenum cellFilter;
    };
    const Case cases[] = {
        {onViewMenu, 1, true, GL_NEAREST},
        {onCellDisplayMenu, GL_LINEAR, true, GL_LINEAR},
        {onViewMenu, 0, false, GL_LINEAR},
        {onCellDisplayMenu, GL_NEAREST, false, GL_NEAREST},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(framesAfter(c.onChoose, c.value), 1) << "value " << c.value;
        EXPECT_EQ(state.perspective, c.perspective);
        EXPECT_EQ(state.cellFilter, c.cellFilter);
    }
}

// The choice draws the world in the mode chosen: the tilted plane looks
// different, and the flat picture comes back.
TEST_F(MenuChoice, ViewModePictures) {
    setCell(128, 128, true);
    state.snapshotStale = true;
    framesAfter(onViewMenu, 0);
    const Picture flat = readPicture();
    framesAfter(onViewMenu, 1);
    EXPECT_NE(readPicture().rgba, flat.rgba);
    framesAfter(onViewMenu, 0);
    EXPECT_EQ(readPicture().rgba, flat.rgba);
}

TEST_F(MenuChoice, MainMenuEntriesRunTheirKeys) {
    const int goValue = mainMenuValue("Go (g)");
    onMainMenu(goValue);
    EXPECT_TRUE(state.running);
    const int started = state.generation;
    onDisplay();
    EXPECT_EQ(state.generation, started + 1) << "a frame steps while running";
    onMainMenu(goValue);
    EXPECT_FALSE(state.running);

    const int generation = state.generation;
    onMainMenu(mainMenuValue("Step (space)"));
    EXPECT_EQ(state.generation, generation + 1);

    onMainMenu(mainMenuValue("Toggle grid (i)"));
    EXPECT_FALSE(state.showGrid);
    onMainMenu(mainMenuValue("Toggle info (n)"));
    EXPECT_TRUE(state.showInfo);

    state.zoom = 5.0f;
    state.rotation = 45.0f;
    onMainMenu(mainMenuValue("Reset view (r)"));
    EXPECT_EQ(state.zoom, 1.0f);
    EXPECT_EQ(state.rotation, 0.0f);

    onMainMenu(mainMenuValue("Randomize (z)"));
    EXPECT_FALSE(liveCells(readWorld(), 256).empty());
    EXPECT_TRUE(state.snapshotStale);
    onMainMenu(mainMenuValue("Clear (c)"));
    EXPECT_TRUE(liveCells(readWorld(), 256).empty());
    EXPECT_EQ(state.generation, 1);

    // Without a pattern file Reload leaves the world alone.
    setCell(5, 5, true);
    onMainMenu(mainMenuValue("Reload (l)"));
    EXPECT_TRUE(readCell(5, 5));
}

TEST_F(MenuChoice, RandomizeFromTheMenuIsTheKey) {
    std::srand(11);
    onMainMenu(mainMenuValue("Randomize (z)"));
    const Cells fromMenu = readWorld();
    resetProgram();
    std::srand(11);
    onKey('z', 0, 0);
    EXPECT_EQ(readWorld(), fromMenu);
}

TEST_F(MenuChoice, WorldSize128ShrinksTheDefaultStart) {
    writeWorld(evenBlocks());
    refreshSnapshot();
    onDisplay();
    state.generation = 7;

    onWorldSizeMenu(128);
    EXPECT_EQ(state.worldWidth, 128);
    EXPECT_EQ(state.worldHeight, 128);
    EXPECT_EQ(state.zoom, 1.0f);
    EXPECT_EQ(state.generation, 0) << "the world is cleared at once";
    EXPECT_EQ(state.windowWidth, 512) << "the window variables wait for the reshape";
    chooseWorldSize(128);

    EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), 128);
    EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), 128);
    EXPECT_EQ(state.offsetX, 0.0f);
    EXPECT_EQ(state.offsetY, 0.0f);
    std::vector<Cell> shrunk;
    for (const Cell& corner : blockCorners)
        shrunk.push_back({corner.x / 2, corner.y / 2});
    EXPECT_EQ(liveCells(readWorld(), 128), shrunk);

    const Picture picture = readPicture();
    ASSERT_EQ(picture.width, 128);
    int green = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            green += picture.isGreen(x, y);
    EXPECT_EQ(green, int(shrunk.size()));
    for (const Cell& cell : shrunk)
        EXPECT_TRUE(picture.isGreen(cell.x, cell.y)) << cell;
}

// The 1024 world fills a window that grows beyond the back buffer's old
// size: the restore, the step with both edge modes and drawing must all
// reach the new part.
TEST_F(MenuChoice, WorldSize1024Works) {
    writeWorld(cellsFromText(256, 256, 100, 200, {"**", "**"}));
    refreshSnapshot();
    chooseWorldSize(1024);
    EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), 1024);
    EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), 1024);
    EXPECT_EQ(liveCells(readWorld(), 1024),
              liveCells(cellsFromText(1024, 1024, 400, 800, {"********", "********", "********",
                                                             "********", "********", "********",
                                                             "********", "********"}),
                        1024))
        << "the old world comes back four times as large";

    // A glider heading for the far corner, across both edges.
    const Cells start = cellsFromText(1024, 1024, 1019, 1019, {"***", "..*", ".*."});
    for (bool wrap : {true, false}) {
        writeWorld(start);
        refreshSnapshot();
        onEdgeMenu(wrap);
        Cells expected = start;
        for (int g = 0; g < 16; ++g) {
            stepGeneration();
            expected = stepReference(expected, 1024, 1024, wrap);
        }
        ASSERT_EQ(readWorld(), expected) << "wrap " << wrap;
    }

    clearWorld();
    drawStroke(900, 1000, 1020, 1012, true);
    setCell(1010, 1020, true);
    const std::vector<Cell> drawn = liveCells(readWorld(), 1024);
    EXPECT_GE(drawn.size(), 121u);
    EXPECT_TRUE(readCell(1010, 1020));
    state.snapshotStale = true;
    onDisplay();
    const Picture picture = readPicture();
    for (const Cell& cell : drawn)
        EXPECT_TRUE(picture.isGreen(cell.x, cell.y)) << cell;
}

// At the window's own size no reshape follows. The world used to stay
// cleared while the picture kept the old cells until the next step.
TEST_F(MenuChoice, WorldSizeOfTheWindowKeepsTheWorld) {
    resetProgram(512, 512, 512, 512);
    const Cells start = cellsFromText(512, 512, 10, 10, {"**", "**"});
    writeWorld(start);
    refreshSnapshot();
    state.offsetX = 17.0f;
    onWorldSizeMenu(512);
    pumpEvents(60);
    EXPECT_EQ(state.windowPhase, WindowPhase::steady);
    EXPECT_EQ(liveCells(readWorld(), 512), liveCells(start, 512));
    EXPECT_EQ(state.offsetX, 0.0f) << "centred, as after a reshape";
    const Picture picture = readPicture();
    std::vector<Cell> green;
    for (int y = 1; y < 511; ++y)
        for (int x = 1; x < 511; ++x)
            if (picture.isGreen(x, y))
                green.push_back({x, y});
    EXPECT_EQ(green, liveCells(start, 512));
    stepGeneration();
    EXPECT_EQ(liveCells(readWorld(), 512), liveCells(start, 512)) << "the block lives on";
}

// From the default start the 256 x 256 world is stretched over the 512 x
// 512 window it already has.
TEST_F(MenuChoice, WorldSizeOfTheWindowStretchesTheWorld) {
    writeWorld(cellsFromText(256, 256, 100, 30, {"*.*"}));
    refreshSnapshot();
    onWorldSizeMenu(512);
    pumpEvents(60);
    EXPECT_EQ(liveCells(readWorld(), 512),
              liveCells(cellsFromText(512, 512, 200, 60, {"**..**", "**..**"}), 512));
}

// 4 x 4 squares on a 256 x 256 world: shrunk to 128 x 128 they become
// blocks, which stay as they are however many generations run.
Cells squares() {
    Cells cells(256 * 256);
    for (const Cell& corner : {Cell{20, 20}, Cell{100, 60}, Cell{200, 180}})
        for (int dy = 0; dy < 4; ++dy)
            for (int dx = 0; dx < 4; ++dx)
                cells[size_t(corner.y + dy) * 256 + corner.x + dx] = 1;
    return cells;
}

const Cells shrunkSquares = [] {
    Cells cells(128 * 128);
    for (const Cell& corner : {Cell{10, 10}, Cell{50, 30}, Cell{100, 90}})
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                cells[size_t(corner.y + dy) * 128 + corner.x + dx] = 1;
    return cells;
}();

// Runs frames as a running simulation does, for `milliseconds`.
void runFrames(int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
        onDisplay();
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The frames of a running simulation used to step the cleared world before
// the reshape arrived, and the snapshot then brought back an empty world.
TEST_F(MenuChoice, WorldSizeWhileRunningKeepsTheStretchedWorld) {
    writeWorld(squares());
    refreshSnapshot();
    state.running = true;
    onWorldSizeMenu(128);
    onDisplay();  // frames that come before the reshape
    onDisplay();
    EXPECT_EQ(state.generation, 0) << "no step before the reshape";
    chooseWorldSize(128);
    runFrames(100);
    state.running = false;
    EXPECT_GT(state.generation, 0);
    EXPECT_EQ(liveCells(readWorld(), 128), liveCells(shrunkSquares, 128));
    EXPECT_EQ(liveCells(readSnapshot(), 128), liveCells(shrunkSquares, 128));
}

// Space while the window still takes the new size used to step the
// cleared world into the snapshot, and the reshape's restore then brought
// back an empty world. It changes nothing until the world is back.
TEST_F(MenuChoice, SpaceBeforeTheReshapeKeepsTheStretchedWorld) {
    writeWorld(squares());
    refreshSnapshot();
    onWorldSizeMenu(128);
    onKey(' ', 0, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (state.windowWidth != 128 && std::chrono::steady_clock::now() < deadline)
        glutMainLoopEvent();
    runFrames(100);
    EXPECT_EQ(liveCells(readWorld(), 128), liveCells(shrunkSquares, 128));
}

// A window system that keeps the window's size must not stop the
// simulation for good: after a second the world is shrunk into the window
// as it is, and the steps go on.
TEST_F(MenuChoice, WorldSizeRefusedByTheWindowSystemStillKeepsTheWorld) {
    writeWorld(squares());
    refreshSnapshot();
    state.running = true;
    onWorldSizeMenu(128);
    glutReshapeWindow(512, 512);  // takes the place of the request: no reshape comes
    runFrames(500);
    EXPECT_EQ(state.generation, 0) << "still waiting for the reshape";
    runFrames(700);
    state.running = false;
    EXPECT_EQ(state.windowWidth, 512);
    EXPECT_GT(state.generation, 0);
    EXPECT_EQ(liveCells(readWorld(), 128), liveCells(shrunkSquares, 128));
}

// Blobby cells set GL_LINEAR on the snapshot for the view; the restore used
// to sample with it and brought single cells back smeared into their
// neighbours.
TEST_F(MenuChoice, BlobbyCellsDontChangeTheRestoredWorld) {
    // Single cells 8 apart at odd positions: halving keeps each one.
    Cells singles(256 * 256);
    for (int y = 1; y < 256; y += 8)
        for (int x = 1; x < 256; x += 8)
            singles[size_t(y) * 256 + x] = 1;
    auto scaled = [&](int side) {
        Cells cells(size_t(side) * side);
        for (const Cell& c : liveCells(singles, 256))
            for (int dy = 0; dy < std::max(side / 256, 1); ++dy)
                for (int dx = 0; dx < std::max(side / 256, 1); ++dx)
                    cells[size_t(c.y * side / 256 + dy) * side + c.x * side / 256 + dx] = 1;
        return cells;
    };
    struct Case {
        const char* what;
        void (*change)();
        int side;
    } cases[] = {
        {"reshape", [] { resizeWindow(600, 520); pumpEvents(50); }, 256},
        {"world size of the window", [] { onWorldSizeMenu(512); pumpEvents(60); }, 512},
        {"smaller world size", [] { chooseWorldSize(128); }, 128},
    };
    for (const Case& c : cases) {
        resetProgram();
        writeWorld(singles);
        refreshSnapshot();
        onCellDisplayMenu(GL_LINEAR);
        pumpEvents(30);  // a frame draws blobby cells
        c.change();
        EXPECT_EQ(state.cellFilter, GLenum(GL_LINEAR));
        EXPECT_EQ(liveCells(readWorld(), c.side), liveCells(scaled(c.side), c.side)) << c.what;
    }
}

}  // namespace
