// The real binary started with a pattern file: the pattern in the window,
// its descriptions on stdout, and the message for a file it can't read.
#include "tests/support/e2efixture.h"

#include <gtest/gtest.h>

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
    for (const std::string& path : {folder + "/missing.lif", folder}) {
        SCOPED_TRACE(path);
        const WindowPicture picture = start({path});
        expectCellsPicture(picture, {}, 2);
        EXPECT_EQ(waitForStdoutLines(program, 1), "Couldn't open pattern file '" + path + "'\n");
        EXPECT_TRUE(isRunning(program));
        stopProgram(program);
    }
}

}  // namespace
