// Saving on the real window: "s" writes the generation the picture shows,
// names the file after the pattern, and disturbs neither the world nor the
// simulation.
#include "app/shell.h"
#include "world/pacing.h"
#include "engine/world.h"
#include "input/keyboard.h"
#include "input/menus.h"
#include "patterns/pattern.h"
#include "patterns/writer.h"
#include "tests/fixtures/patternfiles.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"
#include "world/files.h"

#include <GL/freeglut.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the saved text must be for `cells` in the program's present world.
std::string expectedText(const Cells& cells, long long generation, const std::string& name) {
    WorldRecord world;
    world.cells = cells.data();
    world.width = state.worldWidth;
    world.height = state.worldHeight;
    world.generation = generation;
    world.wrapEdges = state.wrapEdges;
    world.name = name;
    return encodeRle(world);
}

// The tests save into a folder of their own, the current directory for "s".
class Saving : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "tessel-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        previous = fs::current_path();
        fs::current_path(folder);
    }
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(folder);
        GlTest::TearDown();
    }

    fs::path folder;
    fs::path previous;
};

void press(char key) {
    onKey(static_cast<unsigned char>(key), 0, 0);
}

TEST_F(Saving, WritesTheGenerationOnScreenNotTheNewerOne) {
    // A horizontal blinker through the centre; one step makes it vertical
    // in the back buffer while the picture still shows it horizontal.
    writeWorld(cellsFromText(256, 256, 127, 128, {"***"}));
    refreshSnapshot();
    press(' ');
    const Cells world = readWorld();
    const Cells snapshot = readSnapshot();
    ASSERT_NE(world, snapshot);
    const int generation = state.generation;

    press('s');
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"tessel-0.rle"});
    EXPECT_EQ(readFile(folder / "tessel-0.rle"),
              "#CXRLE Pos=-1,-1\n"
              "#N Tessel world\n"
              "#C Generation: 0\n"
              "#C World size: 256 x 256\n"
              "#C Edge mode: Die\n"
              "x = 3, y = 1, rule = B3/S23:P256,256\n"
              "3o!\n");
    EXPECT_EQ(readWorld(), world);
    EXPECT_EQ(readSnapshot(), snapshot);
    EXPECT_EQ(state.generation, generation);
    EXPECT_FALSE(state.snapshotStale);
    EXPECT_FALSE(state.running);
}

// Saves at several frames of a run must leave every later generation, the
// counter and the snapshot as a run without them has them.
TEST_F(Saving, ASaveWhileRunningLeavesTheGenerationsAsTheyWere) {
    for (bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "Wrap around" : "Die");
        struct Frame {
            Cells world;
            Cells snapshot;
            std::int64_t generation;
        };
        auto run = [&](const std::set<int>& savesAfter) {
            resetProgram(64, 64, 128, 128);
            state.wrapEdges = wrap;
            writeWorld(randomCells(64, 64, 3, 14));
            state.snapshotStale = true;
            state.running = true;
            std::vector<Frame> frames;
            for (int frame = 0; frame < 12; ++frame) {
                onDisplay();
                if (savesAfter.count(frame)) {
                    const Cells shown = readSnapshot();
                    const SavedWorld saved = saveWorld("");
                    EXPECT_TRUE(saved.file.written) << saved.file.problem;
                    EXPECT_EQ(readFile(saved.file.path),
                              expectedText(shown, state.generation - 1, "Tessel world"));
                }
                frames.push_back({readWorld(), readSnapshot(), state.generation});
            }
            return frames;
        };
        const std::vector<Frame> plain = run({});
        const std::vector<Frame> saved = run({2, 3, 9});
        ASSERT_EQ(saved.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            EXPECT_EQ(saved[i].world, plain[i].world);
            EXPECT_EQ(saved[i].snapshot, plain[i].snapshot);
            EXPECT_EQ(saved[i].generation, plain[i].generation);
        }
        // The first frame copies the soup and steps it: the picture shows
        // generation 0 while the counter reads 1.
        EXPECT_EQ(namesIn(folder),
                  (std::set<std::string>{"tessel-2.rle", "tessel-3.rle", "tessel-9.rle"}));
        for (const std::string& name : namesIn(folder))
            fs::remove(folder / name);
    }
}

TEST_F(Saving, TheHeaderNamesTheRuleInForceAndTheTorus) {
    setCell(128, 128, true);
    refreshSnapshot();
    state.wrapEdges = true;
    const RuleReading highLife = readRule("B36/S23");
    ASSERT_TRUE(highLife.accepted);
    state.rule = highLife.rule;
    const std::string text = readFile(folder / saveWorld("").file.path);
    EXPECT_NE(text.find("\nx = 1, y = 1, rule = B36/S23:T256,256\n"), std::string::npos) << text;
}

