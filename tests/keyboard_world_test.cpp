// The run and edit keys against the world, the snapshot, the picture and
// the overlay's generation number.
#include "app/shell.h"
#include "engine/world.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "tests/fixtures/patternfiles.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"
#include "view/view.h"
#include "world/pacing.h"

#include <GL/glut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void press(char key) {
    onKey(static_cast<unsigned char>(key), 0, 0);
}

int liveCount(const Cells& cells) {
    int count = 0;
    for (unsigned char cell : cells)
        count += cell;
    return count;
}

// The picture of one frame without the overlay.
Picture viewPicture() {
    state.showInfo = false;
    onDisplay();
    return readPicture();
}

bool samePicture(const Picture& a, const Picture& b) {
    return a.rgba == b.rgba;
}

// The overlay of a frame, with the rate base at the present generation so
// that the rate reads 0.00, must be `text` drawn over the same view, with
// the live cells of the picture and the start speed above it.
void expectOverlay(const std::string& text) {
    state.showInfo = true;
    state.rateBaseGeneration = state.generation;
    onDisplay();
    const Picture withOverlay = readPicture();
    state.showInfo = false;
    const std::string status =
        "cells: " + std::to_string(liveCount(readSnapshot())) + "  stopped  rule: B3/S23";
    onDisplay();
    // The box reaches 4 pixels past the longer line and above the second.
    glColor3f(0.1f, 0.1f, 0.1f);
    glRecti(0, 0, 5 + 9 * int(std::max(text.size(), status.size())) + 4,
            5 + overlayLineHeight + 11 + 4);
    glColor3fv(textColor);
    drawText(5, 5, text.c_str());
    drawText(5, 5 + overlayLineHeight, status.c_str());
    EXPECT_TRUE(samePicture(withOverlay, readPicture())) << "the overlay does not read " << text;
}

std::string overlayText(int number) {
    return "gen: " + std::to_string(number) + "  fps: 0.00  zoom: 2";
}

// One frame as the idle callback asks for it while running.
void runIdleFrame() {
    onIdle();
    pumpEvents();
}

// A few cells away from the world's edges.
Cells someCells() {
    return cellsFromText(256, 256, 60, 70, {"**.*", "*..*", ".***"});
}

using EditKeys = GlTest;

TEST_F(EditKeys, CEmptiesTheWorldAndRestartsAtGenerationOne) {
    writeWorld(randomCells(256, 256, 4, 3));
    state.generation = 5;
    onDisplay();
    press('c');
    EXPECT_EQ(liveCount(readWorld()), 0);
    EXPECT_EQ(state.generation, 1);
    EXPECT_TRUE(state.snapshotStale);
    onDisplay();
    EXPECT_EQ(liveCount(readSnapshot()), 0);
    expectOverlay(overlayText(0));
}

// Emulates the fresh process, whose generator was never seeded.
Cells scatterFromFreshStart(const Cells& start) {
    resetProgram();
    writeWorld(start);
    std::srand(1);
    press('z');
    return readWorld();
}

TEST_F(EditKeys, ZAddsAtMostTenThousandCellsAndKeepsTheOthers) {
    const Cells start = someCells();
    const Cells scattered = scatterFromFreshStart(start);
    EXPECT_TRUE(state.snapshotStale);
    for (size_t i = 0; i < start.size(); ++i)
        EXPECT_TRUE(!start[i] || scattered[i])
            << "cell " << i % 256 << ", " << i / 256 << " was lost";
    EXPECT_LE(liveCount(scattered), liveCount(start) + 10000);
    EXPECT_GT(liveCount(scattered), liveCount(start) + 9000);  // few places repeat
    EXPECT_EQ(scatterFromFreshStart(start), scattered) << "not the same cells in every run";
}

TEST_F(EditKeys, LWithoutPatternFileOnlyRedraws) {
    writeWorld(someCells());
    state.generation = 4;
    const Picture before = viewPicture();
    glDrawBuffer(GL_FRONT);
    glClear(GL_COLOR_BUFFER_BIT);
    press('l');
    EXPECT_EQ(readWorld(), someCells());
    EXPECT_EQ(state.generation, 4);
    EXPECT_FALSE(state.snapshotStale);
    pumpEvents();
    EXPECT_TRUE(samePicture(before, readPicture()));
}

// A glider in Life 1.05 text. The reader moves the picture up one row per
// line, the header included, and turns it upside down.
const char* gliderText = "#Life 1.05\n.*.\n..*\n***\n";

