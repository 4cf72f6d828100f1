// The unbounded plane: patterns whose output travels, against a reference
// on an unbounded plane, while the world grows and moves after them; edits,
// a floating paste and undo across a growth.
#include "engine/home.h"
#include "engine/world.h"
#include "ground/state.h"
#include "input/edit.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "tests/fixtures/lifepatterns.h"
#include "tests/fixtures/patternfiles.h"
#include "world/files.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"
#include "tests/support/statereference.h"
#include "app/shell.h"
#include "view/view.h"
#include "world/commands.h"
#include "world/pacing.h"
#include "world/lifecycle.h"
#include "world/plane.h"

#include <GL/glut.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Live cells in the plane's coordinates: x right, y down, as files count.
using PlaneCells = std::set<std::pair<long long, long long>>;

PlaneCells stepPlane(const PlaneCells& live) {
    std::map<std::pair<long long, long long>, int> counts;
    for (const auto& [x, y] : live)
        for (long long dy = -1; dy <= 1; ++dy)
            for (long long dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0)
                    ++counts[{x + dx, y + dy}];
    PlaneCells next;
    for (const auto& [cell, count] : counts)
        if (count == 3 || (count == 2 && live.count(cell)))
            next.insert(cell);
    return next;
}

// Rows of text, top row first, 'O' alive, the top-left cell at (x0, y0),
// turned to head the other way when `flipX` or `flipY`.
PlaneCells fromRows(const char* const* rows, int rowCount, long long x0, long long y0,
                    bool flipX = false, bool flipY = false) {
    PlaneCells cells;
    const int width = int(std::string(rows[0]).size());
    for (int row = 0; row < rowCount; ++row)
        for (int column = 0; rows[row][column] != '\0'; ++column)
            if (rows[row][column] == 'O')
                cells.insert({x0 + (flipX ? width - 1 - column : column),
                              y0 + (flipY ? rowCount - 1 - row : row)});
    return cells;
}

PlaneCells joined(PlaneCells a, const PlaneCells& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// The world's live cells on the plane.
PlaneCells readPlane() {
    const Cells world = readWorld();
    const PlaneOrigin origin = worldOrigin();
    PlaneCells cells;
    for (int y = 0; y < state.worldHeight; ++y)
        for (int x = 0; x < state.worldWidth; ++x)
            if (world[size_t(y) * state.worldWidth + x])
                cells.insert({x + origin.x, origin.y - y});
    return cells;
}

// Writes plane cells into the world, which must hold them.
void writePlane(const PlaneCells& cells) {
    const PlaneOrigin origin = worldOrigin();
    Cells world(size_t(state.worldWidth) * state.worldHeight, 0);
    for (const auto& [x, y] : cells) {
        const long long wx = x - origin.x, wy = origin.y - y;
        ASSERT_TRUE(wx >= 0 && wx < state.worldWidth && wy >= 0 && wy < state.worldHeight);
        world[size_t(wy) * state.worldWidth + size_t(wx)] = 1;
    }
    writeWorld(world);
    refreshSnapshot();
}

constexpr const char* lwssRows[] = {".O..O", "O....", "O...O", "OOOO."};  // heads left

// The 5 x 5 pattern of infinite growth: it becomes a block-laying switch
// engine, a puffer that leaves a trail of blocks as it travels.
constexpr const char* switchEngineRows[] = {"OOO.O", "O....", "...OO", ".OO.O", "O.O.O"};

struct TravelCase {
    const char* name;
    PlaneCells start;
    int generations;
};

void PrintTo(const TravelCase& c, std::ostream* out) {
    *out << c.name;
}

const TravelCase travelCases[] = {
    {"GosperGun", fromRows(gosperGunRows, gosperGunRowCount, -18, -4), 1200},
    {"SpaceshipsEveryWay",
     joined(joined(fromRows(lwssRows, 4, -40, 0), fromRows(lwssRows, 4, 40, 0, true)),
            joined(fromRows(gliderRows, gliderRowCount, 10, 30),
                   fromRows(gliderRows, gliderRowCount, -10, -30, true, true))),
     1600},
    {"RPentomino", fromRows(rPentominoRows, rPentominoRowCount, 0, 0), 1300},
    {"SwitchEnginePuffer", fromRows(switchEngineRows, 5, 0, 0), 1500},
};

class Plane : public GlTest, public ::testing::WithParamInterface<TravelCase> {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (!offscreenHomesAvailable())
            GTEST_SKIP() << "the driver has no offscreen homes";
        resetProgram(128, 128);
        chooseEdgeMode(EdgeMode::unbounded);
        ASSERT_TRUE(state.unbounded);
    }
};

