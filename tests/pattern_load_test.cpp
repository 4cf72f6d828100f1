// loadPattern on the real window: pattern files into the back buffer.
#include "engine/world.h"
#include "patterns/pattern.h"
#include "tests/fixtures/patternfiles.h"
#include "tests/support/glfixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class LoadPattern : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        folder = makeTempFolder();
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string write(const std::string& bytes) {
        return writePatternFile(folder, "pattern.lif", bytes);
    }

    std::string folder;
};

// The live cells of the world in reading order of readWorld.
std::vector<Cell> worldCells() {
    return liveCells(readWorld(), state.worldWidth);
}

TEST_F(LoadPattern, SetsTheFileCellsAtTheOrigin) {
    loadPattern(write("#Life 1.05\n#P 0 0\n.*.\n"), 128, 128);
    EXPECT_EQ(worldCells(), (std::vector<Cell>{{129, 129}}));
}

TEST_F(LoadPattern, PictureComesOutMirrored) {
    loadPattern(write("**\n*.\n"), 128, 128);
    EXPECT_EQ(worldCells(), (std::vector<Cell>{{128, 128}, {129, 128}, {128, 129}}));
}

TEST_F(LoadPattern, DropsCellsBeyondTheWorld) {
    resetProgram(64, 32);
    loadPattern(write("#P 30 14\n*..*\n*\n#P -40 -17\n*.......*\n#P 9999999999 0\n*\n"),
                32, 16);
    EXPECT_EQ(worldCells(), (std::vector<Cell>{{0, 0}, {62, 31}}));
}

TEST_F(LoadPattern, KeepsTheCellsAlreadyThere) {
    setCell(5, 6, true);
    loadPattern(write("*\n"), 10, 10);
    EXPECT_EQ(worldCells(), (std::vector<Cell>{{5, 6}, {10, 10}}));
}

TEST_F(LoadPattern, FileThatCantBeReadLeavesTheWorld) {
    setCell(7, 8, true);
    setCell(200, 100, true);
    const Cells before = readWorld();
    for (const std::string& path : {folder + "/missing.lif", folder}) {
        ::testing::internal::CaptureStdout();
        loadPattern(path, 128, 128);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  "Couldn't open pattern file '" + path + "'\n");
        EXPECT_EQ(readWorld(), before) << path;
    }
}

}  // namespace
