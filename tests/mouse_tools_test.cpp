// The drawing tools on the real window: where they write, what they join,
// and when they write nothing. The press is stood in for by choosing the
// last cell by hand (a real press asks GLUT for the modifiers, which only
// an input callback can; the end-to-end tests press for real).
#include "app/shell.h"
#include "engine/world.h"
#include "input/mouse.h"
#include "tests/support/glfixture.h"
#include "view/view.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int drawTool = 1;
constexpr int eraseTool = 2;
constexpr int toggleTool = 3;

struct Pointer {
    int x;  // window pixels, y down, as GLUT hands them to the callbacks
    int y;
};

// The pointer over the middle of where the view draws `cell`, found in the
// picture of a world holding only that cell; the world is put back after.
Pointer pointerOverCell(Cell cell) {
    const Cells kept = readWorld();
    clearWorld();
    setCell(cell.x, cell.y, true);
    refreshSnapshot();
    drawView();
    int count = 0;
    const Point centre = greenCentre(readPicture(), &count);
    writeWorld(kept);
    refreshSnapshot();
    EXPECT_GT(count, 0) << "cell " << cell << " is not in the picture";
    if (count == 0)
        return {-1, -1};
    const int glY = int(std::lround(centre.y));
    return {int(std::lround(centre.x)), state.windowHeight - 1 - glY};
}

void chooseLastCell(Cell cell) {
    state.lastCellX = cell.x;
    state.lastCellY = cell.y;
}

// Applies `tool` under `pointer` as a drag whose last cell was `last`.
void applyToolFrom(int tool, Cell last, Pointer pointer) {
    state.toolMode = tool;
    chooseLastCell(last);
    applyTool(pointer.x, pointer.y);
}

Cell lastCell() {
    return {state.lastCellX, state.lastCellY};
}

