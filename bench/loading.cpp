// tesselbench's loading figures: pattern files of random soup read into a
// world of their own size, once by the readers alone (no GL), once loaded
// the way the program loads them (gathered, one draw of points per four
// million cells, glFinish) and once with one setCell per cell, the way
// files were loaded before.
#include "bench/bench.h"

#include "app/shell.h"
#include "ground/state.h"
#include "engine/world.h"
#include "patterns/pattern.h"
#include "world/files.h"

#include <GL/freeglut.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// An RLE file of width x height cells, each alive with probability 1/2,
// from a fixed seed; gives the number of live cells.
long writeSoupFile(const std::string& path, int width, int height) {
    std::srand(7);
    std::string text = "#N soup\nx = " + std::to_string(width) + ", y = " +
                       std::to_string(height) + ", rule = B3/S23\n";
    long live = 0;
    std::size_t lineStart = text.size();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width;) {
            const bool alive = std::rand() & 1;
            int run = 1;
            while (x + run < width && bool(std::rand() & 1) == alive)
                ++run;
            if (alive)
                live += run;
            // The last dead run of a row is left out, as writers do.
            if (alive || x + run < width)
                text += (run > 1 ? std::to_string(run) : "") + (alive ? "o" : "b");
            x += run;
            if (text.size() - lineStart > 68) {
                text += '\n';
                lineStart = text.size();
            }
        }
        text += y + 1 < height ? "$" : "!\n";
    }
    std::ofstream(path, std::ios::binary) << text;
    return live;
}

void resizeWorldWindow(int width, int height) {
    state.worldWidth = width;
    state.worldHeight = height;
    resizeWindow(width, height);
    state.windowPhase = WindowPhase::steady;
}

void countCell(void* context, int, int) {
    ++*static_cast<long*>(context);
}

void setLiveCell(void*, int x, int y) {
    setCell(x, y, true);
}

// stdout carries the figures; the readers' own lines go nowhere meanwhile.
template <typename Load>
double timeQuietly(Load load) {
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    std::FILE* null = std::freopen("/dev/null", "w", stdout);
    const Clock::time_point start = Clock::now();
    load();
    glFinish();
    const double seconds = secondsSince(start);
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    (void)null;
    return seconds;
}

void measureFile(const std::string& folder, int width, int height) {
    const std::string path = folder + "/soup-" + std::to_string(width) + "x" +
                             std::to_string(height) + ".rle";
    const long live = writeSoupFile(path, width, height);
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const double megabytes = double(file.tellg()) / 1e6;
    resizeWorldWindow(width, height);
    long read = 0;
    const double reading = timeQuietly([&] {
        readPatternFile(path.c_str(), width / 2, height / 2, width, height, countCell, &read);
    });
    clearWorld();
    const double loading = timeQuietly([&] { loadPattern(path, width / 2, height / 2); });
    const long loaded = countWorldCells();
    std::printf("%5d x %-5d %8.1f %10ld %10.3f %10.3f", width, height, megabytes, live, reading,
                loading);
    clearWorld();
    const double old = timeQuietly([&] {
        readPatternFile(path.c_str(), width / 2, height / 2, width, height, setLiveCell, nullptr);
    });
    std::printf(" %12.3f", old);
    std::printf("%s\n", read == live && loaded == live ? "" : "  (cells lost!)");
    std::fflush(stdout);
    std::remove(path.c_str());
}

}  // namespace

void measureLoading() {
    char folder[] = "/tmp/tesselbench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::fprintf(stderr, "tesselbench: no temp folder for the pattern files\n");
        return;
    }
    std::printf("\nloading an RLE soup (one cell in two alive) into a world of its size, "
                "seconds:\n");
    std::printf("%-13s %8s %10s %10s %10s %12s\n", "world", "MB", "live cells", "reading",
                "loading", "setCell each");
    measureFile(folder, 1024, 1024);
    measureFile(folder, 16384, 4096);
    rmdir(folder);
}
