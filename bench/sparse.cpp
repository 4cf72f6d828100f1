// Sparse worlds: what a generation costs when a few live cells sit in a
// large world, with the step confined to the active region ("region") and
// with every pass over the whole world ("whole", the step as it was).
//
//   glider   wrap, timed: alternating blocks of both kinds on the one glider
//   gun      die, Gosper's gun, its first 1000 generations, each kind afresh
//   R-pent.  die, the R-pentomino's first 1000 generations, each kind afresh
//   soup     wrap, a full random soup, timed in alternating blocks
//
// Every rate is stepGeneration() alone with glFinish at the end of a block
// or run; a fixed run counts the fastest of up to three, the kinds taking
// turns, since other work on the machine slows single runs (one only when
// a round takes more than 10 s). The glider also runs in the program's
// frames at the fastest speed with the overlay on, the rate the overlay
// reads. World sides the screen can't hold are skipped and said so. First,
// what one flush of llvmpipe's rendering costs: a point drawn and glFinish.
#include "app/shell.h"
#include "ground/state.h"
#include "bench/bench.h"
#include "engine/region.h"
#include "engine/world.h"
#include "tests/fixtures/lifepatterns.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int sparseSides[] = {128, 256, 512, 1024, 2048};
constexpr int blockGenerations = 20;
constexpr int warmUpGenerations = 30;
constexpr int fixedRunGenerations = 1000;
constexpr int fixedRunRepeats = 3;
constexpr double fixedRunRepeatLimit = 10.0;  // seconds a round may take and be repeated
constexpr int flushProbes = 200;

enum class Start { glider, gun, rPentomino, soup };

struct SparseKind {
    const char* name;
    Start start;
    bool wrap;
    bool timed;  // alternating blocks for SECONDS; else a fixed run from the start
};

constexpr SparseKind sparseKinds[] = {
    {"glider", Start::glider, true, true},
    {"gun", Start::gun, false, false},
    {"R-pent.", Start::rPentomino, false, false},
    {"soup", Start::soup, true, true},
};

void plantRows(const char* const* rows, int rowCount, int x0, int y0) {
    std::vector<Cell> cells;
    for (int i = 0; i < rowCount; ++i)
        for (int x = 0; rows[i][x] != '\0'; ++x)
            if (rows[i][x] == 'O')
                cells.push_back({x, rowCount - 1 - i});
    plantSeed(cells.data(), int(cells.size()), x0, y0);
}

// A fresh side x side world in a window of its size, holding `start`.
void prepareSparseWorld(int side, const SparseKind& kind) {
    state = ProgramState{};
    state.worldWidth = state.worldHeight = side;
    state.windowWidth = state.windowHeight = side;
    state.zoom = 1.0f;
    state.wrapEdges = kind.wrap;
    onReshape(side, side);  // the first reshape of a fresh state: no restore
    state.windowPhase = WindowPhase::steady;
    clearWorld();
    refreshSnapshot();
    switch (kind.start) {
    case Start::glider:
        plantRows(gliderRows, gliderRowCount, side / 2, side / 2);
        break;
    case Start::gun:
        // Its gliders head down and right, across most of the world.
        plantRows(gosperGunRows, gosperGunRowCount, side / 16, side - side / 16 - 9);
        break;
    case Start::rPentomino:
        plantRows(rPentominoRows, rPentominoRowCount, side / 2, side / 2);
        break;
    case Start::soup:
        std::srand(1);
        scatterCells(int(soupPointsPerCell * side * side));
        break;
    }
}

double timeSteps(int count, bool partial) {
    allowPartialSteps(partial);
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < count; ++i)
        stepGeneration();
    glFinish();
    const double elapsed = secondsSince(start);
    allowPartialSteps(true);
    return elapsed;
}

struct SparseRates {
    double whole;   // generations per second, every pass over the whole world
    double region;  // generations per second, confined to the active region
    long generations;  // per kind
};

SparseRates measureTimed(int side, const SparseKind& kind, double seconds) {
    prepareSparseWorld(side, kind);
    timeSteps(warmUpGenerations, false);
    timeSteps(warmUpGenerations, true);
    double wholeTime = 0.0;
    double regionTime = 0.0;
    long generations = 0;
    while (wholeTime + regionTime < 2.0 * seconds || generations == 0) {
        wholeTime += timeSteps(blockGenerations, false);
        regionTime += timeSteps(blockGenerations, true);
        generations += blockGenerations;
    }
    return {generations / wholeTime, generations / regionTime, generations};
}

