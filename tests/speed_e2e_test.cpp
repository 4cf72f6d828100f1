// The speed ladder and the help overlay on the real program, read from its
// window: at 1 generation a second the overlay's generation rises by about
// one a second while the process stays idle in between, and h shows the
// help.
#include "tests/support/e2efixture.h"
#include "tests/support/overlayreader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Processor time the process has used, user and system, in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold spaces: the fields count from its ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

class EndToEndSpeed : public EndToEndTest {
protected:
    void start() {
        ASSERT_NO_FATAL_FAILURE(launch({}));
        waitForFirstFrame(display, window);
        focusWindow(display, window);
    }

    void type(char character) { ASSERT_TRUE(typeCharacter(display, character)); }

    // The overlay's lines: the first on baseline 5, the second 15 above.
    std::string infoLine() { return readOverlayText(capturePicture(display, window), 5, 5, 50); }
    std::string statusLine() {
        return readOverlayText(capturePicture(display, window), 5, 20, 50);
    }

    // Polls until `read` gives a line that `accept` takes; gives the last one.
    template <typename Read, typename Accept>
    std::string waitForLine(Read read, Accept accept, int timeoutMs = 3000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        std::string line = read();
        while (!accept(line) && Clock::now() < deadline) {
            sleepFor(20);
            line = read();
        }
        return line;
    }

    // The number behind "gen: " on the first line, or -2 when it doesn't read.
    long long shownGeneration() {
        long long generation = -2;
        char fps[32];
        if (std::sscanf(infoLine().c_str(), "gen: %lld  fps: %31s", &generation, fps) != 2)
            return -2;
        return generation;
    }
};

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(EndToEndSpeed, OneGenerationASecondStepsOnTheTimerAndIdlesInBetween) {
    start();
    type('n');
    // Stopped, the line says so instead of naming the speed Go would run at.
    EXPECT_EQ(waitForLine([&] { return statusLine(); },
                          [](const std::string& l) { return endsWith(l, "rule: B3/S23"); }),
              "cells: 5  stopped  rule: B3/S23");
    for (int i = 0; i < 8; ++i)
        type(',');  // the bottom rung stays
    sleepFor(200);
    EXPECT_EQ(statusLine(), "cells: 5  stopped  rule: B3/S23");

    const long long before = shownGeneration();
    ASSERT_EQ(before, 0) << infoLine();
    type('g');
    const std::string slowest = waitForLine(
        [&] { return statusLine(); }, [](const std::string& l) { return endsWith(l, "B3/S23") && l.find("speed") != std::string::npos; });
    EXPECT_TRUE(endsWith(slowest, "  speed: 1/s  rule: B3/S23")) << slowest;
    const double cpuBefore = cpuSeconds(program.pid);
    const auto started = Clock::now();
    sleepFor(3000);
    const long long after = shownGeneration();
    const double cpuUsed = cpuSeconds(program.pid) - cpuBefore;
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_GE(after - before, 2) << infoLine() << " after " << seconds << " s";
    EXPECT_LE(after - before, 4) << infoLine() << " after " << seconds << " s";
    // A busy wait would take a whole processor for the three seconds.
    EXPECT_LT(cpuUsed, 0.3 * seconds) << cpuUsed << " s of processor time in " << seconds << " s";

    type('g');
    sleepFor(300);
    EXPECT_TRUE(endsWith(statusLine(), "  stopped  rule: B3/S23")) << statusLine();
    const long long stopped = shownGeneration();
    const double cpuStopped = cpuSeconds(program.pid);
    sleepFor(1500);
    EXPECT_EQ(shownGeneration(), stopped);
    EXPECT_LT(cpuSeconds(program.pid) - cpuStopped, 0.1) << "a stopped program kept working";
}

TEST_F(EndToEndSpeed, HShowsTheHelpAndHidesItAgain) {
    start();
    const WindowPicture plain = capturePicture(display, window);
    type('h');
    const int height = plain.height;
    // The title's baseline: 4 pixels of margin, 6 of padding, 11 of ascent.
    auto title = [&] { return readOverlayText(capturePicture(display, window), 10, height - 21, 40); };
    EXPECT_EQ(waitForLine(title, [](const std::string& l) { return !l.empty(); }),
              "Keys (h or ? hides this help)");
    const std::string esc = readOverlayText(capturePicture(display, window), 10, height - 36, 40);
    EXPECT_EQ(esc, "Esc      Quit at once");
    type('?');
    const WindowPicture hidden = waitForSteadyPicture(display, window, 300, 3000);
    EXPECT_TRUE(samePicture(hidden, plain)) << "the help did not go away";
}

}  // namespace
