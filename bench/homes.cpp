// The world's homes side by side: the step in the back buffer and in an
// offscreen framebuffer at the same size, alternating blocks in one run; a
// glider on the unbounded plane at its start and after it has flown 50,000
// cells; and the resident memory of large offscreen worlds.
#include "bench/bench.h"

#include "app/shell.h"
#include "engine/home.h"
#include "engine/world.h"
#include "ground/state.h"
#include "world/commands.h"
#include "world/lifecycle.h"

#include <GL/glut.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Generations per second of `seconds` of steps, glFinish at the end.
double stepRate(double seconds) {
    const auto start = std::chrono::steady_clock::now();
    long generations = 0;
    while (secondsSince(start) < seconds) {
        for (int i = 0; i < 20; ++i)
            stepWorld();
        glFinish();
        generations += 20;
    }
    return generations / secondsSince(start);
}

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

void measureHomesAt(int side, double seconds) {
    double rates[2] = {0, 0};
    for (int round = 0; round < 3; ++round)
        for (int home = 0; home < 2; ++home) {
            prepareWorld(side, false);
            if (home == 1)
                moveWorldHome(WorldHome::framebuffer);
            else
                moveWorldHome(WorldHome::backBuffer);
            clearWorld();
            std::srand(1);
            scatterCells(int(soupPointsPerCell * side * side));
            rates[home] += stepRate(seconds / 3) / 3;
        }
    moveWorldHome(WorldHome::backBuffer);
    std::printf("| %d | %.0f | %.0f | %.2f |\n", side, rates[0], rates[1], rates[1] / rates[0]);
}

// The glider's rate over `seconds`, 64 generations a frame's worth at a time.
double gliderRate(double seconds) {
    return stepRate(seconds);
}

}  // namespace

void measureHomes(double seconds) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each table as it is measured
    std::printf("\nthe step in each home, soup, same size, alternating blocks (generations per second):\n");
    std::printf("| world | back buffer | offscreen | offscreen / back buffer |\n|---|---:|---:|---:|\n");
    for (int side : {256, 512, 1024})
        if (sideFits(side))
            measureHomesAt(side, seconds);

    std::printf("\na glider on the unbounded plane (generations per second):\n");
    prepareWorld(256, false);
    clearWorld();
    const Cell glider[] = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    plantSeed(glider, 5, 128, 128);
    refreshSnapshot();  // the picture is the glider alone, as it goes onto the plane
    chooseEdgeMode(EdgeMode::unbounded);
    const double atStart = gliderRate(seconds);
    std::printf("(at its start: %.0f generations per second; flying...)\n", atStart);
    const auto flying = std::chrono::steady_clock::now();
    const PlaneOrigin from = worldOrigin();
    while (std::llabs(worldOrigin().x - from.x) < 50000)
        for (int i = 0; i < 1000; ++i)
            stepWorld();
    const double flyingSeconds = secondsSince(flying);
    const double after = gliderRate(seconds);
    std::printf("| at its start | after 50,000 cells | after / start | world after | seconds to fly |\n"
                "|---:|---:|---:|---|---:|\n| %.0f | %.0f | %.2f | %d x %d | %.1f |\n",
                atStart, after, after / atStart, state.worldWidth, state.worldHeight,
                flyingSeconds);
    chooseEdgeMode(EdgeMode::die);

    std::printf("\nresident memory of an offscreen world (VmRSS, MB):\n| world | before | with the world | after a step |\n|---|---:|---:|---:|\n");
    for (int side : {4096, 16384}) {
        prepareWorld(256, false);
        moveWorldHome(WorldHome::backBuffer);
        const long before = residentKilobytes();
        state.worldWidth = state.worldHeight = side;
        const bool made = moveWorldHome(WorldHome::framebuffer);
        clearWorld();
        const long with = residentKilobytes();
        if (made) {
            refreshSnapshot();
            stepWorld();
            glFinish();
        }
        const long stepped = residentKilobytes();
        std::printf("| %d | %.0f | %.0f | %.0f |%s\n", side, before / 1024.0, with / 1024.0,
                    stepped / 1024.0, made ? "" : " (no home of that size)");
        moveWorldHome(WorldHome::backBuffer);
        state.worldWidth = state.worldHeight = 256;
    }
}
