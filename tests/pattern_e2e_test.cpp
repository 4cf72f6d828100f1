// The real binary started with a pattern file: the pattern in the window,
// its descriptions on stdout, and the message for a file it can't read.
#include "tests/fixtures/gzipped.h"
#include "tests/fixtures/patternfiles.h"
#include "tests/support/e2efixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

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
const Spots blinkerAndToadCells = {
    {-6, 1}, {-5, 1}, {-4, 1},          // ***
    {2, 1},  {3, 1},  {4, 1},           // .***
    {1, 2},  {2, 2},  {3, 2},           // ***., above
};

class EndToEndPattern : public EndToEndTest {
protected:
    // Starts tessel and waits for its first frame.
    WindowPicture start(const std::vector<std::string>& args) {
        launch(args);
        return window ? waitForFirstFrame(display, window) : WindowPicture{};
    }
};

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
    const std::string path = writePattern("toad.lif", blinkerAndToad);
    for (const Start& s : starts) {
        SCOPED_TRACE(s.name);
        std::vector<std::string> args = s.argsBeforePath;
        args.push_back(path);
        args.insert(args.end(), s.argsAfterPath.begin(), s.argsAfterPath.end());
        const WindowPicture picture = start(args);
        expectCellsPicture(picture, shifted(blinkerAndToadCells, s.centre, s.centre), s.zoom);
        EXPECT_EQ(waitForStdoutLines(program, 1), "A blinker and a toad, side by side\n");
        EXPECT_EQ(readStderr(program), "");
        EXPECT_TRUE(isRunning(program));
        stopProgram(program);
    }
}

TEST_F(EndToEndPattern, PrintsEveryDescriptionLineInOrder) {
    const std::string path =
        writePattern("described.lif", "#D first\n#N name\n#D %s %n %d\n*\n#D last\n");
    const WindowPicture picture = start({path});
    // The three lines before the star put it three rows above the centre.
    expectCellsPicture(picture, {{128, 131}}, 2);
    EXPECT_EQ(waitForStdoutLines(program, 3), "first\n%s %n %d\nlast\n");
}

TEST_F(EndToEndPattern, FileThatCantBeReadGivesTheMessageAndAnEmptyWorld) {
    for (const std::string& path : {folder + "/missing.lif", folder, std::string()}) {
        SCOPED_TRACE(path);
        const WindowPicture picture = start({path});
        expectCellsPicture(picture, {}, 2);
        EXPECT_EQ(waitForStdoutLines(program, 1), "Couldn't open pattern file '" + path + "'\n");
        EXPECT_TRUE(isRunning(program));
        stopProgram(program);
    }
}

