// tesselbench's graph figures: what the population graph costs a running
// frame with the overlay off. Three kinds of frames at one generation per
// frame alternate in blocks on the same evolving soup:
//   before  the step counts nothing, as it did with the overlay off before
//           the graph recorded every generation
//   hidden  the step counts and the frame records the count for the graph
//   shown   the same, and the graph drawn over the picture
// The ratios are the median over the rounds of each block against the
// round's "before" block: in time, and in the processor time of the whole
// process (the driver's threads too), which a machine shared with other
// work disturbs less.
#include "app/shell.h"
#include "bench/bench.h"
#include "engine/population.h"
#include "ground/state.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct GraphKind {
    const char* name;
    PopulationCounting counting;
    bool showGraph;
    double time = 0.0;
    long frames = 0;
};

// One block's time and processor time, in seconds.
struct BlockTimes {
    double time;
    double processorTime;
};

double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

BlockTimes runGraphKind(GraphKind& kind, int frames) {
    choosePopulationCounting(kind.counting);
    state.showGraph = kind.showGraph;
    const double processorStart = processorSeconds();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i)
        onDisplay();
    const BlockTimes times{secondsSince(start), processorSeconds() - processorStart};
    kind.time += times.time;
    kind.frames += frames;
    return times;
}

double middleOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

void measureGraphCost(double seconds) {
    std::printf("\nthe population graph, overlay off, one generation per frame, frames per second:\n");
    std::printf("%-9s %-4s %9s %9s %9s %12s %11s %12s %11s %7s %7s\n", "world", "edge",
                "before/s", "hidden/s", "shown/s", "hidden:bef.", "shown:bef.", "cpu hidden",
                "cpu shown", "points", "rounds");
    const int sides[] = {256, 512, 1024};
    for (int side : sides) {
        for (bool wrap : {false, true}) {
            if (!sideFits(side)) {
                std::printf("%dx%d skipped: larger than the screen\n", side, side);
                continue;
            }
            prepareWorld(side, wrap);
            state.showInfo = false;
            GraphKind kinds[] = {{"before", PopulationCounting::none, false},
                                 {"hidden", PopulationCounting::stepCounts, false},
                                 {"shown", PopulationCounting::stepCounts, true}};
            const int frames = side >= 1024 ? 16 : 64;
            for (GraphKind& kind : kinds)  // warm up
                runGraphKind(kind, frames);
            for (GraphKind& kind : kinds)
                kind = GraphKind{kind.name, kind.counting, kind.showGraph};
            std::vector<double> hidden, shown, processorHidden, processorShown;
            double total = 0.0;
            while (total < 3.0 * seconds || hidden.size() < 3) {
                BlockTimes times[3];
                for (int i = 0; i < 3; ++i)
                    times[i] = runGraphKind(kinds[i], frames);
                hidden.push_back(times[1].time / times[0].time);
                shown.push_back(times[2].time / times[0].time);
                processorHidden.push_back(times[1].processorTime / times[0].processorTime);
                processorShown.push_back(times[2].processorTime / times[0].processorTime);
                total = kinds[0].time + kinds[1].time + kinds[2].time;
            }
            auto rate = [&](int i) { return kinds[i].frames / kinds[i].time; };
            std::printf("%-9s %-4s %9.1f %9.1f %9.1f %11.3fx %10.3fx %11.3fx %10.3fx %7zu %7zu\n",
                        (std::to_string(side) + "x" + std::to_string(side)).c_str(),
                        wrap ? "wrap" : "die", rate(0), rate(1), rate(2), middleOf(hidden),
                        middleOf(shown), middleOf(processorHidden), middleOf(processorShown),
                        state.populations.points.size(), hidden.size());
            std::fflush(stdout);
        }
    }
    choosePopulationCounting(PopulationCounting::stepCounts);
    state.showGraph = false;
}
