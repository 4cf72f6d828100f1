// Generations per frame and the population count, against the step alone.
// For every world size and edge mode, blocks of 64 generations of each kind
// alternate on one evolving soup:
//   step      stepGeneration() alone, glFinish at the end of the block
//   full      onDisplay() at one generation per frame (the start speed)
//   8/frame   onDisplay() at 8 generations per frame
//   64/frame  onDisplay() at 64 generations per frame
//   overlay   onDisplay() at one per frame with the overlay on, which shows
//             the population the step counted
// and blocks of 16 population counts alone (countLiveCells, glFinish).
// The ratios against the step are the median of each round's own ratio.
// measurePopulationCost then sets the overlay's ways of counting side by side.
#include "app/shell.h"
#include "world/pacing.h"
#include "ground/state.h"
#include "bench/bench.h"
#include "engine/population.h"
#include "engine/world.h"
#include "tests/fixtures/lifepatterns.h"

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

namespace {

// One way of drawing frames with or without the overlay's population.
struct CountKind {
    const char* name;
    PopulationCounting counting;
    bool overlay;  // false: the overlay off, nothing counted or drawn
    double time = 0.0;
    long frames = 0;
};

double runCountKind(CountKind& kind, int frames) {
    state.showInfo = kind.overlay;
    choosePopulationCounting(kind.counting);
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i)
        onDisplay();
    const double time = secondsSince(start);
    kind.time += time;
    kind.frames += frames;
    return time;
}

struct CountWorld {
    const char* name;
    int side;
    bool wrap;
    bool sparse;  // a Gosper gun in the corner instead of a soup
};

constexpr CountWorld countWorlds[] = {
    {"soup", 256, false, false},  {"soup", 256, true, false},  {"soup", 1024, false, false},
    {"soup", 1024, true, false},  {"gun", 1024, false, true},  {"gun", 2048, false, true},
};

void prepareCountWorld(const CountWorld& world) {
    prepareWorld(world.side, world.wrap);
    if (!world.sparse)
        return;
    clearWorld();
    std::vector<Cell> cells;
    for (int i = 0; i < gosperGunRowCount; ++i)
        for (int x = 0; gosperGunRows[i][x] != '\0'; ++x)
            if (gosperGunRows[i][x] == 'O')
                cells.push_back({x, gosperGunRowCount - 1 - i});
    plantSeed(cells.data(), int(cells.size()), world.side / 16, world.side - world.side / 16 - 9);
    state.snapshotStale = true;
}

}  // namespace

void measurePopulationCost(double seconds) {
    std::printf("\nthe overlay's population, one generation per frame, frames per second:\n");
    std::printf("%-9s %-5s %-4s %9s %9s %9s %9s %10s %10s %10s %7s\n", "world", "start", "edge",
                "off/s", "none/s", "pass/s", "step/s", "pass:none", "step:none", "on/off",
                "rounds");
    for (const CountWorld& world : countWorlds) {
        if (world.side > glutGet(GLUT_SCREEN_WIDTH) || world.side > glutGet(GLUT_SCREEN_HEIGHT)) {
            std::printf("%dx%d skipped: larger than the screen\n", world.side, world.side);
            continue;
        }
        prepareCountWorld(world);
        CountKind kinds[] = {{"off", PopulationCounting::stepCounts, false},
                             {"none", PopulationCounting::none, true},
                             {"pass", PopulationCounting::ownPass, true},
                             {"step", PopulationCounting::stepCounts, true}};
        const int frames = world.side >= 1024 ? 16 : 64;
        for (CountKind& kind : kinds)  // warm up
            runCountKind(kind, frames);
        for (CountKind& kind : kinds)
            kind = CountKind{kind.name, kind.counting, kind.overlay};
        // Per round, against the frame without a count, and the overlay's
        // frame rate against the frame without it.
        std::vector<double> againstPass, againstStep, onAgainstOff;
        double total = 0.0;
        while (total < 4.0 * seconds || againstPass.size() < 3) {
            double times[4];
            for (int i = 0; i < 4; ++i)
                times[i] = runCountKind(kinds[i], frames);
            againstPass.push_back(times[2] / times[1]);
            againstStep.push_back(times[3] / times[1]);
            onAgainstOff.push_back(times[0] / times[3]);
            total = kinds[0].time + kinds[1].time + kinds[2].time + kinds[3].time;
        }
        auto rate = [&](int i) { return kinds[i].frames / kinds[i].time; };
        std::printf("%-9s %-5s %-4s %9.1f %9.1f %9.1f %9.1f %9.3fx %9.3fx %9.3fx %7zu\n",
                    (std::to_string(world.side) + "x" + std::to_string(world.side)).c_str(),
                    world.name, world.wrap ? "wrap" : "die", rate(0), rate(1), rate(2), rate(3),
                    median(againstPass), median(againstStep), median(onAgainstOff),
                    againstPass.size());
        std::fflush(stdout);
    }
    choosePopulationCounting(PopulationCounting::stepCounts);
    state.showInfo = false;
}
