// The population graph in the real window: the points it records against
// the populations of a CPU reference run, their bound over a long run, the
// starts that empty it, and its picture read back.
#include "app/shell.h"
#include "engine/world.h"
#include "input/keyboard.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"
#include "view/graph.h"
#include "view/view.h"

#include <GL/glut.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Points = std::vector<PopulationPoint>;

void press(char key) {
    onKey(static_cast<unsigned char>(key), 0, 0);
}

std::int64_t liveCount(const Cells& cells) {
    std::int64_t count = 0;
    for (unsigned char cell : cells)
        count += cell != 0;
    return count;
}

// A soup in the middle of the world that lives some hundreds of
// generations, far from the edges.
Cells startCells() {
    return cellsFromText(256, 256, 120, 120, {".**", "**.", ".*."});  // an R-pentomino
}

// The populations of generations 0 to `last` of `start`, on the CPU.
std::vector<std::int64_t> referencePopulations(const Cells& start, int last) {
    std::vector<std::int64_t> populations;
    Cells cells = start;
    for (int g = 0; g <= last; ++g) {
        populations.push_back(liveCount(cells));
        cells = stepReference(cells, 256, 256, false);
    }
    return populations;
}

// The picture shows `start` as generation 0, the world holds generation 1.
void startWith(const Cells& start) {
    writeWorld(start);
    state.generation = 0;
    stepGeneration();
    onDisplay();
}

// Frames as the running program draws them, until the picture shows
// generation `last` or beyond.
void runFramesTo(std::int64_t last) {
    while (state.generation - 1 < last)
        onDisplay();
}

using PopulationGraph = GlTest;

// At one generation a frame and at several, overlay and graph shown or
// not: every generation the picture showed, with its population.
TEST_F(PopulationGraph, RecordsThePopulationOfEveryGenerationShown) {
    struct Case {
        const char* name;
        int speedAbove;  // rungs above full speed: 1 two a frame, 3 eight
        bool showInfo, showGraph;
        int every;
    };
    const Case cases[] = {
        {"one a frame, nothing shown", 0, false, false, 1},
        {"one a frame, graph shown", 0, false, true, 1},
        {"one a frame, overlay shown", 0, true, false, 1},
        {"eight a frame", 3, false, false, 8},
        {"two a frame, both shown", 1, true, true, 2},
    };
    const int last = 400;
    const std::vector<std::int64_t> populations = referencePopulations(startCells(), last);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgram();
        state.showInfo = c.showInfo;
        state.showGraph = c.showGraph;
        startWith(startCells());
        state.speed = fullSpeed + c.speedAbove;
        state.running = true;
        runFramesTo(last);
        Points expected;
        for (int g = 0; g <= last; g += c.every)
            expected.push_back({g, populations[std::size_t(g)]});
        EXPECT_EQ(state.populations.points, expected);
    }
}

// A run past the bound keeps its first and newest generations, evenly
// thinned in between, each point the population of its generation.
TEST_F(PopulationGraph, ALongRunStaysWithinTheBound) {
    const int last = 1500;
    const std::vector<std::int64_t> populations = referencePopulations(startCells(), last);
    startWith(startCells());
    state.running = true;
    std::size_t most = 0;
    while (state.generation - 1 < last) {
        onDisplay();
        most = std::max(most, state.populations.points.size());
    }
    EXPECT_LE(most, largestPopulationPoints);
    EXPECT_EQ(state.populations.stride, 4);
    Points expected;
    for (int g = 0; g <= last; g += 4)
        expected.push_back({g, populations[std::size_t(g)]});
    EXPECT_EQ(state.populations.points, expected);
}

// c, a world size and a load start the graph again; an edit of the
// generation on screen replaces its point.
TEST_F(PopulationGraph, StartsAgainAfterAClearAndReplacesAnEditedGeneration) {
    startWith(startCells());
    press('g');
    runFramesTo(20);
    press('g');
    onDisplay();
    ASSERT_EQ(state.populations.points.size(), 21u);
    press('c');
    onDisplay();
    state.showGraph = true;  // counted while stopped only when someone looks
    onDisplay();
    EXPECT_EQ(state.populations.points, (Points{{0, 0}}));
    press('z');
    onDisplay();
    const Cells scatteredCells = readSnapshot();
    const std::int64_t scattered = liveCount(scatteredCells);
    EXPECT_EQ(state.populations.points, (Points{{0, scattered}}));
    press(' ');
    onDisplay();
    EXPECT_EQ(state.populations.points,
              (Points{{0, scattered},
                      {1, liveCount(stepReference(scatteredCells, 256, 256, false))}}));
}

}  // namespace
