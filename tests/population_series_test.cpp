// The population graph's series: exact points for short runs, even
// thinning with both ends kept and a bound over long ones, and what an
// undo or an edit of the generation on screen does to it.
#include "ground/populations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Points = std::vector<PopulationPoint>;

// Some population for each generation, different from its neighbours'.
std::int64_t populationOf(std::int64_t generation) {
    return (generation * 7919) % 1000 + 1;
}

PopulationSeries recorded(const std::vector<std::int64_t>& generations) {
    PopulationSeries series;
    for (std::int64_t g : generations)
        recordPopulation(series, g, populationOf(g));
    return series;
}

std::vector<std::int64_t> everyNth(std::int64_t first, std::int64_t last, std::int64_t n) {
    std::vector<std::int64_t> generations;
    for (std::int64_t g = first; g <= last; g += n)
        generations.push_back(g);
    return generations;
}

// The first recorded generation of every span of `stride` generations from
// the first one, and the newest: what an evenly thinned series keeps.
Points evenlyThinned(const std::vector<std::int64_t>& generations, std::int64_t stride) {
    Points points;
    for (std::int64_t g : generations)
        if (points.empty() || (g - generations.front()) / stride !=
                                  (points.back().generation - generations.front()) / stride)
            points.push_back({g, populationOf(g)});
    if (points.back().generation != generations.back())
        points.push_back({generations.back(), populationOf(generations.back())});
    return points;
}

TEST(PopulationSeries, AShortRunKeepsEveryPoint) {
    const std::vector<std::int64_t> generations = everyNth(-1, 400, 1);
    const PopulationSeries series = recorded(generations);
    EXPECT_EQ(series.stride, 1);
    EXPECT_EQ(series.points, evenlyThinned(generations, 1));
    EXPECT_EQ(series.points.size(), 402u);
}

// Runs at one generation a frame and at speeds per frame, where only every
// kth generation is shown; the stride is the smallest power of two that
// keeps the series within its bound.
TEST(PopulationSeries, ALongRunIsThinnedEvenlyToItsBoundWithBothEnds) {
    struct Run {
        std::int64_t first, last, every;
        std::int64_t stride;
    };
    const Run runs[] = {
        {0, 511, 1, 1},          // 512 points: just within
        {0, 512, 1, 2},          // one more: the first thinning
        {0, 100000, 1, 256},     // 391 spans and the newest
        {-1, 100000, 1, 256},
        {0, 1000000, 64, 2048},  // 64 generations per frame
        {7, 300007, 3, 1024},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE("generations " + std::to_string(run.first) + " to " +
                     std::to_string(run.last) + " every " + std::to_string(run.every));
        const std::vector<std::int64_t> generations = everyNth(run.first, run.last, run.every);
        PopulationSeries series;
        for (std::int64_t g : generations) {
            recordPopulation(series, g, populationOf(g));
            ASSERT_LE(series.points.size(), largestPopulationPoints) << "at generation " << g;
        }
        EXPECT_EQ(series.stride, run.stride);
        EXPECT_EQ(series.points, evenlyThinned(generations, run.stride));
        EXPECT_EQ(series.points.front().generation, run.first);
        EXPECT_EQ(series.points.back().generation, generations.back());
    }
}

// A generation not past the newest point replaces the points from it on:
// an undo back to it, or an edit of the generation on screen.
TEST(PopulationSeries, AnEarlierGenerationDropsThePointsFromItOn) {
    struct Case {
        const char* what;
        std::int64_t generation;
        std::int64_t population;
        Points expected;
    };
    const Case cases[] = {
        {"an edit of the newest", 3, 50,
         {{0, populationOf(0)}, {1, populationOf(1)}, {2, populationOf(2)}, {3, 50}}},
        {"an undo to generation 1", 1, 60, {{0, populationOf(0)}, {1, 60}}},
        {"back to the first", 0, 70, {{0, 70}}},
        {"before the first", -1, 80, {{-1, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PopulationSeries series = recorded({0, 1, 2, 3});
        recordPopulation(series, c.generation, c.population);
        EXPECT_EQ(series.points, c.expected);
    }
}

TEST(PopulationSeries, AfterThinningAnUndoKeepsTheThinnedPointsBeforeIt) {
    const std::vector<std::int64_t> generations = everyNth(0, 5000, 1);
    PopulationSeries series = recorded(generations);
    ASSERT_EQ(series.stride, 16);
    recordPopulation(series, 1000, 5);
    Points expected = evenlyThinned(everyNth(0, 999, 1), 16);
    expected.pop_back();  // 999 stood only for the end of its span
    expected.push_back({1000, 5});
    EXPECT_EQ(series.points, expected);
    EXPECT_EQ(series.stride, 16);
}

TEST(PopulationSeries, GenerationsFarApartAndTheHighestPopulation) {
    PopulationSeries series;
    recordPopulation(series, -1, 12);
    recordPopulation(series, INT64_MAX - 1, 40);
    recordPopulation(series, INT64_MAX, 3);
    EXPECT_EQ(series.points, (Points{{-1, 12}, {INT64_MAX - 1, 40}, {INT64_MAX, 3}}));
    EXPECT_EQ(highestPopulation(series), 40);
    forgetPopulations(series);
    EXPECT_TRUE(series.points.empty());
    EXPECT_EQ(series.stride, 1);
    EXPECT_EQ(highestPopulation(series), 0);
}

}  // namespace
