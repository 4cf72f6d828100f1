// The world a pattern file is opened in when the command line gives no
// size: the box its cells take around the centre, the world that holds it
// with its margins, and the caps of the screen and the GL limits.
#include "app/shell.h"
#include "ground/state.h"
#include "patterns/pattern.h"
#include "tests/fixtures/patternfiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The top and bottom rows of a w x h RLE box, which fix its bounding box.
std::string rleFrame(int w, int h) {
    return "x = " + std::to_string(w) + ", y = " + std::to_string(h) + "\n" +
           std::to_string(w) + "o$" + std::to_string(h - 2) + "$" + std::to_string(w) + "o!\n";
}

struct BoxCase {
    const char* name;
    std::string bytes;
    PatternBox box;  // around the centre, y upward
    WorldSize world;
    // Positions, which count rows from the one below the centre in a world
    // of even height (Life 1.05 keeps its own placement).
    bool positions = false;
};

const std::vector<BoxCase> boxCases = {
    {"RLE glider", "x = 3, y = 3\nbo$2bo$3o!\n", {-1, -1, 1, 1}, {256, 256}},
    // A 299 x 239 gun's box: margins of 75 and 60 cells.
    {"RLE 299 x 239", rleFrame(299, 239), {-149, -119, 149, 119}, {449, 359}},
    // Even sides: the lower-left corner at -(w / 2), one cell more below
    // and left of the centre than above and right.
    {"RLE 300 x 2", rleFrame(300, 2), {-150, -1, 149, 0}, {450, 256}},
    {"plaintext", "!Name: beehive\n.OO.\nO..O\n.OO.\n", {-2, -1, 1, 1}, {256, 256}},
    // Positioned: the top-left corner 200 right of the centre and 10 above.
    {"RLE #P", "#P 200 -10\nx = 2, y = 2\n2o$2o!\n", {200, 9, 201, 10}, {467, 256}, true},
    // The world must hold the cells around its centre: 300 on either side
    // and a margin of a quarter of the 601 cells.
    {"Life 1.06", "#Life 1.06\n-300 0\n300 5\n", {-300, -5, 300, 0}, {903, 256}, true},
    {"Life 1.06 far below", "#Life 1.06\n0 400\n", {0, -400, 0, -400}, {256, 864}, true},
    // The first picture line after "#P" lies one row above the centre.
    {"Life 1.05", "#P 150 0\n*\n", {150, 1, 150, 1}, {365, 256}},
};

void expectBox(const std::optional<PatternBox>& box, const PatternBox& expected) {
    ASSERT_TRUE(box);
    EXPECT_EQ(box->left, expected.left);
    EXPECT_EQ(box->bottom, expected.bottom);
    EXPECT_EQ(box->right, expected.right);
    EXPECT_EQ(box->top, expected.top);
}

TEST(WorldSize, PatternsOfEverySizeAndPlacementGetTheSmallestWorldWithTheirMargins) {
    for (const BoxCase& c : boxCases) {
        SCOPED_TRACE(c.name);
        const std::optional<PatternBox> box = measurePatternBytes(c.bytes);
        expectBox(box, c.box);
        if (!box)
            continue;
        const WorldSize world = worldSizeHolding(*box);
        EXPECT_EQ(world.width, c.world.width);
        EXPECT_EQ(world.height, c.world.height);
    }
}

// The box that measuring finds is where loading puts the cells, in a world
// of any size: every corner of it is a live cell here.
TEST(WorldSize, LoadingPlacesTheCellsInTheMeasuredBox) {
    struct Found {
        long long left = 1LL << 40, bottom = 1LL << 40, right = -(1LL << 40), top = -(1LL << 40);
        int cx = 0, cy = 0;
    };
    const CellSink grow = [](void* context, int x, int y) {
        Found& found = *static_cast<Found*>(context);
        found.left = std::min<long long>(found.left, x - found.cx);
        found.right = std::max<long long>(found.right, x - found.cx);
        found.bottom = std::min<long long>(found.bottom, y - found.cy);
        found.top = std::max<long long>(found.top, y - found.cy);
    };
    for (const BoxCase& c : boxCases) {
        for (const WorldSize world : {c.world, WorldSize{c.world.width + 1, c.world.height + 3}}) {
            SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(world.width) + " x " +
                         std::to_string(world.height));
            Found found;
            found.cx = int(world.width / 2);
            found.cy = int(world.height / 2);
            const PatternResult result = readPatternBytes(
                c.bytes, found.cx, found.cy, int(world.width), int(world.height), grow, &found);
            EXPECT_EQ(result.cellsDropped, 0);
            PatternBox expected = c.box;
            if (c.positions && world.height % 2 == 0) {
                expected.bottom -= 1;
                expected.top -= 1;
            }
            expectBox(PatternBox{found.left, found.bottom, found.right, found.top}, expected);
        }
    }
}

TEST(WorldSize, PatternsWithoutCellsHaveNoBox) {
    for (const char* bytes : {"", "x = 0, y = 0\n!\n", "#Life 1.06\n", "!only a comment\n",
                              "x = 3, y = 1, rule = WireWorld\n3A!\n", "#D nothing\n"})
        EXPECT_FALSE(measurePatternBytes(bytes)) << bytes;
}