// The header's rule, torus suffix and all, is the rule the file brings back.
TEST_F(Saving, LoadingTheSavedFileBringsItsRuleBack) {
    writeWorld(randomCells(256, 256, 4, 8));
    refreshSnapshot();
    const Cells shown = readSnapshot();
    for (const char* notation : {"B36/S23", "B2/S", "B3/S23"}) {
        for (bool wrap : {false, true}) {
            state.rule = readRule(notation).rule;
            state.wrapEdges = wrap;
            const std::string path = (folder / saveWorld("").file.path).string();
            state.rule = readRule("B368/S245").rule;
            clearWorld();
            ::testing::internal::CaptureStdout();
            loadPattern(path, 128, 128);
            ::testing::internal::GetCapturedStdout();
            EXPECT_EQ(formatStateRule(state.rule), notation) << path;
            EXPECT_EQ(readWorld(), shown) << path;
        }
    }
}

// A file's Gen= starts the counter where it says, as start-up loads it, and
// the save of that picture writes the same generation back.
TEST_F(Saving, TheGenerationOfGenRoundTrips) {
    const std::string pattern = (folder / "gen.rle").string();
    std::ofstream(pattern) << "#CXRLE Pos=-1,-1 Gen=41\nx = 3, y = 1\n3o!\n";
    clearWorld();
    ::testing::internal::CaptureStdout();
    loadPattern(pattern, 128, 128);
    EXPECT_EQ(state.generation, 41);
    stepGeneration();  // as start-up does: generation 41 on screen
    const Cells shown = readSnapshot();
    const std::string saved = (folder / saveWorld("").file.path).string();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(fs::path(saved).filename(), "tessel-41.rle");
    EXPECT_EQ(readFile(saved), expectedText(shown, 41, "Tessel world"));
    EXPECT_EQ(readFile(saved).substr(0, 24), "#CXRLE Pos=-1,-1 Gen=41\n");
    clearWorld();
    ::testing::internal::CaptureStdout();
    loadPattern(saved, 128, 128);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(state.generation, 41);
    EXPECT_EQ(state.rateBaseGeneration, 41);
    EXPECT_EQ(readWorld(), shown);
}

// Keys handled before the next frame, as when they come in one batch of
// events: the save must hold the picture that frame shows, edit included.
struct EditThenSave {
    const char* name;
    unsigned char edit;
    bool timed;  // running at 1 generation a second, between two ticks
};

const EditThenSave editsThenSaves[] = {
    {"Randomize while stopped", 'z', false},
    {"Clear while stopped", 'c', false},
    {"Randomize between ticks", 'z', true},
    {"Clear between ticks", 'c', true},
};

TEST_F(Saving, AnEditJustBeforeASaveIsInTheSavedFile) {
    for (const EditThenSave& c : editsThenSaves) {
        SCOPED_TRACE(c.name);
        resetProgram(64, 64, 128, 128);
        writeWorld(randomCells(64, 64, 3, 21));
        refreshSnapshot();
        press(' ');
        onDisplay();
        if (c.timed) {
            changeSpeed(-state.speed);  // the slowest rung: 1 generation a second
            press('g');
            onDisplay();
        }
        press(c.edit);
        const std::string path = saveWorld("").file.path;
        onDisplay();
        EXPECT_EQ(readFile(folder / path),
                  expectedText(readSnapshot(), state.generation - 1, "Tessel world"));
        stopRunning();
        fs::remove(folder / path);
    }
}

struct Naming {
    const char* patternPath;
    const char* firstFile;
    const char* secondFile;
    const char* name;  // in "#N"
};

const Naming namings[] = {
    {"", "tessel-5.rle", "tessel-5-2.rle", "Tessel world"},
    {"/some/where/glider.lif", "glider-5.rle", "glider-5-2.rle", "glider"},
    {"gun.v2.rle", "gun.v2-5.rle", "gun.v2-5-2.rle", "gun.v2"},
    {"patterns/noextension", "noextension-5.rle", "noextension-5-2.rle", "noextension"},
    {"patterns/", "tessel-5.rle", "tessel-5-2.rle", "tessel"},
};

