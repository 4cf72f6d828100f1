// Generations per frame and the population count, against the step alone.
// For every world size and edge mode, blocks of 64 generations of each kind
// alternate on one evolving soup:
//   step      stepGeneration() alone, glFinish at the end of the block
//   full      onDisplay() at one generation per frame (the start speed)
//   8/frame   onDisplay() at 8 generations per frame
//   64/frame  onDisplay() at 64 generations per frame
//   overlay   onDisplay() at one per frame with the overlay on, which counts
//             the population with one occlusion query per frame
// and blocks of 16 population counts alone (countLiveCells, glFinish).
#include "app/shell.h"
#include "app/speed.h"
#include "app/state.h"
#include "bench/bench.h"
#include "engine/population.h"
#include "engine/world.h"

#include <GL/glut.h>

#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int sides[] = {256, 512, 1024};
constexpr int blockGenerations = 64;
constexpr int blockCounts = 16;

int rungOf(int perFrame) {
    for (int rung = 0; rung < speedCount; ++rung)
        if (speedLadder[rung].pace == Pace::perFrame && speedLadder[rung].count == perFrame)
            return rung;
    return fullSpeed;
}

struct Kind {
    const char* name;
    int perFrame;  // 0: the step alone
    bool overlay;
    double time = 0.0;
    long generations = 0;
};

void runKind(Kind& kind) {
    state.showInfo = kind.overlay;
    state.speed = rungOf(kind.perFrame > 0 ? kind.perFrame : 1);
    const std::int64_t before = state.generation;
    const Clock::time_point start = Clock::now();
    if (kind.perFrame == 0) {
        for (int i = 0; i < blockGenerations; ++i)
            stepGeneration();
        glFinish();
    } else {
        for (int i = 0; i < blockGenerations / kind.perFrame; ++i)
            onDisplay();
    }
    kind.time += secondsSince(start);
    kind.generations += long(state.generation - before);
}

double countMilliseconds(double& time, long& counts) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < blockCounts; ++i)
        countLiveCells();
    glFinish();
    time += secondsSince(start);
    counts += blockCounts;
    return 1000.0 * time / double(counts);
}

}  // namespace

void measureSpeeds(double seconds) {
    std::printf("\ngenerations per frame and the population count (%s), generations per second:\n",
                cellCounter() == CellCounter::occlusionQuery ? "occlusion query" : "read back");
    std::printf("%-9s %-4s %8s %8s %8s %8s %8s %9s %9s %10s\n", "world", "edge", "step/s",
                "full/s", "8pf/s", "64pf/s", "overlay/s", "8pf/step", "64pf/step", "count ms");
    for (int side : sides)
        for (bool wrap : {false, true}) {
            prepareWorld(side, wrap);
            Kind kinds[] = {{"step", 0, false}, {"full", 1, false}, {"8/frame", 8, false},
                            {"64/frame", 64, false}, {"overlay", 1, true}};
            for (Kind& kind : kinds)  // warm up: the driver builds its code on first use
                runKind(kind);
            double countTime = 0.0;
            long counts = 0;
            countMilliseconds(countTime, counts);
            for (Kind& kind : kinds)
                kind = Kind{kind.name, kind.perFrame, kind.overlay};
            countTime = 0.0;
            counts = 0;
            double total = 0.0;
            double countMs = 0.0;
            while (total < 5.0 * seconds) {
                total = 0.0;
                for (Kind& kind : kinds) {
                    runKind(kind);
                    total += kind.time;
                }
                countMs = countMilliseconds(countTime, counts);
            }
            auto rate = [&](int i) { return kinds[i].generations / kinds[i].time; };
            std::printf("%-9s %-4s %8.1f %8.1f %8.1f %8.1f %9.1f %8.1f%% %8.1f%% %10.3f\n",
                        (std::to_string(side) + "x" + std::to_string(side)).c_str(),
                        wrap ? "wrap" : "die", rate(0), rate(1), rate(2), rate(3), rate(4),
                        100.0 * rate(2) / rate(0), 100.0 * rate(3) / rate(0), countMs);
            std::fflush(stdout);
        }
    state.showInfo = false;
    state.speed = fullSpeed;
}