SparseRates measureFixedRun(int side, const SparseKind& kind) {
    // The driver builds its code for each state combination on first use.
    for (bool partial : {false, true}) {
        prepareSparseWorld(side, kind);
        timeSteps(warmUpGenerations, partial);
    }
    double wholeTime = 0.0;
    double regionTime = 0.0;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < fixedRunRepeats && (i == 0 || secondsSince(start) < i * fixedRunRepeatLimit);
         ++i)
        for (bool partial : {false, true}) {
            prepareSparseWorld(side, kind);
            const double time = timeSteps(fixedRunGenerations, partial);
            double& best = partial ? regionTime : wholeTime;
            if (best == 0.0 || time < best)
                best = time;
        }
    return {fixedRunGenerations / wholeTime, fixedRunGenerations / regionTime,
            fixedRunGenerations};
}

// Generations per second of the glider running in the program's frames at
// the fastest speed with the overlay on, as the overlay reads them.
double measureRunningGlider(int side, double seconds) {
    const SparseKind& glider = sparseKinds[0];
    prepareSparseWorld(side, glider);
    state.showInfo = true;
    state.running = true;
    state.speed = speedCount - 1;
    const int perFrame = speedLadder[state.speed].count;
    for (int i = 0; i < 2; ++i)  // warm up
        onDisplay();
    long generations = 0;
    const Clock::time_point start = Clock::now();
    while (secondsSince(start) < seconds || generations == 0) {
        onDisplay();
        generations += perFrame;
    }
    const double rate = generations / secondsSince(start);
    state = ProgramState{};
    return rate;
}

// Milliseconds for one flush of a single point's rendering, waited for.
double measureFlush() {
    glDrawBuffer(GL_BACK);
    glColor4fv(deadColor);
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < flushProbes; ++i) {
        glBegin(GL_POINTS);
        glVertex2f(0.5f, 0.5f);
        glEnd();
        glFinish();
    }
    return 1000.0 * secondsSince(start) / flushProbes;
}

}  // namespace

bool sideFits(int side) {
    GLint viewport[2] = {0, 0};
    GLint texture = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    return side <= glutGet(GLUT_SCREEN_WIDTH) && side <= glutGet(GLUT_SCREEN_HEIGHT) &&
           side <= viewport[0] && side <= viewport[1] && side <= texture;
}

void measureSparseWorlds(double seconds, int onlySide) {
    std::printf("\nsparse worlds: generations per second, step alone (screen %dx%d)\n",
                glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
    prepareSparseWorld(sparseSides[0], sparseKinds[0]);
    std::printf("llvmpipe flush (a point and glFinish): %.3f ms\n", measureFlush());
    std::printf("%-9s %-8s %-4s %7s %9s %9s %8s\n", "world", "pattern", "edge", "gens", "whole/s",
                "region/s", "ratio");
    double gliderSmallest = 0.0;
    double runningSmallest = 0.0;
    for (int side : sparseSides) {
        if (onlySide != 0 && side != onlySide && side != sparseSides[0])
            continue;
        if (!sideFits(side)) {
            std::printf("%dx%d skipped: larger than the screen or the driver's limits\n", side,
                        side);
            continue;
        }
        resizeWindow(side, side);
        for (const SparseKind& kind : sparseKinds) {
            const SparseRates r =
                kind.timed ? measureTimed(side, kind, seconds) : measureFixedRun(side, kind);
            char world[16];
            std::snprintf(world, sizeof world, "%dx%d", side, side);
            std::printf("%-9s %-8s %-4s %7ld %9.1f %9.1f %7.2fx\n", world, kind.name,
                        kind.wrap ? "wrap" : "die", r.generations, r.whole, r.region,
                        r.region / r.whole);
            std::fflush(stdout);
            if (kind.start == Start::glider) {
                const double running = measureRunningGlider(side, seconds);
                if (gliderSmallest == 0.0) {
                    gliderSmallest = r.region;
                    runningSmallest = running;
                    std::printf("%-9s glider running, fastest speed, overlay on: %.1f/s\n", "",
                                running);
                } else {
                    std::printf("%-9s glider at %dx%d against %dx%d, region: %.1f %%\n", "", side,
                                side, sparseSides[0], sparseSides[0],
                                100.0 * r.region / gliderSmallest);
                    std::printf("%-9s glider running, fastest speed, overlay on: %.1f/s, %.1f %% "
                                "of %dx%d\n",
                                "", running, 100.0 * running / runningSmallest, sparseSides[0],
                                sparseSides[0]);
                }
            }
        }
    }
}
