// Start-up of the real program: window size and title, the first picture,
// and what the command line does with bad world sizes.
#include "tests/support/e2efixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// The R-pentomino, y upward.
const Spots rPentomino = {{1, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}};

using EndToEndStartup = EndToEndTest;

// The world's origin lands on window pixel (0, 0) and each cell is a
// `zoom` x `zoom` block, so the seed planted at `origin` is the only green.
void expectSeedPicture(const WindowPicture& picture, int zoom, std::pair<int, int> origin) {
    expectCellsPicture(picture, shifted(rPentomino, origin.first, origin.second), zoom);
}

TEST_F(EndToEndStartup, DefaultWindowShowsTheSeedAtTheCentreAtZoomTwo) {
    launch({});
    const WindowSize size = windowSize(display, window);
    EXPECT_EQ(size.width, 512);
    EXPECT_EQ(size.height, 512);
    const WindowPicture picture = waitForFirstFrame(display, window);
    // The 256 x 256 world at zoom 2 fills the window, with its border just
    // outside; the seed sits at (128, 128).
    expectSeedPicture(picture, 2, {128, 128});
    EXPECT_EQ(readStderr(program), "");
    EXPECT_TRUE(isRunning(program));
}

TEST_F(EndToEndStartup, SizeOptionGivesWindowAndWorldOfThatSizeAtZoomOne) {
    launch({"-size", "100", "50"});
    const WindowSize size = windowSize(display, window);
    EXPECT_EQ(size.width, 100);
    EXPECT_EQ(size.height, 50);
    const WindowPicture picture = waitForFirstFrame(display, window);
    expectSeedPicture(picture, 1, {50, 25});
    EXPECT_EQ(readStderr(program), "");
    EXPECT_TRUE(isRunning(program));
}

struct BadSize {
    const char* width;
    const char* height;
    WindowSize used;
};

// Zero and negative sides, text without digits, and a side beyond int and
// beyond the GL limit (16384 on llvmpipe: a wide world, but only 20 high,
// in a window as wide as the screen).
const BadSize badSizes[] = {
    {"0", "-5", {1, 1}},
    {"-7", "50", {1, 50}},
    {"99999999999999", "20", {16384, 20}},
};

TEST_F(EndToEndStartup, BadSizesAreReportedOnceAndReplacedByTheNearestValidOne) {
    for (const BadSize& bad : badSizes) {
        SCOPED_TRACE(std::string("-size ") + bad.width + " " + bad.height);
        launch({"-size", bad.width, bad.height});
        // The window no larger than the 1280 x 1100 screen.
        const WindowSize shown = {std::min(bad.used.width, 1280), std::min(bad.used.height, 1100)};
        const WindowSize size = waitForWindowSize(display, window, shown, 2000);
        EXPECT_EQ(size.width, shown.width);
        EXPECT_EQ(size.height, shown.height);
        // Still alive a moment later, when the first frames are through.
        sleepFor(300);
        EXPECT_TRUE(isRunning(program));
        const std::vector<std::string> lines = splitLines(readStderr(program));
        ASSERT_EQ(lines.size(), 1u) << readStderr(program);
        const std::string& line = lines[0];
        EXPECT_EQ(line.rfind("tessel: world size", 0), 0u) << line;
        EXPECT_NE(line.find("1 to 16384"), std::string::npos) << line;
        const std::string usedText = "using " + std::to_string(bad.used.width) + " x " +
                                     std::to_string(bad.used.height);
        EXPECT_EQ(line.substr(line.size() - std::min(line.size(), usedText.size())), usedText)
            << line;
        stopProgram(program);
    }
}

// Without a display, as in a terminal on a text console or over ssh.
class WithoutDisplay {
public:
    WithoutDisplay() {
        if (const char* display = std::getenv("DISPLAY"))
            saved = display;
        unsetenv("DISPLAY");
    }
    ~WithoutDisplay() {
        if (!saved.empty())
            setenv("DISPLAY", saved.c_str(), 1);
    }

private:
    std::string saved;
};

// These answer before GLUT starts, so they need no display; an unknown
// option used to be taken for a pattern path.
TEST(EndToEndCommandLine, OptionsAnswerWithoutADisplay) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string stdoutStart;
        std::string stderrText;
    } cases[] = {
        {{"--help"}, 0, "Usage: tessel [GLUT options] [-size WIDTH HEIGHT] [-rule RULE] [PATTERN-FILE]\n", ""},
        {{"-h"}, 0, "Usage: tessel", ""},
        {{"--version"}, 0, "Tessel 1.0\n", ""},
        {{"-size", "64", "64", "--frobnicate", "x.lif"}, 2, "",
         "tessel: unknown option '--frobnicate'; see 'tessel --help'\n"},
    };
    const WithoutDisplay noDisplay;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        Program program = startTessel(nullptr, c.args);
        ASSERT_GT(program.pid, 0);
        ASSERT_TRUE(waitForExit(program, 5000));
        EXPECT_EQ(program.exitSignal, 0);
        EXPECT_EQ(program.exitCode, c.exitCode);
        const std::string out = readStdout(program);
        EXPECT_EQ(out.substr(0, c.stdoutStart.size()), c.stdoutStart) << out;
        if (c.stdoutStart.empty()) {
            EXPECT_EQ(out, "");
        }
        EXPECT_EQ(readStderr(program), c.stderrText);
        stopProgram(program);
    }
}

// A sloppy side is read as before, with a line that says so.
TEST_F(EndToEndStartup, SloppySizeSaysWhatIsUsed) {
    launch({"-size", "120px", "80"});
    const WindowSize size = windowSize(display, window);
    EXPECT_EQ(size.width, 120);
    EXPECT_EQ(size.height, 80);
    expectSeedPicture(waitForFirstFrame(display, window), 1, {60, 40});
    EXPECT_EQ(readStderr(program),
              "tessel: -size value '120px' is not a whole number; using 120\n");
}

// GLUT's -geometry places the window; its size gives way to the world's.
TEST_F(EndToEndStartup, GeometryPlacesTheWindowButTheWorldSizesIt) {
    launch({"-geometry", "300x200+40+30", "-size", "100", "50"});
    const WindowSize size = windowSize(display, window);
    EXPECT_EQ(size.width, 100);
    EXPECT_EQ(size.height, 50);
    int x = 0, y = 0;
    windowOrigin(display, window, &x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
    expectSeedPicture(waitForFirstFrame(display, window), 1, {50, 25});
}

}  // namespace