// Every 100 generations the plane holds what the reference does; the world
// has moved over the plane, and stays small for what it holds.
TEST_P(Plane, TravellingPatternsRunAsOnTheUnboundedPlane) {
    const TravelCase& c = GetParam();
    writePlane(c.start);
    PlaneCells expected = c.start;
    const PlaneOrigin startOrigin = worldOrigin();
    for (int g = 1; g <= c.generations; ++g) {
        stepWorld();
        expected = stepPlane(expected);
        if (g % 100 == 0) {
            ASSERT_EQ(readPlane(), expected) << "generation " << g;
            // Room for what the reference holds, and not much more.
            const auto [left, right] = std::minmax_element(
                expected.begin(), expected.end(), [](auto a, auto b) { return a.first < b.first; });
            const auto [top, bottom] = std::minmax_element(
                expected.begin(), expected.end(), [](auto a, auto b) { return a.second < b.second; });
            EXPECT_LE(state.worldWidth, 2 * (right->first - left->first + 1) + 400);
            EXPECT_LE(state.worldHeight, 2 * (bottom->second - top->second + 1) + 400);
        }
    }
    const PlaneOrigin endOrigin = worldOrigin();
    EXPECT_TRUE(endOrigin.x != startOrigin.x || endOrigin.y != startOrigin.y)
        << "the world moved over the plane";
}

INSTANTIATE_TEST_SUITE_P(Travelling, Plane, ::testing::ValuesIn(travelCases),
                         [](const ::testing::TestParamInfo<TravelCase>& info) {
                             return std::string(info.param.name);
                         });

// Cells of every state on the plane, x right, y down: the state of each
// cell that isn't dead.
using PlaneStates = std::map<std::pair<long long, long long>, int>;

PlaneStates stepPlaneStates(const PlaneStates& cells, const StateRule& rule) {
    std::map<std::pair<long long, long long>, int> live;
    for (const auto& [cell, s] : cells)
        if (s == aliveState)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dx = -1; dx <= 1; ++dx)
                    if (dx != 0 || dy != 0)
                        ++live[{cell.first + dx, cell.second + dy}];
    PlaneStates next;
    const auto keep = [&](std::pair<long long, long long> cell, int s) {
        if (s != deadState)
            next[cell] = s;
    };
    for (const auto& [cell, s] : cells) {
        const auto found = live.find(cell);
        const int n = found == live.end() ? 0 : found->second;
        keep(cell, s == aliveState ? (generationsSurvivals(rule)[n] ? aliveState : 2 % rule.states)
                                   : (s + 1) % rule.states);
    }
    for (const auto& [cell, n] : live)
        if (cells.count(cell) == 0 && generationsBirths(rule)[n])
            next[cell] = aliveState;
    return next;
}

PlaneStates readPlaneStates() {
    const States world = readWorldStates();
    const PlaneOrigin origin = worldOrigin();
    PlaneStates cells;
    for (int y = 0; y < state.worldHeight; ++y)
        for (int x = 0; x < state.worldWidth; ++x)
            if (const int s = world[size_t(y) * state.worldWidth + x])
                cells[{x + origin.x, origin.y - y}] = s;
    return cells;
}

// Blobs of Brian's Brain and Star Wars send their dying cells and their
// spaceships out every way: the world follows them, dying cells and all.
TEST_F(Plane, GenerationsRulesRunAsOnTheUnboundedPlane) {
    for (const char* notation : {"/2/3", "345/2/4"}) {
        SCOPED_TRACE(notation);
        resetProgram(128, 128);
        chooseEdgeMode(EdgeMode::unbounded);
        state.rule = readStateRule(notation).rule;
        // The first soup whose cells are still many after the run, found on the CPU.
        PlaneStates expected;
        for (unsigned seed = 1; expected.empty(); ++seed) {
            const States soup = randomStates(12, 12, 2, state.rule.states, seed);
            PlaneStates start;
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 12; ++x)
                    if (soup[size_t(y) * 12 + x])
                        start[{x, y}] = soup[size_t(y) * 12 + x];
            PlaneStates end = start;
            for (int g = 0; g < 300; ++g)
                end = stepPlaneStates(end, state.rule);
            if (end.size() > 100)
                expected = start;
        }
        const PlaneOrigin origin = worldOrigin();
        States world(size_t(state.worldWidth) * state.worldHeight, 0);
        for (const auto& [cell, s] : expected)
            world[size_t(origin.y - cell.second) * state.worldWidth + size_t(cell.first - origin.x)] =
                (unsigned char)s;
        writeWorldStates(world);
        refreshSnapshot();
        for (int g = 1; g <= 300; ++g) {
            stepWorld();
            expected = stepPlaneStates(expected, state.rule);
            if (g % 50 == 0) {
                ASSERT_EQ(readPlaneStates(), expected) << "generation " << g;
            }
        }
        EXPECT_GT(expected.size(), 100u);
        EXPECT_GT(state.worldWidth, 128) << "the world grew after them";
    }
}

