// The drawing tools on the real window: exactly which cells they write, in
// every view, and when they write nothing. A press goes through startTool,
// the part of the mouse callback that a real press runs with a drawing tool
// (the callback itself asks GLUT for the modifiers, which only an input
// callback can; the end-to-end tests press for real).
#include "app/shell.h"
#include "engine/world.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "tests/support/glfixture.h"
#include "tests/support/strokecells.h"
#include "view/view.h"

#include <cmath>
#include <string>
#include <tuple>

namespace {

constexpr ToolMode moveTool = ToolMode::move;
constexpr ToolMode drawTool = ToolMode::draw;
constexpr ToolMode eraseTool = ToolMode::erase;
constexpr ToolMode toggleTool = ToolMode::toggle;

Cell lastCell() {
    return {state.lastCellX, state.lastCellY};
}

// A view of the world: zoom, rotation and a pan in window pixels.
struct View {
    const char* name;
    float zoom;
    float rotation;
    float panX;
    float panY;
};

void PrintTo(const View& view, std::ostream* out) {
    *out << view.name;
}

// Sets the view and draws one orthographic frame, which fixes the pivot.
void useView(const View& view) {
    state.zoom = view.zoom;
    state.rotation = view.rotation;
    state.offsetX += view.panX;
    state.offsetY += view.panY;
    onDisplay();
}

// The cells in which two worlds differ.
std::set<CellSpot> changedCells(const Cells& before, const Cells& after) {
    std::set<CellSpot> changed;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            changed.insert({int(i % state.worldWidth), int(i / state.worldWidth)});
    return changed;
}

// A stroke through successive cells under the pointer.
struct StrokeCase {
    const char* name;
    std::vector<CellSpot> path;
};

void PrintTo(const StrokeCase& stroke, std::ostream* out) {
    *out << stroke.name;
}

// Every segment is free of ties (see segmentCells). Row 120 at zoom 1 is
// where a corner-to-corner line used to fill the row above; two
// neighbouring cells used to leave one.
const StrokeCase strokes[] = {
    {"Right", {{100, 120}, {109, 120}}},
    {"Left", {{140, 130}, {131, 130}}},
    {"Up", {{120, 100}, {120, 111}}},
    {"Down", {{125, 140}, {125, 133}}},
    {"DiagonalUpRight", {{100, 100}, {108, 108}}},
    {"DiagonalDownRight", {{100, 140}, {107, 133}}},
    {"DiagonalUpLeft", {{150, 100}, {141, 109}}},
    {"NeighbourToTheRight", {{128, 128}, {129, 128}}},
    {"Oblique", {{110, 110}, {125, 118}}},
    {"FastWithLargeJumps",
     {{100, 100}, {101, 100}, {140, 107}, {141, 150}, {96, 141}, {151, 96}}},
};

const View strokeViews[] = {
    {"Zoom1", 1.0f, 0.0f, 0.0f, 0.0f},
    {"Zoom2", 2.0f, 0.0f, 0.0f, 0.0f},
    {"Zoom1Turned90", 1.0f, 90.0f, 0.0f, 0.0f},
    {"Zoom2Turned90", 2.0f, 90.0f, 0.0f, 0.0f},
};

class Strokes : public GlTest,
                public ::testing::WithParamInterface<std::tuple<View, StrokeCase>> {};

// Draw lights exactly the cells of the path, the first and the last
// included; Erase clears exactly those of a full world.
TEST_P(Strokes, WriteExactlyTheCellsUnderThePath) {
    const View& view = std::get<0>(GetParam());
    const StrokeCase& stroke = std::get<1>(GetParam());
    const std::set<CellSpot> expected = pathCells(stroke.path);
    for (ToolMode tool : {drawTool, eraseTool}) {
        SCOPED_TRACE(tool == drawTool ? "Draw" : "Erase");
        resetProgram();
        useView(view);
        std::vector<Pointer> pointers;
        for (const CellSpot& cell : stroke.path)
            pointers.push_back(pointerOverCell({cell.first, cell.second}));
        const Cells before(size_t(256) * 256, tool == drawTool ? 0 : 1);
        writeWorld(before);
        state.toolMode = tool;
        startTool(pointers[0].x, pointers[0].y);
        for (size_t i = 1; i < pointers.size(); ++i)
            onMotion(pointers[i].x, pointers[i].y);
        EXPECT_EQ(changedCells(before, readWorld()), expected);
        EXPECT_EQ(lastCell(), (Cell{stroke.path.back().first, stroke.path.back().second}));
        EXPECT_TRUE(state.snapshotStale);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Strokes, ::testing::Combine(::testing::ValuesIn(strokeViews), ::testing::ValuesIn(strokes)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

using MouseTools = GlTest;

TEST_F(MouseTools, APressWithoutMovingWritesNothing) {
    for (ToolMode tool : {drawTool, eraseTool}) {
        SCOPED_TRACE(int(tool));
        resetProgram();
        onDisplay();
        const Cell cell = {40, 70};
        const Pointer pointer = pointerOverCell(cell);
        setCell(cell.x, cell.y, true);  // Erase would clear it, Draw keeps it
        setCell(41, 70, true);
        const Cells before = readWorld();
        state.toolMode = tool;
        startTool(pointer.x, pointer.y);
        onMotion(pointer.x, pointer.y);
        EXPECT_EQ(readWorld(), before);
        EXPECT_FALSE(state.snapshotStale);
        EXPECT_EQ(lastCell(), cell);
    }
}

// A press where the pointer is over no cell of the world starts no stroke:
// the first motion onto a cell of the world starts it there. Today's fault:
// a press at zoom 0, then "r", drew a diagonal from the world's corner.
TEST_F(MouseTools, APressOverNoCellStartsTheStrokeAtTheFirstCellReached) {
    struct Case {
        const char* name;
        float zoom;
        Pointer press;
    };
    const Case cases[] = {
        {"at zoom 0, then r", 0.0f, {300, 200}},
        {"beside the world", 1.0f, {20, 30}},
    };
    const Cell first = {90, 100};
    const Cell second = {97, 104};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgram();
        state.zoom = c.zoom;
        onDisplay();
        state.toolMode = drawTool;
        startTool(c.press.x, c.press.y);
        EXPECT_EQ(lastCell(), noCell);
        onMotion(c.press.x + 5, c.press.y + 3);  // still over no cell of the world
        onKey('r', 0, 0);
        onDisplay();
        const Pointer overFirst = pointerOverCell(first);
        const Pointer overSecond = pointerOverCell(second);
        EXPECT_TRUE(liveCells(readWorld(), 256).empty());
        onMotion(overFirst.x, overFirst.y);
        EXPECT_EQ(liveCells(readWorld(), 256), std::vector<Cell>{first});
        onMotion(overSecond.x, overSecond.y);
        EXPECT_EQ(changedCells(Cells(256 * 256, 0), readWorld()),
                  pathCells({{first.x, first.y}, {second.x, second.y}}));
    }
}

// Where no cell is drawn under the pointer the stroke breaks off, and goes
// on from the next cell of the world reached.
TEST_F(MouseTools, AStrokeBreaksOffWhereNoCellIsDrawn) {
    onDisplay();
    const Pointer a = pointerOverCell({100, 100});
    const Pointer b = pointerOverCell({104, 100});
    const Pointer c = pointerOverCell({120, 130});
    const Pointer d = pointerOverCell({123, 130});
    state.toolMode = drawTool;
    startTool(a.x, a.y);
    onMotion(b.x, b.y);
    state.zoom = 0.0f;  // as a Move drag in another tool could leave it
    onMotion(c.x, c.y);
    EXPECT_EQ(lastCell(), noCell);
    state.zoom = 2.0f;
    onMotion(c.x, c.y);
    onMotion(d.x, d.y);
    std::set<CellSpot> expected = pathCells({{100, 100}, {104, 100}});
    for (const CellSpot& cell : pathCells({{120, 130}, {123, 130}}))
        expected.insert(cell);
    EXPECT_EQ(changedCells(Cells(256 * 256, 0), readWorld()), expected);
}

// Strokes that leave the world write its cells up to the edge and go on
// when the pointer comes back.
TEST_F(MouseTools, StrokesRunOnBesideTheWorld) {
    resetProgram(100, 60);
    onDisplay();  // zoom 2: the world covers pixels 156..355 and 196..315
    const Pointer inside = pointerOverCell({95, 30});
    const Pointer back = pointerOverCell({97, 21});
    const Pointer outside = {inside.x + 14, inside.y};  // cell (102, 30)
    state.toolMode = drawTool;
    startTool(inside.x, inside.y);
    onMotion(outside.x, outside.y);
    EXPECT_EQ(lastCell(), (Cell{102, 30}));
    onMotion(back.x, back.y);
    std::set<CellSpot> expected;
    for (const CellSpot& cell : pathCells({{95, 30}, {102, 30}, {97, 21}}))
        if (cell.first < 100)
            expected.insert(cell);
    EXPECT_EQ(changedCells(Cells(100 * 60, 0), readWorld()), expected);
}

const View toggleViews[] = {
    {"default", 2.0f, 0.0f, 0.0f, 0.0f},
    {"zoomed and turned", 5.0f, 30.0f, 0.0f, 0.0f},
    {"turned back and panned", 3.0f, -120.0f, 40.0f, -25.0f},
    {"upside down", 4.0f, 180.0f, -10.0f, 30.0f},
    {"below zoom 0", -3.0f, 0.0f, 0.0f, 0.0f},
    {"below zoom 0 and turned", -2.5f, 60.0f, 15.0f, 5.0f},
};

TEST_F(MouseTools, ToggleFlipsTheCellUnderThePointerInAnyView) {
    // Near the middle, so that every view below shows them.
    const Cell cells[] = {{128, 128}, {110, 140}, {150, 115}};
    for (const View& view : toggleViews) {
        for (const Cell& cell : cells) {
            SCOPED_TRACE(::testing::Message() << view.name << " " << cell);
            resetProgram();
            useView(view);
            const Pointer pointer = pointerOverCell(cell);
            state.toolMode = toggleTool;
            applyTool(pointer.x, pointer.y);
            EXPECT_EQ(liveCells(readWorld(), state.worldWidth), std::vector<Cell>{cell});
            EXPECT_TRUE(state.snapshotStale);
            EXPECT_EQ(lastCell(), cell);
            applyTool(pointer.x, pointer.y);
            EXPECT_TRUE(liveCells(readWorld(), state.worldWidth).empty());
        }
    }
}

TEST_F(MouseTools, ToggleBesideTheWorldChangesNothing) {
    // A 100 x 60 world in the middle of the 512 x 512 window at zoom 2.
    resetProgram(100, 60, 512, 512);
    onDisplay();
    setCell(0, 0, true);
    setCell(99, 59, true);
    // The whole back buffer, so that nothing written beside the world escapes.
    const Cells before = readBackBuffer();
    // Among them the pixels just left of and below the world, whose
    // positions lie between -1 and 0.
    const Pointer outside[] = {{10, 10},  {500, 500}, {505, 256}, {256, 8},
                               {150, 255}, {362, 256}, {155, 300}, {200, 316}};
    state.toolMode = toggleTool;
    for (const Pointer& pointer : outside) {
        SCOPED_TRACE(::testing::Message() << pointer.x << ", " << pointer.y);
        applyTool(pointer.x, pointer.y);
        EXPECT_EQ(readBackBuffer(), before);
        EXPECT_FALSE(state.snapshotStale);
    }
}

// The tilted plane in a 64 x 64 world, near enough for cells of several
// pixels.
void useTiltedView() {
    resetProgram(64, 64);
    state.perspective = true;
    state.tilt = -40.0f;
    state.rotation = 30.0f;
    state.cameraZ = -70.0f;
    onDisplay();
}

TEST_F(MouseTools, PerspectiveToolsActOnTheCellOfTheTiltedPlaneUnderThePointer) {
    useTiltedView();
    const Cell cell = {30, 40};
    const Cell further = {37, 34};
    const Pointer pointer = pointerOverCell(cell);
    const Pointer furtherPointer = pointerOverCell(further);

    state.toolMode = toggleTool;
    applyTool(pointer.x, pointer.y);
    EXPECT_EQ(liveCells(readWorld(), 64), std::vector<Cell>{cell});

    writeWorld(Cells(64 * 64, 0));
    state.toolMode = drawTool;
    startTool(pointer.x, pointer.y);
    onMotion(furtherPointer.x, furtherPointer.y);
    EXPECT_EQ(changedCells(Cells(64 * 64, 0), readWorld()),
              pathCells({{cell.x, cell.y}, {further.x, further.y}}));
    EXPECT_EQ(lastCell(), further);
}

TEST_F(MouseTools, PerspectiveToolsAboveTheHorizonWriteNothing) {
    useTiltedView();
    state.tilt = -75.0f;  // the horizon runs across the window
    onDisplay();
    const Cells before = readBackBuffer();
    state.toolMode = toggleTool;
    applyTool(256, 10);
    state.toolMode = drawTool;
    startTool(256, 10);
    onMotion(300, 5);
    EXPECT_EQ(readBackBuffer(), before);
    EXPECT_EQ(lastCell(), noCell);
}

TEST_F(MouseTools, MoveAndSelectWriteNoCells) {
    onDisplay();
    const Pointer pointer = pointerOverCell({50, 50});
    setCell(50, 50, true);
    const Cells before = readWorld();
    for (ToolMode tool : {moveTool, ToolMode::select}) {
        SCOPED_TRACE(int(tool));
        state.toolMode = tool;
        state.lastCellX = 10;
        state.lastCellY = 10;
        applyTool(pointer.x, pointer.y);
        EXPECT_EQ(readWorld(), before);
        EXPECT_FALSE(state.snapshotStale);
    }
}

TEST_F(MouseTools, ToggleMotionWritesNothing) {
    onDisplay();
    state.toolMode = toggleTool;
    state.lastCellX = 10;
    state.lastCellY = 10;
    const Pointer pointer = pointerOverCell({80, 80});
    onMotion(pointer.x, pointer.y);
    EXPECT_TRUE(liveCells(readWorld(), state.worldWidth).empty());
    EXPECT_FALSE(state.snapshotStale);
    EXPECT_EQ(lastCell(), (Cell{10, 10}));
    EXPECT_EQ(state.lastMouseX, pointer.x);
    EXPECT_EQ(state.lastMouseY, pointer.y);
}

TEST_F(MouseTools, EditsAskForTheFrameThatShowsThem) {
    onDisplay();
    const Pointer pointer = pointerOverCell({64, 64});
    pumpEvents(20);  // whatever was queued before
    state.toolMode = toggleTool;
    applyTool(pointer.x, pointer.y);
    ASSERT_TRUE(state.snapshotStale);
    pumpEvents(50);
    EXPECT_FALSE(state.snapshotStale);
    const Picture picture = readPicture();
    EXPECT_TRUE(picture.isGreen(pointer.x, state.windowHeight - 1 - pointer.y));
}

}  // namespace
