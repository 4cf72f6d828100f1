// The real binary started with a pattern file: the pattern in the window,
// its descriptions on stdout, and the message for a file it can't read.
#include "tests/fixtures/patternfiles.h"
#include "tests/support/xdriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t green = 0x00FF00;

using CellSet = std::set<std::pair<int, int>>;

bool isGrey(std::uint32_t pixel) {
    const int red = redOf(pixel);
    return red >= 0x7F && red <= 0x80 && greenOf(pixel) == red && blueOf(pixel) == red;
}

// The README's example: a blinker left of the centre and a toad right of it.
const std::string blinkerAndToad =
    "#Life 1.05\n"
    "#D A blinker and a toad, side by side\n"
    "#P -6 0\n"
    "***\n"
    "#P 1 0\n"
    ".***\n"
    "***.\n";

// Its cells around the centre: each line one row higher than the one before.
const CellSet blinkerAndToadCells = {
    {-6, 1}, {-5, 1}, {-4, 1},          // ***
    {2, 1},  {3, 1},  {4, 1},           // .***
    {1, 2},  {2, 2},  {3, 2},           // ***., above
};

class EndToEndPattern : public ::testing::Test {
protected:
    void SetUp() override {
        folder = makeTempFolder();
        ASSERT_FALSE(folder.empty());
        display = openDisplay();
        ASSERT_NE(display, nullptr) << "no X display with XTest; is DISPLAY set?";
    }

    void TearDown() override {
        stopProgram(program);
        closeDisplay(display);
        std::filesystem::remove_all(folder);
    }

    // Starts tessel and waits for its first frame.
    WindowPicture start(const std::vector<std::string>& args) {
        program = startTessel(display, args);
        EXPECT_GT(program.pid, 0);
        window = waitForProgramWindow(display, program, 10000);
        EXPECT_NE(window, 0u) << "no window; stderr: " << readStderr(program);
        return window ? waitForFirstFrame(display, window) : WindowPicture{};
    }

    // stdout once it holds `lines` lines, or what came within the time.
    std::string waitForStdout(size_t lines, int timeoutMs = 3000) {
        for (int waited = 0; splitLines(readStdout(program)).size() < lines && waited < timeoutMs;
             waited += 50)
            sleepFor(50);
        return readStdout(program);
    }

    std::string folder;
    Display* display = nullptr;
    Program program;
    Window window = 0;
};

// Live cells are zoom x zoom green blocks with the world origin at window
// pixel (0, 0); everything else is black, or the grey border at the edges.
void expectCells(const WindowPicture& picture, const CellSet& cells, int zoom) {
    ASSERT_GT(picture.width, 0);
    int unexpected = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t pixel = pixelAt(picture, x, y);
            const bool onEdge =
                x == 0 || y == 0 || x == picture.width - 1 || y == picture.height - 1;
            bool fits = !isKnown(pixel);
            if (cells.count({x / zoom, y / zoom}))
                fits = fits || pixel == green;
            else
                fits = fits || pixel == black || (onEdge && isGrey(pixel));
            if (!fits && ++unexpected <= 10)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << pixel;
        }
    }
    EXPECT_EQ(unexpected, 0);
}

CellSet shifted(const CellSet& cells, int cx, int cy) {
    CellSet moved;
    for (auto [x, y] : cells)
        moved.insert({cx + x, cy + y});
    return moved;
}

struct Start {
    const char* name;
    std::vector<std::string> argsBeforePath;
    std::vector<std::string> argsAfterPath;
    int zoom;
    int centre;  // of the square world
};

const Start starts[] = {
    {"default world", {}, {}, 2, 128},
    {"-size before the path", {"-size", "128", "128"}, {}, 1, 64},
    {"-size after the path", {}, {"-size", "128", "128"}, 1, 64},
};

TEST_F(EndToEndPattern, ShowsThePatternMirroredAtTheCentreAndPrintsItsDescription) {
    const std::string path = writePatternFile(folder, "toad.lif", blinkerAndToad);
    for (const Start& s : starts) {
        SCOPED_TRACE(s.name);
        std::vector<std::string> args = s.argsBeforePath;
        args.push_back(path);
        args.insert(args.end(), s.argsAfterPath.begin(), s.argsAfterPath.end());
        const WindowPicture picture = start(args);
        expectCells(picture, shifted(blinkerAndToadCells, s.centre, s.centre), s.zoom);
        EXPECT_EQ(waitForStdout(1), "A blinker and a toad, side by side\n");
        EXPECT_EQ(readStderr(program), "");
        EXPECT_TRUE(isRunning(program));
        stopProgram(program);
    }
}

TEST_F(EndToEndPattern, PrintsEveryDescriptionLineInOrder) {
    const std::string path = writePatternFile(
        folder, "described.lif", "#D first\n#N name\n#D %s %n %d\n*\n#D last\n");
    const WindowPicture picture = start({path});
    // The three lines before the star put it three rows above the centre.
    expectCells(picture, {{128, 131}}, 2);
    EXPECT_EQ(waitForStdout(3), "first\n%s %n %d\nlast\n");
}

TEST_F(EndToEndPattern, FileThatCantBeReadGivesTheMessageAndAnEmptyWorld) {
    for (const std::string& path : {folder + "/missing.lif", folder}) {
        SCOPED_TRACE(path);
        const WindowPicture picture = start({path});
        expectCells(picture, {}, 2);
        EXPECT_EQ(waitForStdout(1), "Couldn't open pattern file '" + path + "'\n");
        EXPECT_TRUE(isRunning(program));
        stopProgram(program);
    }
}

}  // namespace