TEST_F(Saving, NamesTheFileAfterThePatternAndTheGenerationAndNeverReplacesOne) {
    setCell(3, 4, true);
    refreshSnapshot();
    state.generation = 6;
    for (const Naming& n : namings) {
        SCOPED_TRACE(n.patternPath);
        state.patternPath = n.patternPath;
        const Cells shown = readSnapshot();
        EXPECT_EQ(saveWorld("").file.path, n.firstFile);
        EXPECT_EQ(saveWorld("").file.path, n.secondFile);
        EXPECT_EQ(readFile(folder / n.firstFile), expectedText(shown, 5, n.name));
        EXPECT_EQ(readFile(folder / n.secondFile), readFile(folder / n.firstFile));
        EXPECT_EQ(namesIn(folder), (std::set<std::string>{n.firstFile, n.secondFile}));
        for (const std::string& name : namesIn(folder))
            fs::remove(folder / name);
    }
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// "l" takes the name of the file it loads, so a save after it carries the
// file's own name; a file without one leaves its file name to the save.
// The line after the "#CXRLE Pos=" line.
std::string secondLine(const std::string& text) {
    const std::size_t start = text.find('\n') + 1;
    return text.substr(start, text.find('\n', start) - start);
}

// Other programs read the position as rows from -height / 2 at the top, so
// the top-left cell is at (-(width / 2), -(height / 2)) whatever the parity;
// loading the file into a world of the same size puts every cell back.
TEST_F(Saving, ThePositionRoundTripsAtEvenAndOddSizes) {
    for (const auto& [width, height] : {std::pair{64, 48}, {63, 47}, {64, 47}, {63, 48}}) {
        const std::string size = std::to_string(width) + " x " + std::to_string(height);
        SCOPED_TRACE(size);
        resetProgram(width, height);
        Cells cells = randomCells(width, height, 3, width + height);
        cells[std::size_t(height - 1) * width] = 1;  // the top-left corner
        cells[std::size_t(width) - 1] = 1;           // the bottom-right corner
        writeWorld(cells);
        refreshSnapshot();
        const std::string path = (folder / saveWorld("").file.path).string();
        const std::string text = readFile(path);
        EXPECT_EQ(text.substr(0, text.find('\n')), "#CXRLE Pos=" + std::to_string(-(width / 2)) +
                                                       "," + std::to_string(-(height / 2)));
        clearWorld();
        ::testing::internal::CaptureStdout();
        loadPattern(path, width / 2, height / 2);
        ::testing::internal::GetCapturedStdout();  // the "#N" and "#C" lines
        EXPECT_EQ(readWorld(), cells);
    }
}

TEST_F(Saving, OneCellIsOneCell) {
    setCell(128, 128, true);
    refreshSnapshot();
    ::testing::internal::CaptureStdout();
    const SavedWorld saved = saveWorld("");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Saved 1 cell to " + saved.file.path + "\n");
}

TEST_F(Saving, TheLoadedFilesOwnNameNamesTheSave) {
    writeFile(folder / "gun.rle", "#N Gosper glider gun\n#N second name\nx = 1, y = 1\no!\n");
    writeFile(folder / "plain.rle", "#C no name\nx = 1, y = 1\no!\n");
    state.patternPath = (folder / "gun.rle").string();
    state.patternNamed = true;
    press('l');
    onDisplay();
    EXPECT_EQ(state.patternName, "Gosper glider gun");
    const std::string named = readFile(folder / saveWorld("").file.path);
    EXPECT_EQ(secondLine(named), "#N Gosper glider gun");
    state.patternPath = (folder / "plain.rle").string();
    press('l');
    onDisplay();
    EXPECT_EQ(state.patternName, "");
    const std::string unnamed = readFile(folder / saveWorld("").file.path);
    EXPECT_EQ(secondLine(unnamed), "#N plain");
}

TEST_F(Saving, TheMenuEntrySavesAsTheKeyDoes) {
    writeWorld(randomCells(256, 256, 5, 3));
    refreshSnapshot();
    int value = -1;
    for (const MenuItem& item : menuTable[mainMenu].items)
        if (!item.submenu && std::strcmp(item.label, "Save (s)") == 0)
            value = item.value;
    ASSERT_EQ(value, 's');
    onMainMenu(value);
    press('s');
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"tessel--1.rle", "tessel--1-2.rle"}));
    EXPECT_EQ(readFile(folder / "tessel--1.rle"), readFile(folder / "tessel--1-2.rle"));
    EXPECT_EQ(readFile(folder / "tessel--1.rle"), expectedText(readSnapshot(), -1, "Tessel world"));
}

// After a size change the picture shows the old content stretched, as the
// reshape's restore drew it into the new world, and that is what gets
// saved, whether or not the snapshot still has the old world's size.
TEST_F(Saving, AfterAWorldSizeChangeSavesTheStretchedWorldOnScreen) {
    writeWorld(randomCells(256, 256, 4, 8));
    refreshSnapshot();
    onDisplay();
    onWorldSizeMenu(128);
    // Until the reshape's restore the world is cleared while the picture
    // shows the old one: a save then would lose it, so it waits.
    const SavedWorld early = saveWorld("");
    EXPECT_FALSE(early.file.written);
    EXPECT_EQ(early.file.path, "tessel--1.rle");
    EXPECT_EQ(early.file.problem, "the world is changing size; save again once the new size shows");
    EXPECT_TRUE(namesIn(folder).empty());
    pumpEvents(50);
    for (int tries = 0; tries < 100 && state.windowWidth != 128; ++tries)
        pumpEvents(20);
    ASSERT_EQ(state.windowWidth, 128) << "no reshape to the new size arrived";
    pumpEvents(20);
    const Cells world = readWorld();
    ASSERT_FALSE(liveCells(world, 128).empty());
    const SavedWorld saved = saveWorld("");
    EXPECT_EQ(readFile(saved.file.path), expectedText(world, -1, "Tessel world"));
}

}  // namespace
