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
// work disturbs less. Then the graph's own drawing: over the picture of a
// stopped soup, blocks of the picture alone and of the picture with the
// graph alternate; the figure is the median over the rounds of the
// difference a frame, in microseconds.
#include "app/shell.h"
#include "bench/bench.h"
#include "engine/population.h"
#include "ground/state.h"
#include "view/graph.h"
#include "view/view.h"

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

// Blocks of the stopped picture alone and with the graph over it.
void measureGraphDrawing(double seconds, int side, const PopulationSeries& series) {
    prepareWorld(side, false);
    state.showInfo = false;
    state.running = false;
    onDisplay();
    state.populations = series;
    const int frames = 20;
    std::vector<double> time, processorTime;
    double total = 0.0;
    while (total < seconds || time.size() < 3) {
        BlockTimes block[2];
        for (int shown = 0; shown < 2; ++shown) {
            const double processorStart = processorSeconds();
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < frames; ++i) {
                state.viewFrame = drawView();
                if (shown)
                    drawGraph();
                glFinish();
            }
            block[shown] = {secondsSince(start), processorSeconds() - processorStart};
            total += block[shown].time;
        }
        time.push_back((block[1].time - block[0].time) / frames * 1e6);
        processorTime.push_back((block[1].processorTime - block[0].processorTime) / frames * 1e6);
    }
    std::printf("%-9s %9.0f %12.0f %7zu %7zu\n",
                (std::to_string(side) + "x" + std::to_string(side)).c_str(), middleOf(time),
                middleOf(processorTime), series.points.size(), time.size());
    std::fflush(stdout);
}

// The graph of 1000 generations of the soup at 256 x 256, thinned.
PopulationSeries soupSeries() {
    prepareWorld(256, false);
    state.showInfo = false;
    for (int i = 0; i < 1000; ++i)
        onDisplay();
    return state.populations;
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
    std::printf("\nthe graph drawn over the picture of a stopped soup, microseconds a frame:\n");
    std::printf("%-9s %9s %12s %7s %7s\n", "window", "time", "processor", "points", "rounds");
    const PopulationSeries series = soupSeries();
    for (int side : {256, 1024})
        if (sideFits(side))
            measureGraphDrawing(seconds, side, series);
}