bool touches(Cell a, Cell b) {
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

// Every live cell can be reached from every other through touching cells.
bool connected(const std::vector<Cell>& cells) {
    if (cells.empty())
        return false;
    std::vector<bool> reached(cells.size(), false);
    std::vector<size_t> open = {0};
    reached[0] = true;
    while (!open.empty()) {
        const size_t i = open.back();
        open.pop_back();
        for (size_t j = 0; j < cells.size(); ++j)
            if (!reached[j] && touches(cells[i], cells[j])) {
                reached[j] = true;
                open.push_back(j);
            }
    }
    for (bool r : reached)
        if (!r)
            return false;
    return true;
}

bool nextTo(const std::vector<Cell>& cells, Cell cell) {
    for (const Cell& c : cells)
        if (touches(c, cell))
            return true;
    return false;
}

// A view of the world: zoom, rotation and a pan in window pixels.
struct View {
    const char* name;
    float zoom;
    float rotation;
    float panX;
    float panY;
};

const View views[] = {
    {"default", 2.0f, 0.0f, 0.0f, 0.0f},
    {"zoomed and turned", 5.0f, 30.0f, 0.0f, 0.0f},
    {"turned back and panned", 3.0f, -120.0f, 40.0f, -25.0f},
    {"upside down", 4.0f, 180.0f, -10.0f, 30.0f},
};

// Sets the view and draws one orthographic frame, which fixes the pivot.
void useView(const View& view) {
    state.zoom = view.zoom;
    state.rotation = view.rotation;
    state.offsetX += view.panX;
    state.offsetY += view.panY;
    onDisplay();
}

using MouseTools = GlTest;

TEST_F(MouseTools, DrawAndEraseWriteNothingWhileInTheLastCell) {
    for (int tool : {drawTool, eraseTool}) {
        SCOPED_TRACE(tool);
        resetProgram();
        onDisplay();
        const Cell cell = {40, 70};
        setCell(cell.x, cell.y, true);  // Erase would clear it, Draw keeps it
        setCell(41, 70, true);
        const Cells before = readWorld();
        const Pointer pointer = pointerOverCell(cell);
        applyToolFrom(tool, cell, pointer);
        EXPECT_EQ(readWorld(), before);
        EXPECT_FALSE(state.snapshotStale);
        EXPECT_EQ(lastCell(), cell);
    }
}

TEST_F(MouseTools, DrawJoinsTheLastCellToTheCellUnderThePointer) {
    onDisplay();
    const Cell from = {10, 20};
    const Cell to = {30, 25};
    const Pointer pointer = pointerOverCell(to);
    applyToolFrom(drawTool, from, pointer);
    const std::vector<Cell> live = liveCells(readWorld(), state.worldWidth);
    EXPECT_TRUE(connected(live));
    EXPECT_GE(live.size(), 20u);
    EXPECT_TRUE(nextTo(live, from));
    EXPECT_TRUE(nextTo(live, to));
    for (const Cell& cell : live) {
        EXPECT_GE(cell.x, from.x - 1) << cell;
        EXPECT_LE(cell.x, to.x + 1) << cell;
        EXPECT_GE(cell.y, from.y - 1) << cell;
        EXPECT_LE(cell.y, to.y + 1) << cell;
    }
    EXPECT_TRUE(state.snapshotStale);
    EXPECT_EQ(lastCell(), to);
}

TEST_F(MouseTools, EraseClearsTheCellsDrawWouldLight) {
    onDisplay();
    const Cell from = {12, 40};
    const Cell to = {44, 31};
    const Pointer pointer = pointerOverCell(to);
    applyToolFrom(drawTool, from, pointer);
    const Cells stroke = readWorld();

    Cells full(stroke.size(), 1);
    writeWorld(full);
    applyToolFrom(eraseTool, from, pointer);
    const Cells erased = readWorld();
    for (size_t i = 0; i < full.size(); ++i)
        ASSERT_EQ(erased[i], !stroke[i]) << "cell " << i % 256 << ", " << i / 256;
}

TEST_F(MouseTools, DragsJoinEverySuccessiveCellEvenWithLargeJumps) {
    onDisplay();
    const Cell path[] = {{20, 20}, {21, 20}, {60, 22}, {61, 90}, {10, 130}, {200, 5}};
    state.toolMode = drawTool;
    chooseLastCell(path[0]);
    for (const Cell& cell : path) {
        const Pointer pointer = pointerOverCell(cell);
        onMotion(pointer.x, pointer.y);
        EXPECT_EQ(lastCell(), cell);
        EXPECT_EQ(state.lastMouseX, pointer.x);
        EXPECT_EQ(state.lastMouseY, pointer.y);
    }
    const std::vector<Cell> live = liveCells(readWorld(), state.worldWidth);
    EXPECT_TRUE(connected(live));
    for (const Cell& cell : path)
        EXPECT_TRUE(nextTo(live, cell)) << cell;
}

TEST_F(MouseTools, ToggleFlipsTheCellUnderThePointerInAnyView) {
    // Near the middle, so that every view below shows them.
    const Cell cells[] = {{128, 128}, {110, 140}, {150, 115}};
    for (const View& view : views) {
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

TEST_F(MouseTools, ToggleOutsideTheWorldChangesNothing) {
    // A 100 x 60 world in the middle of the 512 x 512 window at zoom 2.
    resetProgram(100, 60, 512, 512);
    onDisplay();
    setCell(0, 0, true);
    setCell(99, 59, true);
    // The whole back buffer, so that nothing written beside the world escapes.
    const Cells before = readBackBuffer();
    const Pointer outside[] = {{10, 10}, {500, 500}, {505, 256}, {256, 8}, {150, 255}, {362, 256}};
    state.toolMode = toggleTool;
    for (const Pointer& pointer : outside) {
        SCOPED_TRACE(::testing::Message() << pointer.x << ", " << pointer.y);
        applyTool(pointer.x, pointer.y);
        EXPECT_EQ(readBackBuffer(), before);
    }
}

TEST_F(MouseTools, PerspectiveToolsActWhereTheOrthographicMappingPutsThePointer) {
    const View view = {"zoomed, turned and panned", 4.0f, 30.0f, 30.0f, -20.0f};
    useView(view);
    const Cell cell = {90, 150};
    const Cell further = {120, 140};
    const Pointer pointer = pointerOverCell(cell);
    const Pointer furtherPointer = pointerOverCell(further);
    state.perspective = true;
    state.tilt = -40.0f;
    onDisplay();  // a perspective frame leaves the pivot alone

    state.toolMode = toggleTool;
    applyTool(pointer.x, pointer.y);
    EXPECT_EQ(liveCells(readWorld(), state.worldWidth), std::vector<Cell>{cell});

    state.toolMode = drawTool;
    onMotion(furtherPointer.x, furtherPointer.y);
    const std::vector<Cell> live = liveCells(readWorld(), state.worldWidth);
    EXPECT_TRUE(connected(live));
    EXPECT_TRUE(nextTo(live, further));
    EXPECT_EQ(lastCell(), further);
}

TEST_F(MouseTools, MoveModeAndUnknownToolsWriteNoCells) {
    onDisplay();
    setCell(50, 50, true);
    const Cells before = readWorld();
    const Pointer pointer = pointerOverCell({50, 50});
    for (int tool : {0, 4, -1}) {
        SCOPED_TRACE(tool);
        applyToolFrom(tool, {10, 10}, pointer);
        EXPECT_EQ(readWorld(), before);
    }
}

TEST_F(MouseTools, ToggleMotionWritesNothing) {
    onDisplay();
    state.toolMode = toggleTool;
    chooseLastCell({10, 10});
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
