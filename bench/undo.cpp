// What the undo history costs a running world. On a random soup, blocks of
// generations alternate:
//   plain  stepGeneration() alone, glFinish at the end of the block
//   run    the same with a run's undo step open, as between g and g
// The run blocks' steps are timed alone; the start (the whole world kept)
// and the stop (the world read again and the changed cells listed) are
// timed on their own, with the memory the run's record holds. Then what one
// undo and one redo of such a run take (with the frame that shows it), and
// a Space as a step of its own against a bare step, in turns, averaged. World sides the screen can't hold are skipped.
#include "app/shell.h"
#include "ground/state.h"
#include "bench/bench.h"
#include "engine/undo.h"
#include "world/commands.h"
#include "engine/world.h"

#include <GL/freeglut.h>

#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int undoSides[] = {256, 1024, 2048, 4096};
constexpr int blockGenerations = 20;
constexpr int warmUpGenerations = 30;
constexpr int spaceRounds = 5;

double timeSteps(int count) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < count; ++i)
        stepGeneration();
    glFinish();
    return secondsSince(start);
}

template <typename Work>
double timed(Work work) {
    const Clock::time_point start = Clock::now();
    work();
    glFinish();
    return secondsSince(start);
}

struct UndoFigures {
    double plain = 0.0;  // seconds of the plain blocks
    double run = 0.0;    // seconds of the steps of the run blocks
    double start = 0.0;  // seconds of the runs' starts
    double stop = 0.0;   // and stops
    int runs = 0;
    double recordBytes = 0.0;  // what the runs' records hold, summed
};

// One run block: the step opened as g opens it, the generations, the stop.
void runBlock(UndoFigures& f) {
    forgetUndoHistory();
    f.start += timed([] {
        beginUndoStep();
        coverWholeWorld();
    });
    f.run += timeSteps(blockGenerations);
    f.stop += timed(endUndoStep);
    f.recordBytes += double(undoHistoryBytes());
    f.runs += 1;
}

void measureSide(int side, double seconds) {
    prepareWorld(side, true);
    state.running = false;  // stopped between the blocks, as after g and g
    timeSteps(warmUpGenerations);
    UndoFigures f;
    const Clock::time_point begin = Clock::now();
    while (secondsSince(begin) < 2.0 * seconds || f.runs < 2) {
        f.plain += timeSteps(blockGenerations);
        runBlock(f);
    }
    const double undo = timed([] { undoStep(); onDisplay(); });
    const double redo = timed([] { redoStep(); onDisplay(); });
    timeSteps(2);  // the catch-up after the redo
    double bareStep = 0.0;
    double spaceStep = 0.0;
    for (int i = 0; i < spaceRounds; ++i) {
        forgetUndoHistory();
        bareStep += timeSteps(1) / spaceRounds;
        spaceStep += timed([] {
                         beginUndoStep();
                         coverWholeWorld();
                         stepGeneration();
                         endUndoStep();
                     }) /
                     spaceRounds;
    }
    const double generations = double(f.runs) * blockGenerations;
    std::printf("%-9d %9.1f %9.1f %8.1f %8.1f %9.2f %8.1f %8.1f %9.1f %9.1f\n", side,
                generations / f.plain, generations / f.run, 1000.0 * f.start / f.runs,
                1000.0 * f.stop / f.runs, f.recordBytes / f.runs / 1e6, 1000.0 * undo,
                1000.0 * redo, 1000.0 * bareStep, 1000.0 * spaceStep);
    forgetUndoHistory();
}

}  // namespace

void measureUndo(double seconds) {
    std::printf("\nundo history on a soup (wrap): generations per second, then milliseconds\n");
    std::printf("%-9s %9s %9s %8s %8s %9s %8s %8s %9s %9s\n", "world", "plain/s", "in run/s",
                "start", "stop", "record MB", "undo", "redo", "step", "Space");
    for (int side : undoSides) {
        if (side > glutGet(GLUT_SCREEN_WIDTH) || side > glutGet(GLUT_SCREEN_HEIGHT)) {
            std::printf("%-9d skipped: the screen is smaller\n", side);
            continue;
        }
        measureSide(side, seconds);
    }
}