using PlaneEdits = Plane;

// A lone glider's world stays small however far it flies.
TEST_F(PlaneEdits, ALoneGlidersWorldStaysSmall) {
    PlaneCells expected = fromRows(gliderRows, gliderRowCount, 0, 0);
    writePlane(expected);
    for (int g = 1; g <= 4000; ++g) {
        stepWorld();
        expected = stepPlane(expected);
    }
    EXPECT_EQ(readPlane(), expected);
    EXPECT_EQ(*expected.begin(), (std::pair<long long, long long>{1000, 1002}));
    EXPECT_LE(state.worldWidth, 512);
    EXPECT_LE(state.worldHeight, 512);
}

// A run that grows the world on every side is one step of the undo
// history: undone, the plane holds the start again, redone its end.
TEST_F(PlaneEdits, UndoAndRedoOfARunAcrossGrowthsKeepThePlaneExact) {
    const PlaneCells start =
        joined(fromRows(lwssRows, 4, -20, 0), fromRows(lwssRows, 4, 20, 0, true));
    writePlane(start);
    PlaneCells expected = start;
    PlaneCells shown = start;  // the picture: one generation behind the world
    startRunning();
    for (int g = 1; g <= 400; ++g) {
        onDisplay();
        shown = expected;
        expected = stepPlane(expected);
    }
    stopRunning();
    ASSERT_EQ(readPlane(), expected);
    ASSERT_GT(state.worldWidth, 128);
    ASSERT_TRUE(undoStep());
    onDisplay();
    EXPECT_EQ(readPlane(), start);
    ASSERT_TRUE(redoStep());
    onDisplay();
    EXPECT_EQ(readPlane(), shown);
}

// A floating paste laid down beyond the world's edge, on each side and past
// a corner, while stopped: the world grows to hold it, and undo takes it
// back out.
TEST_F(PlaneEdits, APasteBeyondTheEdgeGrowsTheWorldAndUndoTakesItBack) {
    const PlaneCells block = fromRows((const char* const[]){"OO", "OO"}, 2, 0, 0);
    writePlane(block);
    state.zoom = 0.125f;  // the window shows the plane well beyond the world
    onDisplay();
    const std::pair<int, int> pointers[] = {{10, 256}, {500, 256}, {256, 10}, {256, 500}, {5, 5}};
    PlaneCells expected = block;
    for (const auto& [px, py] : pointers) {
        SCOPED_TRACE(::testing::Message() << px << ", " << py);
        const Cell at = windowToCell(px, py);
        ASSERT_FALSE(insideWorld(at)) << "the pointer lies beyond the world";
        const PlaneOrigin origin = worldOrigin();
        const std::pair<long long, long long> cell = {at.x + origin.x, origin.y - at.y};
        state.edit.copy = CellPatch{1, 1, {{0, 0}}};
        state.edit.copied = true;
        state.edit.paste = FloatingPaste{};
        state.edit.paste.floating = true;
        state.edit.paste.patch = state.edit.copy;
        onPassiveMotion(px, py);
        onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, px, py);
        onMouse(GLUT_LEFT_BUTTON, GLUT_UP, px, py);
        onDisplay();
        expected.insert(cell);
        EXPECT_EQ(readPlane(), expected);
    }
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(undoStep());
    onDisplay();
    EXPECT_EQ(readPlane(), block);
}

// Leaving the plane keeps the world as it is, bounded; the next steps run
// as in "Die".
TEST_F(PlaneEdits, DieAfterThePlaneBoundsTheWorldAsItIs) {
    writePlane(fromRows(gliderRows, gliderRowCount, 0, 0));
    for (int g = 0; g < 300; ++g)
        stepWorld();
    const int width = state.worldWidth, height = state.worldHeight;
    chooseEdgeMode(EdgeMode::die);
    EXPECT_FALSE(state.unbounded);
    EXPECT_EQ(state.worldWidth, width);
    EXPECT_EQ(state.worldHeight, height);
    Cells expected = readWorld();
    for (int g = 0; g < 2 * std::max(width, height); ++g) {
        stepWorld();
        expected = stepReference(expected, width, height, false);
    }
    EXPECT_EQ(state.worldWidth, width);
    EXPECT_EQ(readWorld(), expected) << "the glider met the edge as in Die";
}

