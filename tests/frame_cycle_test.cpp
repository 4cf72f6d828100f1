// Start-up, the frame cycle and reshape handling.
#include "app/shell.h"
#include "engine/world.h"
#include "world/lifecycle.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"

namespace {

using Frame = GlTest;

Cells seedWorld() {
    return cellsFromText(256, 256, 128, 128, {".**", "**.", ".*."});
}

TEST(StartUp, LeavesGenerationOneInTheWorldAndTheSeedInTheSnapshot) {
    const StartUpRecord& record = startUpRecord();
    EXPECT_EQ(record.snapshot, seedWorld());
    EXPECT_EQ(record.world, stepReference(seedWorld(), 256, 256, false));
    EXPECT_EQ(record.stateAfterInit.generation, 1);
    EXPECT_FALSE(record.stateAfterInit.running);
    EXPECT_FLOAT_EQ(record.stateAfterInit.zoom, 2.0f);
    EXPECT_FLOAT_EQ(record.stateAfterInit.offsetX, 128.0f);
    EXPECT_FLOAT_EQ(record.stateAfterInit.offsetY, 128.0f);
}

TEST(StartUp, NeitherFirstReshapeRestoresTheWorld) {
    const StartUpRecord& record = startUpRecord();
    // initWindow's own reshape and the window system's first one.
    EXPECT_EQ(record.stateAfterInit.windowPhase, WindowPhase::opening);
    EXPECT_EQ(record.stateAfterShowing.windowPhase, WindowPhase::steady);
}

TEST_F(Frame, RunningFrameStepsOnceAndShowsTheGenerationBefore) {
    const Cells start = cellsFromText(256, 256, 20, 20, {"***"});
    writeWorld(start);
    state.running = true;
    state.snapshotStale = true;
    onDisplay();
    EXPECT_EQ(state.generation, 1);
    EXPECT_EQ(readSnapshot(), start);
    EXPECT_EQ(readWorld(), stepReference(start, 256, 256, false));
    // The step took the edit into the snapshot: nothing is left for the
    // first frame after stopping to refresh, which would show the newest
    // generation under the number of the one before.
    EXPECT_FALSE(state.snapshotStale);
    onDisplay();
    EXPECT_EQ(state.generation, 2);
    EXPECT_EQ(readWorld(), start);
}

TEST_F(Frame, StoppedFrameRefreshesAStaleSnapshotWithoutStepping) {
    const Cells edit = cellsFromText(256, 256, 3, 3, {"*"});
    writeWorld(edit);
    onDisplay();
    EXPECT_EQ(readSnapshot(), Cells(256 * 256, 0));  // not stale: left alone
    state.snapshotStale = true;
    onDisplay();
    EXPECT_FALSE(state.snapshotStale);
    EXPECT_EQ(readSnapshot(), edit);
    EXPECT_EQ(readWorld(), edit);
    EXPECT_EQ(state.generation, 0);
}

// A reshape from the window system is followed by GLUT's frame, which
// restores the world; pumpEvents lets both happen.
TEST_F(Frame, ReshapeRestoresTheWorldFromTheSnapshotAndCentresIt) {
    const Cells start = cellsFromText(256, 256, 40, 40, {"***"});
    writeWorld(start);
    stepGeneration();  // snapshot: start; back buffer: one generation on
    state.zoom = 3.0f;
    state.rotation = 45.0f;
    state.offsetX = 17.0f;
    resizeWindow(600, 520);
    pumpEvents(50);
    EXPECT_EQ(state.windowPhase, WindowPhase::steady);
    EXPECT_FLOAT_EQ(state.offsetX, 300 - 128);
    EXPECT_FLOAT_EQ(state.offsetY, 260 - 128);
    EXPECT_FLOAT_EQ(state.zoom, 3.0f);
    EXPECT_FLOAT_EQ(state.rotation, 45.0f);
    // The world is the picture again, generation 0 as the overlay says,
    // and the next step catches up: the picture moves on by one.
    EXPECT_EQ(readWorld(), start);
    EXPECT_EQ(state.generation, 1);
    EXPECT_EQ(state.worldHolds, WorldHolds::shownGeneration);
    stepGeneration();
    EXPECT_EQ(state.generation, 2);
    EXPECT_EQ(readSnapshot(), stepReference(start, 256, 256, false));
    EXPECT_EQ(readWorld(), stepReference(readSnapshot(), 256, 256, false));
}

// The restore used to bring the picture's generation back while the
// counter stayed one ahead of it for good.
TEST_F(Frame, ReshapeWhileRunningKeepsTheCounterOnThePicture) {
    const Cells start = cellsFromText(256, 256, 60, 60, {".*.", "..*", "***"});
    writeWorld(start);
    state.running = true;
    onDisplay();
    onDisplay();  // world: generation 2, snapshot: generation 1
    resizeWindow(520, 520);
    pumpEvents(50);
    onDisplay();
    state.running = false;
    ASSERT_GE(state.generation, 3);
    // The picture is the generation the overlay names.
    Cells shown = start;
    for (std::int64_t g = 0; g < state.generation - 1; ++g)
        shown = stepReference(shown, 256, 256, false);
    EXPECT_EQ(readSnapshot(), shown);
    EXPECT_EQ(readWorld(), stepReference(shown, 256, 256, false));
}

TEST_F(Frame, FirstReshapeOnlySetsUpTheView) {
    state.windowPhase = WindowPhase::opening;
    onReshape(400, 300);
    EXPECT_EQ(state.windowPhase, WindowPhase::steady);
    EXPECT_EQ(state.windowWidth, 400);
    EXPECT_FLOAT_EQ(state.offsetX, 200 - 128);
    EXPECT_FLOAT_EQ(state.offsetY, 150 - 128);
    onReshape(401, 301);  // odd sizes: integer halves
    EXPECT_EQ(state.windowPhase, WindowPhase::restoreDue);
    EXPECT_FLOAT_EQ(state.offsetX, 200 - 128);
    EXPECT_FLOAT_EQ(state.offsetY, 150 - 128);
    onReshape(512, 512);
}

TEST_F(Frame, MinimisedWindowRaisesNoGlError) {
    onReshape(0, 0);
    onDisplay();
    stepGeneration();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    onReshape(512, 512);
}

// GL clamps the viewport to GL_MAX_VIEWPORT_DIMS (16384 here) but the
// projection used to cover the whole window, so the restore and the step
// drew the world squeezed into the smaller viewport and cells vanished.
TEST_F(Frame, WindowBeyondTheViewportLimitKeepsTheWorld) {
    GLint limits[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, limits);
    struct Case {
        int width, height;
    } cases[] = {{600, limits[1] + 616}, {limits[0] + 616, 600}};
    const Cells start = randomCells(256, 256, 4, 7);
    for (const Case& c : cases) {
        resetProgram();
        writeWorld(start);
        stepGeneration();  // snapshot: start; back buffer: one generation on
        resizeWindow(c.width, c.height);
        pumpEvents(50);
        EXPECT_EQ(state.windowPhase, WindowPhase::steady);
        EXPECT_EQ(liveCells(readWorld(), 256), liveCells(start, 256))
            << c.width << " x " << c.height << ": the restore";
        stepGeneration();  // catches up: the picture moves on by one
        const Cells next = stepReference(start, 256, 256, false);
        EXPECT_EQ(liveCells(readSnapshot(), 256), liveCells(next, 256))
            << c.width << " x " << c.height << ": the step";
        EXPECT_EQ(liveCells(readWorld(), 256),
                  liveCells(stepReference(next, 256, 256, false), 256))
            << c.width << " x " << c.height << ": the step";
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    resizeWindow(512, 512);
}

// A world larger than the GL limits shrinks the window after it was
// created. The window system's reshapes that follow used to bring back the
// snapshot, the seed, in place of generation 1: the first steps showed the
// seed twice. Here the limit is made 200 to take that path.
TEST_F(Frame, StartUpShrinkToTheGlLimitsDoesntShowTheSeedTwice) {
    resetProgram(300, 300, 300, 300);
    state.windowPhase = WindowPhase::opening;  // as in a program that has just started
    ::testing::internal::CaptureStderr();
    shrinkToGlLimits(200);
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
    startWorld();
    resizeWindow(200, 200);
    pumpEvents(100);
    EXPECT_EQ(state.windowPhase, WindowPhase::steady);
    const Cells seed = cellsFromText(200, 200, 100, 100, {".**", "**.", ".*."});
    EXPECT_EQ(state.generation, 1);
    EXPECT_EQ(liveCells(readSnapshot(), 200), liveCells(seed, 200));
    // The pictures of the steps that follow: the generations after the seed.
    Cells shown = seed;
    for (int g = 2; g <= 4; ++g) {
        stepGeneration();
        shown = stepReference(shown, 200, 200, false);
        EXPECT_EQ(state.generation, g);
        EXPECT_EQ(liveCells(readSnapshot(), 200), liveCells(shown, 200))
            << "generation " << g - 1 << ": the seed shown twice";
    }
    EXPECT_EQ(liveCells(readWorld(), 200), liveCells(stepReference(shown, 200, 200, false), 200));
}


TEST_F(Frame, ReportGlErrorsDrainsEveryErrorInItsLineFormat) {
    glEnable(0x1234);
    ::testing::internal::CaptureStderr();
    reportGlErrors("label");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "label: error - invalid enumerant\n");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The world's step says the GL errors the engine leaves.
TEST_F(Frame, StepReportsPendingGlErrorsUnderItsLabel) {
    glEnable(0x1234);  // not a capability: GL_INVALID_ENUM waits in GL
    ::testing::internal::CaptureStderr();
    stepWorld();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "OpenGL error: : error - invalid enumerant\n");
    ::testing::internal::CaptureStderr();
    stepWorld();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
