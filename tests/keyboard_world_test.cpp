// The run and edit keys against the world, the snapshot, the picture and
// the overlay's generation number.
#include "app/shell.h"
#include "engine/world.h"
#include "input/keyboard.h"
#include "tests/fixtures/patternfiles.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"
#include "view/view.h"

#include <GL/glut.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
// that the rate reads 0.00, must be `text` drawn over the same view.
void expectOverlay(const std::string& text) {
    state.showInfo = true;
    state.rateBaseGeneration = state.generation;
    onDisplay();
    const Picture withOverlay = readPicture();
    state.showInfo = false;
    onDisplay();
    glColor3fv(textColor);
    drawText(5, 5, text.c_str());
    EXPECT_TRUE(samePicture(withOverlay, readPicture())) << "the overlay does not read " << text;
}

std::string overlayText(int number) {
    return "gen: " + std::to_string(number) + "  fps: 0.00";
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

class PatternFile : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        folder = makeTempFolder();
        ASSERT_FALSE(folder.empty());
        state.patternPath = writePatternFile(folder, "glider.lif", gliderText);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string folder;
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

// After an edit made while stopped, the first space leaves the picture as
// it is and only raises the overlay's number; every further space moves
// the picture on by one generation.
void checkSpacesAfterEdit(const Cells& edited, int overlayAfterEdit) {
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
    checkSpacesAfterEdit(gliderAtCentre(), -1);
}

TEST_F(EditKeys, SpacesAfterScatterShowTheScatterTwice) {
    writeWorld(someCells());
    state.generation = 3;
    onDisplay();
    std::srand(1);
    press('z');
    checkSpacesAfterEdit(readWorld(), 2);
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
