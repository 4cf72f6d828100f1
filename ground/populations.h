// The population of each generation computed since the last load, clear
// or world size, for the population graph: a bounded series that thins
// itself evenly as a run grows long, keeping its first and newest points.
// GL-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One generation's live cells.
struct PopulationPoint {
    std::int64_t generation;
    std::int64_t population;
};

inline bool operator==(const PopulationPoint& a, const PopulationPoint& b) {
    return a.generation == b.generation && a.population == b.population;
}

// The most points a series holds; the graph is narrower than this in pixels.
constexpr std::size_t largestPopulationPoints = 512;

// Points in rising generations. The generations from the first point on
// fall into spans of `stride` generations; each span keeps the first point
// recorded in it, and the newest point stays too, so the series reaches
// from the first generation to the newest however long the run.
struct PopulationSeries {
    std::vector<PopulationPoint> points;
    std::int64_t stride = 1;
};

// Adds the population of `generation`. A generation not past the newest
// point (an undo, an edit on the generation on screen) first drops the
// points from it on. Past largestPopulationPoints the stride doubles and
// every other span's point goes.
void recordPopulation(PopulationSeries& series, std::int64_t generation, std::int64_t population);

// Empties the series for a new start of the world.
void forgetPopulations(PopulationSeries& series);

// The highest population among the points; 0 for none.
std::int64_t highestPopulation(const PopulationSeries& series);
