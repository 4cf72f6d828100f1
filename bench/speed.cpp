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
// The ratios against the step are the median of each round's own ratio.
#include "app/shell.h"
#include "app/speed.h"
#include "app/state.h"
#include "bench/bench.h"
#include "engine/population.h"
#include "engine/world.h"

#include <GL/glut.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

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

// Runs one block of the kind; gives its time and adds it to the totals.
double runKind(Kind& kind) {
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
    const double time = secondsSince(start);
    kind.time += time;
    kind.generations += long(state.generation - before);
    return time;
}

// On a shared machine a burst of load can hit one block and not the next:
// the middle of the rounds' own ratios is steadier than the totals'.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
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
    std::printf("%-9s %-4s %8s %8s %8s %8s %8s %9s %9s %10s %7s\n", "world", "edge", "step/s",
                "full/s", "8pf/s", "64pf/s", "overlay/s", "8pf/step", "64pf/step", "count ms",
                "rounds");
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
            std::vector<double> ratios8, ratios64;  // per round, against the round's step block
            while (total < 5.0 * seconds || ratios8.size() < 3) {
                double times[5];
                for (int i = 0; i < 5; ++i)
                    times[i] = runKind(kinds[i]);
                ratios8.push_back(times[0] / times[2]);
                ratios64.push_back(times[0] / times[3]);
                total = 0.0;
                for (const Kind& kind : kinds)
                    total += kind.time;
                countMs = countMilliseconds(countTime, counts);
            }
            auto rate = [&](int i) { return kinds[i].generations / kinds[i].time; };
            std::printf("%-9s %-4s %8.1f %8.1f %8.1f %8.1f %9.1f %8.1f%% %8.1f%% %10.3f %7zu\n",
                        (std::to_string(side) + "x" + std::to_string(side)).c_str(),
                        wrap ? "wrap" : "die", rate(0), rate(1), rate(2), rate(3), rate(4),
                        100.0 * median(ratios8), 100.0 * median(ratios64), countMs,
                        ratios8.size());
            std::fflush(stdout);
        }
    state.showInfo = false;
    state.speed = fullSpeed;
}