// Such files used to open an empty world without a word.
TEST_F(EndToEndPattern, AFileWithoutALiveCellGivesItsLineAndAnEmptyWorld) {
    const struct {
        const char* name;
        const char* text;
    } files[] = {{"empty.lif", ""}, {"empty.rle", "x = 0, y = 0\n!\n"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string path = writePattern(f.name, f.text);
        const WindowPicture picture = start({path});
        expectCellsPicture(picture, {}, 2);
        EXPECT_EQ(waitForStdoutLines(program, 1), "Pattern file '" + path + "' holds no live cell\n");
        EXPECT_TRUE(isRunning(program));
        EXPECT_EQ(readStderr(program), "");
        stopProgram(program);
    }
}

// A glider drawn upright, top row first, as the shared formats hold it.
const Spots uprightGlider = {{0, 1}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};

struct SharedFile {
    const char* name;
    std::string text;
    Spots cells;  // around the world centre, y upward
    std::string out;
};

const std::string macrocellGlider =
    "[M2] (golly 4.0)\n#N Glider\n#R B3/S23\n$$$$$$$.......*$\n$$$$$*$.*$**$\n4 1 2 0 0\n";

TEST_F(EndToEndPattern, ShowsSharedFormatsUprightAtTheCentre) {
    const SharedFile files[] = {
        {"glider.rle", "#N Glider\n#O A. Writer\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n",
         uprightGlider, "Glider\nA. Writer\n"},
        {"glider.cells", "!Name: Glider\n.O.\n..O\nOOO\n", uprightGlider, "Name: Glider\n"},
        // Positions count rows from 127, the one below the centre of an even height.
        {"placed.rle", "#P 10 -20\nx = 3, y = 3\nbo$2bo$3o!\n", shifted(uprightGlider, 11, 18),
         ""},
        {"glider.lif", "#Life 1.06\n0 -2\n1 -1\n-1 0\n0 0\n1 0\n", uprightGlider, ""},
        // The same cells in the two top leaves of a level 4 root, from (-8, -7).
        {"glider.mc", macrocellGlider, uprightGlider, "Glider\n"},
        {"glider.mc.gz", gzipped(macrocellGlider), uprightGlider, "Glider\n"},
        {"glider.rle.gz", gzipped("#N Glider\nx = 3, y = 3\nbo$2bo$3o!\n"), uprightGlider,
         "Glider\n"},
        {"glider.mcl", "#MCell 4.20\n#GAME Life\n#D Glider\n#L .*$..*$***\n", uprightGlider,
         "Glider\n"},
    };
    for (const SharedFile& f : files) {
        SCOPED_TRACE(f.name);
        const WindowPicture picture = start({writePattern(f.name, f.text)});
        expectCellsPicture(picture, shifted(f.cells, 128, 128), 2);
        EXPECT_EQ(waitForStdoutLines(program, splitLines(f.out).size()), f.out);
        stopProgram(program);
    }
}

// Standard output into a file is fully buffered: the lines about the file
// and its rule must be in the file while tessel still runs, not at its exit.
TEST_F(EndToEndPattern, TheRuleLineReachesARedirectedStdoutWhileTesselRuns) {
    const std::string pattern =
        writePattern("highlife.rle", "#N Replicator\nx = 3, y = 1, rule = B36/S23\n3o!\n");
    const std::string out = folder + "/stdout.txt";
    program = startProgram(display, "/bin/sh",
                           {"-c", "exec \"$@\" >\"$0\"", out, tesselBinary(), pattern});
    ASSERT_GT(program.pid, 0);
    window = waitForProgramWindow(display, program, 10000);
    ASSERT_NE(window, 0u) << "no window; stderr: " << readStderr(program);
    const std::string expected =
        "Replicator\nPattern file '" + pattern + "' was made for the rule B36/S23; Tessel runs it\n";
    std::string written;
    for (int waited = 0; waited < 3000 && written != expected; waited += 20) {
        sleepFor(20);
        written = readFile(out);
    }
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(isRunning(program));
}

// An MCell file used to open as an empty world without a word; one of a
// game Tessel doesn't run still does, with its line.
TEST_F(EndToEndPattern, AFileOfAFormatTesselDoesntReadGivesItsLine) {
    const std::string path =
        writePattern("vote.mcl", "#MCell 4.20\n#GAME Vote for Life\n#RULE 46789\n#L .A$..A$AAA\n");
    const WindowPicture picture = start({path});
    expectCellsPicture(picture, {}, 2);
    EXPECT_EQ(waitForStdoutLines(program, 1),
              "Pattern file '" + path + "' is an MCell file of the game Vote for Life, which "
              "Tessel doesn't run; of MCell's games it reads Life and Generations, and WireWorld "
              "named by #GOLLY\n");
    EXPECT_TRUE(isRunning(program));
    EXPECT_EQ(readStderr(program), "");
}

// A 64 GiB sparse file used to end tessel with std::bad_alloc at start-up,
// and `l` would have ended a running session the same way.
TEST_F(EndToEndPattern, AFileOverTheSizeLimitGivesOneLineAndTesselRunsOn) {
    const std::string path = writePattern("huge.rle", "x = 1, y = 1\no!\n");
    ASSERT_EQ(truncate(path.c_str(), off_t(64LL << 30)), 0);
    const WindowPicture picture = start({path});
    expectCellsPicture(picture, {}, 2);
    const std::string line = "Pattern file '" + path + "' is larger than 4 GiB, the most Tessel reads\n";
    EXPECT_EQ(waitForStdoutLines(program, 1), line);
    focusWindow(display, window);
    typeCharacter(display, 'l');
    EXPECT_EQ(waitForStdoutLines(program, 2), line + line);
    EXPECT_TRUE(isRunning(program));
    EXPECT_EQ(readStderr(program), "");
}

// A frame of w x h cells, top and bottom rows full, with one cell on every
// row between them; `cells` gets its cells with the lower-left corner at
// (x0, y0), y upward.
std::string rleFrame(int w, int h, int x0, int y0, Spots& cells) {
    std::string rle = "x = " + std::to_string(w) + ", y = " + std::to_string(h) + "\n";
    for (int row = 0; row < h; ++row) {
        const int y = y0 + h - 1 - row;
        if (row == 0 || row == h - 1) {
            rle += std::to_string(w) + "o";
            for (int x = 0; x < w; ++x)
                cells.insert({x0 + x, y});
        } else {
            const int x = row * 7 % w;
            rle += (x > 0 ? std::to_string(x) + "b" : "") + "o";
            cells.insert({x0 + x, y});
        }
        rle += row == h - 1 ? "!\n" : "$\n";
    }
    return rle;
}

struct LargeFile {
    const char* name;
    std::string text;
    Spots cells;  // in the world
    WindowSize window;
    int zoom;
};

// Neither would fit the default world of 256 x 256.
TEST_F(EndToEndPattern, LargePatternWithoutSizeOpensWholeInAWorldThatHoldsIt) {
    LargeFile frame = {"frame.rle", "", {}, {1200, 900}, 2};
    // A world of 600 x 450 holds the 400 x 300 box with 100 and 75 cells
    // to spare on every side; at zoom 2 it fits the 1280 x 1100 screen.
    frame.text = rleFrame(400, 300, 100, 75, frame.cells);
    // 350 cells on either side of the centre need a world of 1053 x 256:
    // twice that doesn't fit the screen, so zoom 1.
    const LargeFile apart = {"apart.lif", "#Life 1.06\n-350 0\n350 0\n", {{176, 127}, {876, 127}},
                             {1053, 256}, 1};
    for (const LargeFile& f : {frame, apart}) {
        SCOPED_TRACE(f.name);
        const WindowPicture picture = start({writePattern(f.name, f.text)});
        const WindowSize size = windowSize(display, window);
        EXPECT_EQ(size.width, f.window.width);
        EXPECT_EQ(size.height, f.window.height);
        expectCellsPicture(picture, f.cells, f.zoom);
        EXPECT_EQ(readStdout(program), "");
        EXPECT_EQ(readStderr(program), "");
        stopProgram(program);
    }
}

// Cells 1600 apart need a world wider than the 1280 pixel screen: the world
// keeps its size in a home of its own, the window fits the screen, and the
// view is fitted as F fits it (zoom 1/2): both cells show, 800 pixels apart.
// Such a pattern used to lose the cells the screen couldn't hold.
TEST_F(EndToEndPattern, APatternWiderThanTheScreenOpensWholeInAWindowThatFitsIt) {
    const WindowPicture picture =
        start({writePattern("wide.lif", "#Life 1.06\n-800 0\n800 0\n")});
    const WindowSize size = windowSize(display, window);
    EXPECT_EQ(size.width, 1280);
    EXPECT_EQ(size.height, 256);
    const WindowPicture fitted = waitForSteadyPicture(display, window, 300, 3000);
    const Spots green = greenPixels(fitted);
    ASSERT_EQ(green.size(), 2u) << "each cell one pixel at zoom 1/2";
    EXPECT_EQ(std::next(green.begin())->first - green.begin()->first, 800);
    EXPECT_EQ(std::next(green.begin())->second, green.begin()->second);
    EXPECT_EQ(readStderr(program), "");
    (void)picture;
}

// F shows a glider, lost as 5 pixels in a 1024 x 1024 world, as large as
// the window holds it: 336 pixels a cell inside margins of 8.
TEST_F(EndToEndPattern, UpperCaseFFitsTheViewToASmallPatternInALargeWorld) {
    start({"-size", "1024", "1024", writePattern("glider.rle", "x = 3, y = 3\nbo$2bo$3o!\n")});
    ASSERT_NE(window, 0u);
    // Centred in the world: the box's lower-left cell is (511, 511).
    const Spots glider = {{1, 2}, {2, 1}, {0, 0}, {1, 0}, {2, 0}};
    expectCellsPicture(capturePicture(display, window), shifted(glider, 511, 511), 1);
    focusWindow(display, window);
    ASSERT_TRUE(typeCharacter(display, 'i'));  // no grid lines over the cells
    ASSERT_TRUE(typeCharacter(display, 'F'));
    const Spots expected = shifted(scaled(glider, 336), 8, 8);
    EXPECT_EQ(greenPixels(waitForGreen(display, window, expected, 3000)), expected);
}

// A FIFO used to hang tessel in open(), and /dev/zero to read forever.
TEST_F(EndToEndPattern, FileThatIsNoRegularFileGivesAnEmptyWorldThatAnswersEscape) {
    const std::string fifo = folder + "/pattern.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        const WindowPicture picture = start({path});
        expectCellsPicture(picture, {}, 2);
        EXPECT_EQ(waitForStdoutLines(program, 1),
                  "Pattern file '" + path + "' is not a regular file\n");
        focusWindow(display, window);
        ASSERT_TRUE(typeCharacter(display, '\x1b'));
        ASSERT_TRUE(waitForExit(program, 5000)) << "still running after Esc";
        EXPECT_EQ(program.exitCode, 0);
        stopProgram(program);
    }
}

}  // namespace
