// tesselbench's figures for rules of more than two states: each Generations
// rule and WireWorld alternating with Conway's on the same fresh 1024 x 1024
// soup, the step alone in blocks of generations, then the program's frames
// at 16 generations a frame with the overlay on, several rounds. The
// ratios are the rule's rate over Conway's in the same run.
#include "app/shell.h"
#include "bench/bench.h"
#include "engine/world.h"
#include "ground/state.h"
#include "rules/staterule.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

struct StateCase {
    const char* name;
    const char* notation;
};

const StateCase stateCases[] = {
    {"Brian's Brain", "/2/3"},
    {"Brian's Brain B/S/C", "B2/S/C3"},
    {"Star Wars", "345/2/4"},
    {"Life as C = 2", "23/3/2"},
    {"B3678/S34678/C5", "B3678/S34678/C5"},
    {"345/24/25", "345/24/25"},
    {"C = 256", "345/2/256"},
    {"WireWorld", "WireWorld"},
};

constexpr int blockGenerations = 8;
constexpr int rounds = 5;

StateRule ruleOf(const char* notation) {
    return readStateRule(notation).rule;
}

// Seconds of `generations` steps alone from a fresh soup under `rule`.
double timeSteps(int side, const StateRule& rule, int generations) {
    prepareWorld(side, false);
    state.rule = rule;
    stepGeneration();  // the plan is made and the driver's code built, untimed
    glFinish();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < generations; ++i)
        stepGeneration();
    glFinish();
    return secondsSince(start);
}

// Seconds of `frames` frames of 16 generations with the overlay on.
double timeFrames(int side, const StateRule& rule, int frames) {
    prepareWorld(side, false);
    state.rule = rule;
    state.showInfo = true;
    state.speed = fullSpeed + 4;  // 16 a frame
    onDisplay();
    glFinish();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i)
        onDisplay();
    glFinish();
    return secondsSince(start);
}

void measure(const char* what, double (*timed)(int, const StateRule&, int), int count,
             int perCount, int side) {
    std::printf("\n%s, %dx%d (die), against Life alternating, generations per second:\n", what,
                side, side);
    std::printf("%-20s %-16s %10s %10s %8s\n", "rule", "notation", "rule/s", "Life/s", "ratio");
    for (const StateCase& c : stateCases) {
        double time[2] = {0.0, 0.0};
        for (int round = 0; round < rounds; ++round) {
            time[0] += timed(side, ruleOf(c.notation), count);
            time[1] += timed(side, conwayRule, count);
        }
        const double generations = double(rounds) * count * perCount;
        std::printf("%-20s %-16s %10.1f %10.1f %8.2f\n", c.name,
                    formatStateRule(ruleOf(c.notation)).c_str(), generations / time[0],
                    generations / time[1], time[1] / time[0]);
        std::fflush(stdout);
    }
}

}  // namespace

void measureStateRules(double seconds) {
    constexpr int side = 1024;
    if (!sideFits(side)) {
        std::printf("a %dx%d world doesn't fit this screen\n", side, side);
        return;
    }
    // Blocks of about seconds / 20 each at Conway's rate of a few ms a step.
    const int generations = seconds > 4.0 ? 4 * blockGenerations : blockGenerations;
    measure("the step alone", timeSteps, generations, 1, side);
    measure("running frames at 16 a frame, overlay on", timeFrames, generations / 8 + 1, 16, side);
    state = ProgramState{};
}