// A file whose rule names a bounded grid opens in that world, the pattern
// centred as such grids centre it: a torus and a bounded plane of odd and
// even sides step as the reference from their first generation.
TEST_F(PlaneEdits, AFilesBoundedGridIsTheWorldItOpensIn) {
    struct GridFile {
        const char* suffix;
        int width, height;
        bool wrap;
    };
    const GridFile files[] = {
        {":T20,12", 20, 12, true},
        {":T21,13", 21, 13, true},
        {":P20,12", 20, 12, false},
        {":P21,13", 21, 13, false},
    };
    const std::string folder = makeTempFolder();
    // Rows that fill the grid's width, so that the torus's wrap shows at once.
    const std::string body = "8o$bo2bob2o$3o5bo$o2bobo$2b6o!\n";
    for (const GridFile& f : files) {
        SCOPED_TRACE(f.suffix);
        const std::string path = writePatternFile(
            folder, "agar.rle", std::string("x = 8, y = 5, rule = B3/S23") + f.suffix + "\n" + body);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(openPattern(path), "");
        ::testing::internal::GetCapturedStdout();
        pumpUntil([] { return !worldAwaitsRestore(); }, 3000);
        onDisplay();
        ASSERT_EQ(state.worldWidth, f.width);
        ASSERT_EQ(state.worldHeight, f.height);
        EXPECT_EQ(state.wrapEdges, f.wrap);
        EXPECT_FALSE(state.unbounded);
        Cells expected = readWorld();
        ASSERT_EQ(liveCells(expected, f.width).size(), 25u);
        for (int g = 1; g <= 30; ++g) {
            stepWorld();
            expected = stepReference(expected, f.width, f.height, f.wrap);
            ASSERT_EQ(readWorld(), expected) << "generation " << g;
        }
    }
}

// Grids Tessel doesn't run are told in one line, and the file opens on the
// unbounded plane.
TEST_F(PlaneEdits, AGridTesselDoesntRunOpensOnThePlaneWithOneLine) {
    const std::string folder = makeTempFolder();
    for (const char* suffix : {":K20,20", ":T0,30", ":T30+1,30"}) {
        SCOPED_TRACE(suffix);
        resetProgram(128, 128);
        const std::string path = writePatternFile(
            folder, "odd.rle", std::string("x = 3, y = 1, rule = B3/S23") + suffix + "\n3o!\n");
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(openPattern(path), "");
        ::testing::internal::GetCapturedStdout();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("tessel: pattern file '" + path + "' asks for "), 0u) << said;
        EXPECT_NE(said.find(", which Tessel doesn't run; it opens on the unbounded plane\n"),
                  std::string::npos)
            << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
        EXPECT_TRUE(state.unbounded);
        onDisplay();
        // Centred as a file is in a world of even height: just above row 0.
        EXPECT_EQ(readPlane(), fromRows((const char* const[]){"OOO"}, 1, -1, -1));
    }
}

// A pattern saved on the plane names no grid and its place on the plane,
// and reloads there, wherever the world has moved meanwhile.
TEST_F(PlaneEdits, APatternSavedOnThePlaneReloadsAtTheSamePlace) {
    PlaneCells expected = fromRows(gliderRows, gliderRowCount, 0, 0);
    writePlane(expected);
    for (int g = 1; g <= 1200; ++g) {
        stepWorld();
        expected = stepPlane(expected);
    }
    onDisplay();  // the picture: one generation behind the world
    const std::string folder = makeTempFolder();
    ::testing::internal::CaptureStdout();
    const SavedWorld saved = saveWorld(folder);
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(saved.file.written) << saved.file.problem;
    std::ifstream file(saved.file.path);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("#C Edge mode: Unbounded\n"), std::string::npos) << text;
    EXPECT_NE(text.find("rule = B3/S23\n"), std::string::npos) << "no grid: " << text;
    const PlaneCells shown = readPlane();  // stepped once more since the picture
    resetProgram(128, 128);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(openPattern(saved.file.path), "");
    ::testing::internal::GetCapturedStdout();
    onDisplay();
    EXPECT_TRUE(state.unbounded);
    const PlaneCells reloaded = readPlane();
    EXPECT_EQ(stepPlane(reloaded), shown) << "the saved picture, at its place on the plane";
}

}  // namespace