class StartWorld : public ::testing::Test {
protected:
    void SetUp() override { folder = makeTempFolder(); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The program state after the command line named a file with `bytes`.
    void nameFile(const std::string& bytes) {
        state = ProgramState{};
        state.patternPath = writePatternFile(folder, "pattern", bytes);
        state.patternNamed = true;
    }

    std::string folder;
};

struct StartCase {
    const char* name;
    std::string bytes;
    int screenWidth, screenHeight, maxSide;
    int worldWidth, worldHeight;
    float zoom;
};

// The world is the plane's around the pattern: only the GL limits cap it;
// the screen chooses the zoom (the window fits the screen once made).
TEST_F(StartWorld, TheGlLimitsCapTheWorldAndTheScreenChoosesTheZoom) {
    const StartCase cases[] = {
        {"small pattern", "x = 3, y = 3\nbo$2bo$3o!\n", 1280, 1100, 16384, 256, 256, 2.0f},
        {"gun at zoom 2", rleFrame(299, 239), 1280, 1100, 16384, 449, 359, 2.0f},
        // 898 pixels don't fit an 800 pixel screen.
        {"gun at zoom 1", rleFrame(299, 239), 800, 600, 16384, 449, 359, 1.0f},
        {"wide pattern, wider than the screen", "#Life 1.06\n-300 0\n300 5\n", 800, 600, 16384,
         903, 256, 1.0f},
        {"tall pattern, taller than the screen", "#Life 1.06\n0 400\n", 1280, 700, 16384, 256,
         864, 1.0f},
        {"GL limits", rleFrame(299, 239), 1280, 1100, 300, 300, 300, 2.0f},
        // Never smaller than the default world, even on a smaller screen.
        {"small screen", "x = 3, y = 3\nbo$2bo$3o!\n", 400, 300, 16384, 256, 256, 1.0f},
        {"no cells", "x = 0, y = 0\n!\n", 1280, 1100, 16384, 256, 256, 2.0f},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        nameFile(c.bytes);
        sizeWorldForPattern(c.screenWidth, c.screenHeight, c.maxSide);
        EXPECT_EQ(state.worldWidth, c.worldWidth);
        EXPECT_EQ(state.worldHeight, c.worldHeight);
        EXPECT_EQ(state.zoom, c.zoom);
        EXPECT_EQ(state.windowWidth, int(c.zoom) * c.worldWidth);
        EXPECT_EQ(state.windowHeight, int(c.zoom) * c.worldHeight);
    }
}

TEST_F(StartWorld, SizeOnTheCommandLineAlwaysWins) {
    nameFile(rleFrame(299, 239));
    std::vector<std::string> words = {"tessel", "-size", "100", "50", state.patternPath};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    parseArguments(int(argv.size()), argv.data());
    sizeWorldForPattern(1280, 1100, 16384);
    EXPECT_EQ(state.worldWidth, 100);
    EXPECT_EQ(state.worldHeight, 50);
    EXPECT_EQ(state.windowWidth, 100);
    EXPECT_EQ(state.zoom, 1.0f);
}

// An MCell board is the world at start-up, as a rule's grid is; -size wins
// over it with one line.
TEST_F(StartWorld, AnMCellBoardIsTheWorldUnlessSizeIsGiven) {
    const std::string head = "#MCell 4.20\n#GAME Generations\n#RULE /2/3\n#BOARD 80x60\n";
    struct Case {
        std::string bytes;
        bool wraps;
        const char* grid;
    };
    for (const Case& c : {Case{head + "#WRAP 1\n#L AB\n", true, "torus"},
                          Case{head + "#WRAP 0\n#L AB\n", false, "bounded plane"}}) {
        nameFile(c.bytes);
        sizeWorldForPattern(1280, 1100, 16384);
        EXPECT_EQ(state.worldWidth, 80) << c.grid;
        EXPECT_EQ(state.worldHeight, 60) << c.grid;
        EXPECT_EQ(state.wrapEdges, c.wraps) << c.grid;
        EXPECT_FALSE(state.unbounded) << c.grid;
        EXPECT_EQ(state.windowWidth, 160) << c.grid;

        nameFile(c.bytes);
        std::vector<std::string> words = {"tessel", "-size", "100", "50", state.patternPath};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        parseArguments(int(argv.size()), argv.data());
        ::testing::internal::CaptureStderr();
        sizeWorldForPattern(1280, 1100, 16384);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "tessel: -size replaces the 80 x 60 " + std::string(c.grid) +
                      " that pattern file '" + state.patternPath + "' asks for\n");
        EXPECT_EQ(state.worldWidth, 100) << c.grid;
        EXPECT_EQ(state.worldHeight, 50) << c.grid;
    }
}

TEST_F(StartWorld, WithoutAReadablePatternFileTheWorldStaysTheDefault) {
    for (const std::string& path : {std::string(), folder + "/missing.rle", folder}) {
        state = ProgramState{};
        state.patternPath = path;
        state.patternNamed = !path.empty();
        sizeWorldForPattern(1280, 1100, 16384);
        EXPECT_EQ(state.worldWidth, 256) << path;
        EXPECT_EQ(state.worldHeight, 256) << path;
        EXPECT_EQ(state.windowWidth, 512) << path;
    }
}

}  // namespace