Cells gliderAtCentre() {
    return cellsFromText(256, 256, 128, 129, {"***", "..*", ".*."});
}

class PatternFile : public GlTestWithFolder {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GlTestWithFolder::SetUp());
        state.patternPath = writePatternFile(folder, "glider.lif", gliderText);
        state.patternNamed = true;
    }
};

TEST_F(PatternFile, LClearsAndReloadsIt) {
    writeWorld(someCells());
    state.generation = 7;
    onDisplay();
    testing::internal::CaptureStdout();
    press('l');
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(readWorld(), gliderAtCentre());
    EXPECT_EQ(state.generation, 0);
    EXPECT_TRUE(state.snapshotStale);
}

// After "l", and after edits made before the next step, the first space
// leaves the picture as it is and only raises the overlay's number to
// that of the picture; every further space moves the picture on by one
// generation.
void checkSpacesAfterReload(const Cells& edited, int overlayAfterEdit) {
    onDisplay();
    EXPECT_EQ(readSnapshot(), edited);
    expectOverlay(overlayText(overlayAfterEdit));
    Picture previous = viewPicture();

    press(' ');
    const Picture first = viewPicture();
    EXPECT_EQ(readSnapshot(), edited);
    EXPECT_TRUE(samePicture(previous, first)) << "the first space changed the picture";
    expectOverlay(overlayText(overlayAfterEdit + 1));

    Cells expected = edited;
    previous = first;
    for (int n = 2; n <= 4; ++n) {
        press(' ');
        const Picture next = viewPicture();
        expected = stepReference(expected, 256, 256, false);
        EXPECT_EQ(readSnapshot(), expected) << "after space " << n;
        EXPECT_FALSE(samePicture(previous, next)) << "after space " << n;
        expectOverlay(overlayText(overlayAfterEdit + n));
        previous = next;
    }
}

TEST_F(PatternFile, SpacesAfterReloadStartAtMinusOne) {
    writeWorld(someCells());
    onDisplay();
    testing::internal::CaptureStdout();
    press('l');
    testing::internal::GetCapturedStdout();
    checkSpacesAfterReload(gliderAtCentre(), -1);
}

TEST_F(PatternFile, AnEditAfterReloadKeepsItsNumbering) {
    writeWorld(someCells());
    stepGeneration();
    onDisplay();
    testing::internal::CaptureStdout();
    press('l');
    testing::internal::GetCapturedStdout();
    onDisplay();
    state.toolMode = ToolMode::toggle;
    applyTool(2 * 120, 511 - 2 * 120);  // cell (120, 120) in the default view
    Cells edited = gliderAtCentre();
    edited[120 * 256 + 120] = 1;
    checkSpacesAfterReload(edited, -1);
}

// In the default view, zoom 2 with the world filling the window, cell
// (x, y) is the pixel block from (2x, 2y), under the pointer at
// (2x, 511 - 2y).
void useTool(ToolMode tool, std::initializer_list<Cell> path) {
    state.toolMode = tool;
    const Cell& first = *path.begin();
    startTool(2 * first.x, 511 - 2 * first.y);
    for (const Cell& cell : path)
        onMotion(2 * cell.x, 511 - 2 * cell.y);
}

// The pixels in which two pictures differ, as the cells they belong to.
std::vector<Cell> changedCellsOfPicture(const Picture& a, const Picture& b) {
    Cells changed(256 * 256, 0);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.isGreen(x, y) != b.isGreen(x, y))
                changed[(y / 2) * 256 + x / 2] = 1;
    return liveCells(changed, 256);
}

std::vector<Cell> changedCells(const Cells& a, const Cells& b) {
    Cells changed(a.size(), 0);
    for (size_t i = 0; i < a.size(); ++i)
        changed[i] = a[i] != b[i];
    return liveCells(changed, 256);
}

// A horizontal blinker at (100, 100) to (102, 100).
Cells horizontalBlinker() {
    return cellsFromText(256, 256, 100, 100, {"***"});
}

Cells withCells(Cells cells, std::initializer_list<Cell> flipped) {
    for (const Cell& cell : flipped)
        cells[cell.y * 256 + cell.x] ^= 1;
    return cells;
}

struct StoppedEdit {
    const char* name;
    int spaces;                          // presses of space before the edit
    void (*edit)();                      // the edit, made while stopped
    Cells (*edited)(const Cells& shown);  // what it makes of the world on screen
};

