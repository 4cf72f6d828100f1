#include "ground/populations.h"

#include <algorithm>

namespace {

// The span of `generation`, counted in strides from the first point.
std::uint64_t spanOf(const PopulationSeries& series, std::int64_t generation) {
    // Unsigned: the counter may hold generations more than 2^63 apart.
    const std::uint64_t apart =
        std::uint64_t(generation) - std::uint64_t(series.points.front().generation);
    return apart / std::uint64_t(series.stride);
}

// Whether the newest point only stands in for its span's end: its span
// already has a point before it.
bool newestIsTip(const PopulationSeries& series) {
    const std::vector<PopulationPoint>& points = series.points;
    return points.size() >= 2 &&
           spanOf(series, points[points.size() - 2].generation) ==
               spanOf(series, points.back().generation);
}

void dropFrom(PopulationSeries& series, std::int64_t generation) {
    std::vector<PopulationPoint>& points = series.points;
    const auto from = std::find_if(points.begin(), points.end(), [generation](const auto& p) {
        return p.generation >= generation;
    });
    points.erase(from, points.end());
    if (points.empty())
        series.stride = 1;
}

// Twice the stride: the first point of every new span stays, and the newest.
void thin(PopulationSeries& series) {
    series.stride *= 2;
    std::vector<PopulationPoint>& points = series.points;
    const PopulationPoint newest = points.back();
    std::size_t kept = 1;
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        if (spanOf(series, points[i].generation) != spanOf(series, points[kept - 1].generation))
            points[kept++] = points[i];
    points[kept++] = newest;
    points.resize(kept);
}

}  // namespace

void recordPopulation(PopulationSeries& series, std::int64_t generation, std::int64_t population) {
    std::vector<PopulationPoint>& points = series.points;
    if (!points.empty() && generation <= points.back().generation)
        dropFrom(series, generation);
    if (!points.empty() && newestIsTip(series))
        points.pop_back();  // a newer point stands for the span's end now
    points.push_back({generation, population});
    // Points far apart (many generations a frame) may take several doublings.
    while (points.size() > largestPopulationPoints)
        thin(series);
}

void forgetPopulations(PopulationSeries& series) {
    series = PopulationSeries{};
}

std::int64_t highestPopulation(const PopulationSeries& series) {
    std::int64_t highest = 0;
    for (const PopulationPoint& point : series.points)
        highest = std::max(highest, point.population);
    return highest;
}
