// The population on the overlay: counted on the graphics card, it equals
// the live cells read back from the snapshot, the generation on screen.
#define GL_GLEXT_PROTOTYPES 1  // the test's own query, from the GL 1.5 entry points
#include "app/shell.h"
#include "world/pacing.h"
#include "engine/population.h"
#include "engine/world.h"
#include "input/keyboard.h"
#include "tests/fixtures/lifepatterns.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"
#include "tests/support/statereference.h"
#include "view/view.h"
#include "world/commands.h"
#include "world/lifecycle.h"

#include <GL/glext.h>
#include <GL/glut.h>

#include <cstdint>
#include <string>

namespace {

std::int64_t liveCount(const Cells& cells) {
    std::int64_t count = 0;
    for (unsigned char cell : cells)
        count += cell;
    return count;
}

// Puts `cells` into the snapshot directly, in its own size.
void loadSnapshot(const Cells& cells, int width, int height) {
    Cells alpha(cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        alpha[i] = cells[i] ? 255 : 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bindSnapshot();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 alpha.data());
}

using Population = GlTest;

TEST_F(Population, CountedOnTheGraphicsCardOnThisDriver) {
    EXPECT_EQ(cellCounter(), CellCounter::occlusionQuery);
}

// Soups of several densities and an empty world, after a step in each edge
// mode, in both cell displays.
TEST_F(Population, EqualsTheCellsReadBack) {
    struct Case {
        const char* name;
        int oneIn;  // 0: an empty world
        bool wrap;
        GLenum filter;
    } cases[] = {
        {"empty, die", 0, false, GL_NEAREST},
        {"empty, wrap", 0, true, GL_NEAREST},
        {"dense soup, die", 2, false, GL_NEAREST},
        {"dense soup, wrap", 2, true, GL_NEAREST},
        {"sparse soup, die", 9, false, GL_NEAREST},
        {"sparse soup, wrap", 9, true, GL_NEAREST},
        {"soup, wrap, blobby", 3, true, GL_LINEAR},
        {"full world, die", 1, false, GL_NEAREST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgram();
        state.wrapEdges = c.wrap;
        state.cellFilter = c.filter;
        const Cells start = c.oneIn > 0 ? randomCells(256, 256, c.oneIn, 5) : Cells(256 * 256, 0);
        writeWorld(start);
        stepGeneration();
        stepGeneration();
        drawView();
        const std::int64_t expected = liveCount(readSnapshot());
        EXPECT_EQ(countLiveCells(), expected);
        EXPECT_EQ(countLiveCellsByReadBack(), expected);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

// A world larger than the window is counted in tiles the viewport holds;
// a snapshot of another size (until the first step after a world size
// change) is counted as the view lays it over the world.
TEST_F(Population, CountsWorldsLargerThanTheWindowAndStretchedSnapshots) {
    struct Case {
        const char* name;
        int snapshotWidth, snapshotHeight, worldWidth, worldHeight;
        std::int64_t expected;  // -1: the snapshot's own count
    } cases[] = {
        {"world 300 x 700 in a 128 x 96 window", 300, 700, 300, 700, -1},
        {"snapshot twice the world", 128, 128, 64, 64, -1},
        {"snapshot half the world", 32, 32, 64, 64, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgram(c.worldWidth, c.worldHeight, 128, 96);
        const Cells snapshot = randomCells(c.snapshotWidth, c.snapshotHeight, 3, 9);
        loadSnapshot(snapshot, c.snapshotWidth, c.snapshotHeight);
        const std::int64_t byReadBack = countLiveCellsByReadBack();
        EXPECT_EQ(countLiveCells(), byReadBack);
        if (c.snapshotWidth == c.worldWidth)
            EXPECT_EQ(byReadBack, liveCount(snapshot));
        else if (c.snapshotWidth == 2 * c.worldWidth) {
            // Each world pixel's centre falls on the odd texel of its 2 x 2.
            std::int64_t odd = 0;
            for (int y = 1; y < c.snapshotHeight; y += 2)
                for (int x = 1; x < c.snapshotWidth; x += 2)
                    odd += snapshot[size_t(y) * c.snapshotWidth + x];
            EXPECT_EQ(byReadBack, odd);
        } else {
            EXPECT_EQ(byReadBack, 4 * liveCount(snapshot));  // each texel covers 2 x 2 pixels
        }
    }
    resetProgram();
}

// The count put back the view's filter and the front buffer, whatever it
// found: a count from a step's caller changed the back buffer's user.
TEST_F(Population, CountingPutsBackTheDrawBufferAndFilterItFound) {
    writeWorld(randomCells(256, 256, 3, 2));
    state.cellFilter = GL_LINEAR;
    stepGeneration();  // leaves the snapshot's filter nearest
    glDrawBuffer(GL_BACK);
    countLiveCells();
    GLint drawBuffer = 0, filter = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(drawBuffer, GL_BACK);
    EXPECT_EQ(filter, GL_NEAREST);
}

// The count changes no pixel and leaves the state the overlay relies on.
TEST_F(Population, CountingChangesNothingOnScreenOrInTheWorld) {
    const Cells start = randomCells(256, 256, 3, 2);
    writeWorld(start);
    state.cellFilter = GL_LINEAR;
    stepGeneration();
    drawView();
    glFinish();
    const Picture before = readPicture();
    const Cells world = readWorld();
    countLiveCells();
    GLint drawBuffer = 0, filter = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(drawBuffer, GL_FRONT);
    EXPECT_EQ(filter, GL_LINEAR);
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(readPicture().rgba, before.rgba);
    EXPECT_EQ(readWorld(), world);
}

// Every step counts, for the overlay and the graph alike. A frame without
// a step counts with a pass of its own only where the step's count no
// longer holds and the overlay or the graph shows it: inside a query of
// the test's own, that pass's query can't begin and GL says so.
TEST_F(Population, AFrameCountsAPassOfItsOwnOnlyWhereItShowsAndTheStepsCountIsGone) {
    struct Case {
        const char* name;
        bool edited, overlay, graph;
        bool counts;
    };
    const Case cases[] = {
        {"the step's count, nothing shown", false, false, false, false},
        {"the step's count, overlay", false, true, false, false},
        {"the step's count, graph", false, false, true, false},
        {"an edit, nothing shown", true, false, false, false},
        {"an edit, overlay", true, true, false, true},
        {"an edit, graph", true, false, true, true},
    };
    GLuint outer = 0;
    glGenQueries(1, &outer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgram();
        writeWorld(randomCells(256, 256, 3, 8));
        stepGeneration();
        EXPECT_TRUE(stepCountHolds());
        EXPECT_EQ(shownPopulation(), countLiveCellsByReadBack());
        if (c.edited) {
            setCell(10, 10, !readCell(10, 10));
            state.snapshotStale = true;
            onDisplay();  // the refresh, outside the query
        }
        state.showInfo = c.overlay;
        state.showGraph = c.graph;
        glBeginQuery(GL_SAMPLES_PASSED, outer);
        onDisplay();
        glEndQuery(GL_SAMPLES_PASSED);
        EXPECT_EQ(glGetError(), c.counts ? GLenum(GL_INVALID_OPERATION) : GLenum(GL_NO_ERROR));
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    glDeleteQueries(1, &outer);
}

// The steps of a frame before its last one count nothing: inside a query
// of the test's own, only the counted step's query can't begin.
TEST_F(Population, OnlyTheFramesLastStepCounts) {
    writeWorld(randomCells(256, 256, 3, 8));
    stepGeneration();
    state.showInfo = true;
    GLuint outer = 0;
    glGenQueries(1, &outer);
    for (bool uncounted : {true, false}) {
        SCOPED_TRACE(uncounted ? "uncounted" : "counted");
        leaveStepsUncounted(uncounted);
        glBeginQuery(GL_SAMPLES_PASSED, outer);
        stepGeneration();
        glEndQuery(GL_SAMPLES_PASSED);
        EXPECT_EQ(glGetError(), uncounted ? GLenum(GL_NO_ERROR) : GLenum(GL_INVALID_OPERATION));
        while (glGetError() != GL_NO_ERROR) {
        }
        if (uncounted) {
            EXPECT_FALSE(stepCountHolds());
        }
    }
    leaveStepsUncounted(false);
    // A frame of 8 steps: the count holds and is exact.
    state.running = true;
    state.speed = fullSpeed + 3;
    onDisplay();
    ASSERT_TRUE(stepCountHolds());
    EXPECT_EQ(shownPopulation(), liveCount(readSnapshot()));
    state.running = false;
    glDeleteQueries(1, &outer);
}

// The second line of the overlay: population, speed (or that the
// simulation stands still) and the rule, drawn only with the overlay.
TEST_F(Population, OverlaysSecondLineReadsCellsSpeedAndRule) {
    const std::string conwayMap =
        "MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA";
    // A table that is no rule of the other notations: Conway's with one entry changed.
    const std::string table = "MAPQ" + conwayMap.substr(4);  // and birth on SE alone
    struct Case {
        std::int64_t cells;
        bool running;
        int speed;
        std::string rule;
        int windowWidth;
        std::string text;
    } cases[] = {
        {0, true, fullSpeed, "B3/S23", 512, "cells: 0  speed: full  rule: B3/S23"},
        {12345, true, 3, "b36/s23", 512, "cells: 12345  speed: 10/s  rule: B36/S23"},
        {1048576, true, fullSpeed + 3, "B2-a/S12", 512,
         "cells: 1048576  speed: 8 per frame  rule: B2-a/S12"},
        {7, true, 0, "S12/B2cekin", 512, "cells: 7  speed: 1/s  rule: B2-a/S12"},
        {7, false, 0, "B3/S23", 512, "cells: 7  stopped  rule: B3/S23"},
        {7, false, fullSpeed, conwayMap, 512, "cells: 7  stopped  rule: B3/S23"},
        // 55 glyphs fit 512 pixels; the table is cut to what is left.
        {7, false, fullSpeed, table, 512,
         "cells: 7  stopped  rule: MAPQRYXfhZofugWaH7oaIDogBZo..."},
        {7, true, fullSpeed, table, 512, "cells: 7  speed: full  rule: MAPQRYXfhZofugWaH7oaIDo..."},
        {7, false, fullSpeed, table, 128, "cells: 7  stopped  rule: MAPQRYXfh..."},
        {7, false, fullSpeed, table, 2048, "cells: 7  stopped  rule: " + table},
        // A long rule with letters too, which the window's edge would cut without a sign.
        {7, true, fullSpeed + 3, "B2ci3ai4c8/S02ea3ekiqj4iz5ar6i7e", 512,
         "cells: 7  speed: 8 per frame  rule: B2ci3ai4c8/S02ea..."},
        {7, true, fullSpeed + 3, "B2ci3ai4c8/S02ea3ekiqj4iz5ar6i7e", 1024,
         "cells: 7  speed: 8 per frame  rule: B2ci3ai4c8/S02ea3ekiqj4iz5ar6i7e"},
    };
    for (const Case& c : cases) {
        state.running = c.running;
        state.speed = c.speed;
        state.rule = readRule(c.rule).rule;
        state.windowWidth = c.windowWidth;
        char text[statusSize];
        formatStatus(c.cells, text, sizeof text);
        EXPECT_EQ(text, c.text);
    }
    state.running = false;
}

TEST_F(Population, OverlayShowsTheCountOfThePicture) {
    writeWorld(cellsFromText(256, 256, 50, 50, {"**.", "*.*", ".*."}));  // a boat: 5 cells
    stepGeneration();
    state.rateBaseGeneration = state.generation;
    state.showInfo = true;
    onDisplay();
    const Picture overlay = readPicture();
    state.showInfo = false;
    onDisplay();
    const Picture plain = readPicture();
    // The overlay's box reaches 4 pixels past the longer line's 31 glyphs.
    glColor3f(0.1f, 0.1f, 0.1f);
    glRecti(0, 0, 5 + 9 * 31 + 4, 5 + overlayLineHeight + 11 + 4);
    glColor3f(1.0f, 1.0f, 1.0f);
    drawText(5, 5, "gen: 0  fps: 0.00  zoom: 2");
    drawText(5, 5 + overlayLineHeight, "cells: 5  stopped  rule: B3/S23");
    EXPECT_EQ(overlay.rgba, readPicture().rgba);
    EXPECT_NE(overlay.rgba, plain.rgba);
}

// A world for the step's count: live cells on every edge and in every
// corner, where "Die" shifts cells out of the counted quad and a torus
// folds them back, and either a dense soup (steps over the whole world) or
// a few gliders far apart (steps over the active region's boxes).
Cells countedWorld(int w, int h, bool dense) {
    Cells cells = dense ? randomCells(w, h, 3, 11) : Cells(size_t(w) * h, 0);
    for (int x = 0; x < w; x += 3) {
        cells[size_t(x)] = 1;
        cells[size_t(h - 1) * w + x] = 1;
    }
    for (int y = 0; y < h; y += 2) {
        cells[size_t(y) * w] = 1;
        cells[size_t(y) * w + w - 1] = 1;
    }
    if (!dense) {
        addCellsFromText(cells, w, h, w / 4, h / 2, gliderRows, gliderRowCount);
        addCellsFromText(cells, w, h, 3 * w / 4, h / 4, gliderRows, gliderRowCount);
    }
    return cells;
}

// Runs six frames from the world as written: each one's population is the
// step's own count and the exact count of the picture.
void expectRunningFramesCountExactly() {
    state.snapshotStale = true;
    state.running = true;
    for (int frame = 0; frame < 6; ++frame) {
        state.stepDue = true;  // the timer's tick, at a speed per second
        onDisplay();
        ASSERT_TRUE(stepCountHolds()) << "frame " << frame;
        const std::int64_t exact = liveCount(readSnapshot());
        ASSERT_EQ(shownPopulation(), exact) << "frame " << frame;
        ASSERT_EQ(countLiveCells(), exact) << "frame " << frame;
    }
    state.running = false;
}

// The overlay's population after every frame that steps equals the exact
// count of the picture, in every edge mode, kind of rule, speed and
// active region, and it is the step's own count, drawn in no pass of its
// own. Worlds: smaller than the window, odd-sized, and as large as the
// window, where the shifted quad meets the window's edge.
TEST_F(Population, StepsCountEveryRuleEdgeModeSpeedAndRegionExactly) {
    struct World {
        int width, height, windowWidth, windowHeight;
    } worlds[] = {{256, 256, 512, 512}, {97, 41, 512, 512}, {200, 120, 200, 120}};
    // Conway, marked, counts alone, and on whole neighbourhoods (the trial's
    // steps, then the plan it chose).
    const char* rules[] = {"B3/S23", "B36/S23", "B3/S012345678", "B3/S2-i34q"};
    const int speeds[] = {fullSpeed, fullSpeed + 3, 3};  // 1 and 8 per frame, 10 a second
    for (const World& world : worlds)
        for (bool wrap : {false, true})
            for (const char* rule : rules)
                for (int speed : speeds)
                    for (bool dense : {true, false}) {
                        SCOPED_TRACE(std::to_string(world.width) + " x " +
                                     std::to_string(world.height) + (wrap ? " wrap " : " die ") +
                                     rule + " speed " + std::to_string(speed) +
                                     (dense ? " dense" : " sparse"));
                        resetProgram(world.width, world.height, world.windowWidth,
                                     world.windowHeight);
                        state.wrapEdges = wrap;
                        ASSERT_TRUE(chooseRule(rule));
                        state.speed = speed;
                        state.showInfo = true;
                        writeWorld(countedWorld(world.width, world.height, dense));
                        ASSERT_NO_FATAL_FAILURE(expectRunningFramesCountExactly());
                    }
    resetProgram();
}

// Under rules of more than two states every cell that isn't dead counts:
// the step counts them on its not-dead mark, exactly, in both edge modes,
// at every speed, over the whole world and over the region.
TEST_F(Population, StepsCountEveryCellNotDeadUnderRulesOfManyStates) {
    const char* rules[] = {"/2/3", "345/2/4", "23/3/2", "345/2/256", "WireWorld"};
    const int speeds[] = {fullSpeed, fullSpeed + 3, 3};
    for (bool wrap : {false, true})
        for (const char* rule : rules)
            for (int speed : speeds)
                for (bool dense : {true, false}) {
                    SCOPED_TRACE(std::string(wrap ? "wrap " : "die ") + rule + " speed " +
                                 std::to_string(speed) + (dense ? " dense" : " sparse"));
                    resetProgram(97, 41);
                    state.wrapEdges = wrap;
                    state.rule = readStateRule(rule).rule;
                    state.speed = speed;
                    state.showInfo = true;
                    States cells = dense ? randomStates(97, 41, 2, state.rule.states, 3)
                                         : States(97 * 41, 0);
                    for (int x = 0; x < 97; x += 3)
                        cells[size_t(x)] = (unsigned char)(1 + x % (state.rule.states - 1));
                    writeWorldStates(cells);
                    ASSERT_NO_FATAL_FAILURE(expectRunningFramesCountExactly());
                }
    resetProgram();
}

// Frames that don't step count the picture as before: after an edit, a
// clear and a world size; a step without the overlay counts as one with it.
TEST_F(Population, FramesWithoutAStepKeepTheExactCount) {
    const auto expectExact = [](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_FALSE(stepCountHolds());
        EXPECT_EQ(shownPopulation(), countLiveCellsByReadBack());
    };
    writeWorld(randomCells(256, 256, 4, 21));
    stepGeneration();  // the overlay is off
    state.showInfo = true;
    EXPECT_TRUE(stepCountHolds());
    EXPECT_EQ(shownPopulation(), countLiveCellsByReadBack());
    stepGeneration();
    stepGeneration();
    ASSERT_TRUE(stepCountHolds());
    setCell(10, 10, !readCell(10, 10));
    state.snapshotStale = true;
    onDisplay();
    expectExact("an edit while stopped");
    onKey(' ', 0, 0);  // catches up: two generations, the second counted
    EXPECT_TRUE(stepCountHolds());
    EXPECT_EQ(shownPopulation(), countLiveCellsByReadBack());
    onKey('c', 0, 0);
    onDisplay();
    expectExact("a clear");
    writeWorld(randomCells(256, 256, 4, 22));
    stepGeneration();
    resizeWorld(512, 512);
    pumpEvents(100);
    onDisplay();
    expectExact("a world size: the snapshot stretched over the new world");
    resetProgram();
}

}  // namespace