void PrintTo(const StoppedEdit& e, std::ostream* out) {
    *out << e.name;
}

// The cells "z" adds to an empty world in a fresh process.
const Cells& scatteredCells() {
    static const Cells cells = scatterFromFreshStart(Cells(256 * 256, 0));
    return cells;
}

const StoppedEdit stoppedEdits[] = {
    // The blinker as start-up shows it: the picture used to show the
    // vertical blinker plus the cell.
    {"ToggleOffACellOfTheBlinkerAtStart", 0, [] { useTool(ToolMode::toggle, {{100, 100}}); },
     [](const Cells& shown) { return withCells(shown, {{100, 100}}); }},
    {"ToggleOnACellBesideTheBlinker", 1, [] { useTool(ToolMode::toggle, {{102, 101}}); },
     [](const Cells& shown) { return withCells(shown, {{102, 101}}); }},
    {"DrawAcrossTheBlinker", 1, [] { useTool(ToolMode::draw, {{98, 103}, {104, 103}}); },
     [](const Cells& shown) {
         return withCells(shown, {{98, 103}, {99, 103}, {100, 103}, {101, 103}, {102, 103},
                                  {103, 103}, {104, 103}});
     }},
    {"EraseThroughTheBlinker", 2, [] { useTool(ToolMode::erase, {{101, 97}, {101, 103}}); },
     [](const Cells& shown) { return withCells(shown, {{101, 100}}); }},
    {"ScatterRandomCells", 1,
     [] {
         std::srand(1);
         press('z');
     },
     [](const Cells& shown) {
         Cells cells = shown;
         for (size_t i = 0; i < cells.size(); ++i)
             cells[i] |= scatteredCells()[i];
         return cells;
     }},
};

class EditsWhileStopped : public GlTest, public ::testing::WithParamInterface<StoppedEdit> {};

// An edit made while stopped changes the picture by exactly the edit, the
// overlay keeps naming the generation on screen, and every space after it
// moves picture and number on by one, as the reference steps the edited
// world. The edit used to land on the newer generation that waits in the
// back buffer: the picture jumped ahead, the number stayed behind.
TEST_P(EditsWhileStopped, ChangeTheGenerationOnScreen) {
    const StoppedEdit& e = GetParam();
    scatteredCells();
    resetProgram();
    writeWorld(horizontalBlinker());
    stepGeneration();  // as start-up leaves it: generation 0 shown, 1 waiting
    onDisplay();
    for (int i = 0; i < e.spaces; ++i)
        press(' ');
    const Picture before = viewPicture();
    const Cells shown = readSnapshot();
    Cells expected = horizontalBlinker();
    for (int i = 0; i < e.spaces; ++i)
        expected = stepReference(expected, 256, 256, false);
    ASSERT_EQ(shown, expected);

    e.edit();
    // The generation is the matter here: the pointer leaves the window, so
    // that the overlay names no cell under it.
    state.pointerInside = false;
    const Cells edited = e.edited(shown);
    const Picture after = viewPicture();
    EXPECT_EQ(readSnapshot(), edited);
    EXPECT_EQ(changedCellsOfPicture(before, after), changedCells(shown, edited));
    expectOverlay(overlayText(e.spaces));

    expected = edited;
    for (int n = 1; n <= 3; ++n) {
        press(' ');
        viewPicture();
        expected = stepReference(expected, 256, 256, false);
        EXPECT_EQ(readSnapshot(), expected) << "after space " << n;
        expectOverlay(overlayText(e.spaces + n));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EditsWhileStopped, ::testing::ValuesIn(stoppedEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// Edits that follow one another before a step all apply to the picture,
// and the frames in between don't move it on.
TEST_F(EditKeys, SeveralEditsBeforeAStepAllApplyToThePicture) {
    writeWorld(horizontalBlinker());
    stepGeneration();
    onDisplay();
    useTool(ToolMode::toggle, {{110, 110}});
    onDisplay();
    useTool(ToolMode::draw, {{120, 120}, {123, 120}});
    onDisplay();
    useTool(ToolMode::toggle, {{101, 100}});
    viewPicture();
    const Cells edited =
        withCells(horizontalBlinker(), {{110, 110}, {120, 120}, {121, 120}, {122, 120}, {123, 120},
                                        {101, 100}});
    EXPECT_EQ(readSnapshot(), edited);
    // The pointer rests on the tool's last cell, (101, 100).
    expectOverlay(overlayText(0) + "  x: -27  y: 27");
    press(' ');
    viewPicture();
    EXPECT_EQ(readSnapshot(), stepReference(edited, 256, 256, false));
    expectOverlay(overlayText(1) + "  x: -27  y: 27");
}

// "g" after an edit made while stopped runs on from the edited picture.
TEST_F(EditKeys, RunningAfterAnEditStartsFromThePicture) {
    writeWorld(horizontalBlinker());
    stepGeneration();
    onDisplay();
    useTool(ToolMode::toggle, {{101, 101}});
    onDisplay();
    const Cells edited = withCells(horizontalBlinker(), {{101, 101}});
    press('g');
    runIdleFrame();
    press('g');
    viewPicture();
    EXPECT_EQ(readSnapshot(), stepReference(edited, 256, 256, false));
    expectOverlay(overlayText(1) + "  x: -27  y: 26");  // the toggled cell's
}

// After "c" the empty world is the one on screen: cells drawn into it
// move on with the first space.
TEST_F(EditKeys, SpaceAfterCAndADrawingShowsItsNextGeneration) {
    writeWorld(someCells());
    stepGeneration();
    onDisplay();
    press('c');
    onDisplay();
    useTool(ToolMode::draw, {{50, 60}, {52, 60}});
    viewPicture();
    const Cells drawn = cellsFromText(256, 256, 50, 60, {"***"});
    EXPECT_EQ(readSnapshot(), drawn);
    // The pointer rests on the stroke's last cell, (52, 60).
    expectOverlay(overlayText(0) + "  x: -76  y: 67");
    press(' ');
    viewPicture();
    EXPECT_EQ(readSnapshot(), stepReference(drawn, 256, 256, false));
    expectOverlay(overlayText(1) + "  x: -76  y: 67");
}

TEST_F(EditKeys, OverlayReadsZeroAfterC) {
    writeWorld(someCells());
    state.generation = 6;
    onDisplay();
    press('c');
    const Picture cleared = viewPicture();
    expectOverlay(overlayText(0));
    press(' ');
    EXPECT_TRUE(samePicture(cleared, viewPicture()));
    expectOverlay(overlayText(1));
}

// An edit made while running acts on the newest generation, and the step
// that stops with space takes it into the picture under its own number.
// The frame after it used to refresh the snapshot once more and show the
// generation after that one under the same number.
TEST_F(EditKeys, EditWhileRunningIsShownByTheStepThatStops) {
    writeWorld(someCells());
    press('g');
    runIdleFrame();
    ASSERT_EQ(state.generation, 1);
    std::srand(1);
    press('z');
    const Cells edited = readWorld();
    press(' ');
    EXPECT_FALSE(state.running);
    onDisplay();
    EXPECT_EQ(readSnapshot(), edited);
    EXPECT_EQ(readWorld(), stepReference(edited, 256, 256, false));
    expectOverlay(overlayText(1));
}

// freeglut's glutMainLoopEvent never calls the idle callback, so these
// frames are asked for as the idle callback would; that the running
// program installs it shows end to end.
TEST_F(EditKeys, GRunsOneGenerationPerFrameAndGStops) {
    const Cells start = someCells();
    writeWorld(start);
    press('g');
    pumpEvents();
    ASSERT_EQ(state.generation, 1);
    for (int frame = 2; frame <= 6; ++frame) {
        runIdleFrame();
        ASSERT_EQ(state.generation, frame);
    }
    press('g');
    pumpEvents();
    runIdleFrame();
    EXPECT_EQ(state.generation, 6);
    Cells expected = start;
    for (int g = 1; g <= 5; ++g)
        expected = stepReference(expected, 256, 256, false);
    EXPECT_EQ(readSnapshot(), expected) << "the picture shows generation 5";
    EXPECT_EQ(readWorld(), stepReference(expected, 256, 256, false));
}

TEST_F(EditKeys, SpaceStopsARunningSimulation) {
    writeWorld(someCells());
    press('g');
    runIdleFrame();
    runIdleFrame();
    press(' ');
    EXPECT_FALSE(state.running);
    EXPECT_EQ(state.generation, 3);
    pumpEvents();
    runIdleFrame();
    EXPECT_EQ(state.generation, 3);
}

}  // namespace
