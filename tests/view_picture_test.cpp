// The picture in the front buffer: cells, grid, border, overlay, perspective.
#include "ground/clock.h"
#include "app/shell.h"
#include "engine/world.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"
#include "view/view.h"

#include <GL/glut.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Picture_ = GlTest;

int countPixels(const Picture& picture, bool (Picture::*test)(int, int) const) {
    int count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            count += (picture.*test)(x, y);
    return count;
}

// Grey pixels away from the window's outermost rows and columns.
int innerGreyPixels(const Picture& picture) {
    int count = 0;
    for (int y = 2; y < picture.height - 2; ++y)
        for (int x = 2; x < picture.width - 2; ++x)
            count += picture.isGrey(x, y);
    return count;
}

// The start-up sequence on the reset window: seed, one step, one frame.
void showDefaultStart() {
    plantSeed(seedPattern, seedPatternLength, state.worldWidth / 2, state.worldHeight / 2);
    stepGeneration();
    onDisplay();
}

// The world fills the window, so its border lies just outside it.
TEST_F(Picture_, DefaultStartShowsTheSeedAsGreenBlocksOnBlack) {
    showDefaultStart();
    const Picture picture = readPicture();
    // Cell (x, y) of the 256 x 256 world is pixels 2x..2x+1, 2y..2y+1.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Cell cell{x / 2 - 128, y / 2 - 128};
            bool seed = false;
            for (const Cell& s : seedPattern)
                seed = seed || cell == s;
            if (seed)
                ASSERT_TRUE(picture.isGreen(x, y)) << x << ", " << y;
            else
                ASSERT_TRUE(picture.isBlack(x, y)) << x << ", " << y;
        }
}

struct GridCase {
    const char* name;
    float zoom;
    bool perspective;
    bool showGrid;
    bool gridExpected;
};

void PrintTo(const GridCase& c, std::ostream* out) {
    *out << c.name;
}

class Grid : public GlTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(Grid, AppearsOnlyWhenZoomedInOrthographically) {
    const GridCase& c = GetParam();
    resetProgram(64, 64);
    state.zoom = c.zoom;
    state.perspective = c.perspective;
    state.showGrid = c.showGrid;
    onDisplay();
    // 64 cells at zoom 8 fill the window: a grid line every 8 pixels.
    const int grey = innerGreyPixels(readPicture());
    if (c.gridExpected)
        EXPECT_GT(grey, 50000);
    else
        EXPECT_LT(grey, 3000);
}

INSTANTIATE_TEST_SUITE_P(
    Zooms, Grid,
    ::testing::Values(GridCase{"Zoom8", 8.0f, false, true, true},
                      GridCase{"Zoom9", 9.0f, false, true, true},
                      GridCase{"Zoom7_5", 7.5f, false, true, false},
                      GridCase{"Zoom8GridOff", 8.0f, false, false, false},
                      GridCase{"Zoom8Perspective", 8.0f, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct BorderCase {
    const char* name;
    int worldWidth;
    int worldHeight;
    int windowWidth;
    int windowHeight;
    float zoom;
    bool turned;  // a quarter turn counter-clockwise
};

void PrintTo(const BorderCase& c, std::ostream* out) {
    *out << c.name;
}

class Border : public GlTest, public ::testing::WithParamInterface<BorderCase> {};

// Pixel positions (x, y) in the window.
using Pixels = std::set<std::pair<int, int>>;

// A full world is green to its edges and the border is exactly the ring of
// pixels around it: it used to light the world's top row and right column.
TEST_P(Border, LiesJustOutsideTheWorld) {
    const BorderCase& c = GetParam();
    resetProgram(c.worldWidth, c.worldHeight, c.windowWidth, c.windowHeight);
    writeWorld(Cells(size_t(c.worldWidth) * c.worldHeight, 1));
    refreshSnapshot();
    state.zoom = c.zoom;
    state.rotation = c.turned ? 90.0f : 0.0f;
    onDisplay();
    // The world's corners in the window: M + zoom * R * (p + offset - M).
    const float mx = float(c.windowWidth / 2);
    const float my = float(c.windowHeight / 2);
    auto corner = [&](float px, float py) {
        const float qx = px + state.offsetX - mx;
        const float qy = py + state.offsetY - my;
        return c.turned ? Point{mx - c.zoom * qy, my + c.zoom * qx}
                        : Point{mx + c.zoom * qx, my + c.zoom * qy};
    };
    const Point a = corner(0.0f, 0.0f);
    const Point b = corner(float(c.worldWidth), float(c.worldHeight));
    const int left = int(std::lround(std::min(a.x, b.x)));
    const int right = int(std::lround(std::max(a.x, b.x)));  // one past the world
    const int bottom = int(std::lround(std::min(a.y, b.y)));
    const int top = int(std::lround(std::max(a.y, b.y)));
    Pixels world, ring;
    for (int y = std::max(bottom - 1, 0); y <= std::min(top, c.windowHeight - 1); ++y)
        for (int x = std::max(left - 1, 0); x <= std::min(right, c.windowWidth - 1); ++x)
            (x >= left && x < right && y >= bottom && y < top ? world : ring).insert({x, y});

    const Picture picture = readPicture();
    Pixels green, grey, other;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if (picture.isGreen(x, y))
                green.insert({x, y});
            else if (picture.isGrey(x, y))
                grey.insert({x, y});
            else if (!picture.isBlack(x, y))
                other.insert({x, y});
        }
    EXPECT_EQ(green, world);
    EXPECT_EQ(grey, ring);
    EXPECT_TRUE(other.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Views, Border,
    ::testing::Values(BorderCase{"WorldFillsTheWindow", 40, 30, 40, 30, 1.0f, false},
                      BorderCase{"Zoom1", 100, 60, 512, 512, 1.0f, false},
                      BorderCase{"Zoom2", 100, 60, 512, 512, 2.0f, false},
                      BorderCase{"Zoom3Turned", 60, 40, 512, 512, 3.0f, true},
                      BorderCase{"BelowZoom0", 100, 60, 512, 512, -2.0f, false},
                      BorderCase{"HalfZoom", 100, 60, 512, 512, 0.5f, false},
                      BorderCase{"QuarterZoomTurned", 200, 120, 512, 512, 0.25f, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct BlobbyEdgeCase {
    const char* name;
    bool wrapEdges;
    bool column;  // a live column at x = 0, else a live row at y = 0
    bool bleeds;  // green shows at the opposite edge
};

void PrintTo(const BlobbyEdgeCase& c, std::ostream* out) {
    *out << c.name;
}

class BlobbyEdges : public GlTest, public ::testing::WithParamInterface<BlobbyEdgeCase> {};

// Blobby cells blend with their neighbours, across the world's edges only
// where the world wraps around. In "Die" they used to bleed across as well.
TEST_P(BlobbyEdges, BleedAcrossOnlyOnATorus) {
    const BlobbyEdgeCase& c = GetParam();
    resetProgram(64, 64);
    state.zoom = 4.0f;  // the world covers pixels 128 to 383 both ways
    state.cellFilter = GL_LINEAR;
    state.wrapEdges = c.wrapEdges;
    Cells cells(64 * 64, 0);
    for (int i = 0; i < 64; ++i)
        cells[c.column ? size_t(i) * 64 : size_t(i)] = 1;
    writeWorld(cells);
    refreshSnapshot();
    onDisplay();
    const Picture picture = readPicture();
    int nearEdge = 0;
    int farEdge = 0;
    for (int y = 128; y < 384; ++y)
        for (int x = 128; x < 384; ++x)
            if (picture.isGreen(x, y))
                ++((c.column ? x : y) < 256 ? nearEdge : farEdge);
    EXPECT_GT(nearEdge, 256 * 3);
    if (c.bleeds)
        EXPECT_GT(farEdge, 0);
    else
        EXPECT_EQ(farEdge, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeModes, BlobbyEdges,
    ::testing::Values(BlobbyEdgeCase{"DieColumn", false, true, false},
                      BlobbyEdgeCase{"DieRow", false, false, false},
                      BlobbyEdgeCase{"WrapColumn", true, true, true},
                      BlobbyEdgeCase{"WrapRow", true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Where world point (px, py) lies in the window: M + zoom * R * (p + offset - M).
Point windowPoint(double px, double py) {
    const double mx = state.windowWidth / 2;
    const double my = state.windowHeight / 2;
    const double a = state.rotation * 3.14159265358979 / 180.0;
    const double qx = state.zoom * (px + state.offsetX - mx);
    const double qy = state.zoom * (py + state.offsetY - my);
    return {float(mx + qx * std::cos(a) - qy * std::sin(a)),
            float(my + qx * std::sin(a) + qy * std::cos(a))};
}

Pixels greenPixels(const Picture& picture) {
    Pixels green;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.isGreen(x, y))
                green.insert({x, y});
    return green;
}

// A side x side world with the listed cells alive.
Cells worldOf(const std::vector<Cell>& live, int side) {
    Cells cells(size_t(side) * side, 0);
    for (const Cell& c : live)
        cells[size_t(c.y) * side + size_t(c.x)] = 1;
    return cells;
}

// Lone cells here and there in their squares of 2, 8 or 256 cells, with
// the world's corners, and a cluster.
const std::vector<Cell> loneCells = {
    {0, 0},     {255, 255}, {0, 255},   {255, 0},   {1, 1},     {17, 3},   {40, 41},
    {63, 62},   {100, 7},   {130, 131}, {161, 200}, {7, 250},   {222, 96}, {96, 222},
    {190, 60},  {191, 61},  {192, 60},  {60, 160},  {61, 161},
};

struct LoneCellsCase {
    const char* name;
    float zoom;
    bool wrapEdges;
    float panX = 0.0f, panY = 0.0f;  // whole cells
};

// At a power of two below 1 with the world at whole-number offsets, each
// pixel shows its square of cells, lit when any of them lives: with one
// sample per pixel the cells between the samples were dropped.
TEST_F(Picture_, BelowZoomOneEachPixelIsLitWhenAnyOfItsCellsLives) {
    const LoneCellsCase cases[] = {
        {"zoom 1/2", 0.5f, false},
        {"zoom 1/2 on a torus", 0.5f, true},
        {"zoom 1/8", 0.125f, false},
        {"zoom 1/256, the world in four pixels", 1.0f / 256.0f, false},
        // The picture cut by the window's edges.
        {"zoom 1/2 across the lower-left corner", 0.5f, false, -450.0f, -400.0f},
        {"zoom 1/4 across the right edge", 0.25f, true, 900.0f, 0.0f},
    };
    const Cells cells = worldOf(loneCells, 256);
    for (const LoneCellsCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgram();
        writeWorld(cells);
        refreshSnapshot();
        state.zoom = c.zoom;
        state.wrapEdges = c.wrapEdges;
        state.offsetX += c.panX;
        state.offsetY += c.panY;
        state.showGrid = false;
        onDisplay();
        Pixels expected;
        for (const Cell& cell : loneCells) {
            const Point p = windowPoint(cell.x + 0.5, cell.y + 0.5);
            const int x = int(std::floor(p.x));
            const int y = int(std::floor(p.y));
            if (x >= 0 && x < state.windowWidth && y >= 0 && y < state.windowHeight)
                expected.insert({x, y});
        }
        EXPECT_EQ(greenPixels(readPicture()), expected);
    }
}

// Off the powers of two, turned, or panned by part of a cell, every live
// cell still lights a pixel it covers, and no other pixel is lit.
TEST_F(Picture_, BelowZoomOneEveryLiveCellLightsAPixelItCovers) {
    struct Case {
        const char* name;
        float zoom, rotation, panX;
    } cases[] = {
        {"zoom 0.3", 0.3f, 0.0f, 0.0f},
        {"zoom 1/2 turned 45 degrees", 0.5f, 45.0f, 0.0f},
        {"zoom 0.37 turned 30 degrees", 0.37f, 30.0f, 0.0f},
        {"zoom 1/4 panned by a third of a cell", 0.25f, 0.0f, 1.0f / 3.0f},
        {"zoom -1/2", -0.5f, 0.0f, 0.0f},
    };
    // Lone cells far enough apart that the pixels they cover don't meet.
    std::vector<Cell> spread;
    for (int y = 5; y < 256; y += 21)
        for (int x = 3 + y % 7; x < 256; x += 19)
            spread.push_back({x, y});
    const Cells cells = worldOf(spread, 256);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgram();
        writeWorld(cells);
        refreshSnapshot();
        state.zoom = c.zoom;
        state.rotation = c.rotation;
        state.offsetX += c.panX;
        onDisplay();
        Pixels green = greenPixels(readPicture());
        for (const Cell& cell : spread) {
            // The pixels that the cell's square reaches into.
            double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
            for (const Point corner : {windowPoint(cell.x, cell.y), windowPoint(cell.x + 1, cell.y),
                                       windowPoint(cell.x, cell.y + 1),
                                       windowPoint(cell.x + 1, cell.y + 1)}) {
                left = std::min(left, double(corner.x));
                right = std::max(right, double(corner.x));
                bottom = std::min(bottom, double(corner.y));
                top = std::max(top, double(corner.y));
            }
            int lit = 0;
            for (int y = int(std::floor(bottom)); y <= int(std::floor(top)); ++y)
                for (int x = int(std::floor(left)); x <= int(std::floor(right)); ++x)
                    lit += int(green.erase({x, y}));
            EXPECT_GT(lit, 0) << "cell " << cell;
        }
        EXPECT_TRUE(green.empty()) << green.size() << " pixels lit away from every cell";
    }
}

struct FitCase {
    const char* name;
    int worldSide;  // square, in a window of its size or 512 x 512, the larger
    std::vector<Cell> cells;
    float zoom;
    Pixels expected;  // the green pixels after F
};

// The pixels of `cells`, each a zoom x zoom block, the box's lower-left
// cell at pixel (left, bottom).
Pixels blocks(const std::vector<Cell>& cells, Cell boxCorner, int zoom, int left, int bottom) {
    Pixels pixels;
    for (const Cell& c : cells)
        for (int y = 0; y < zoom; ++y)
            for (int x = 0; x < zoom; ++x)
                pixels.insert({left + (c.x - boxCorner.x) * zoom + x,
                               bottom + (c.y - boxCorner.y) * zoom + y});
    return pixels;
}

// F from a view zoomed in, turned, panned and in perspective: the flat view
// at the largest zoom that shows every live cell, centred on them.
TEST_F(Picture_, UpperCaseFFitsTheViewToTheLiveCells) {
    const std::vector<Cell> boat = {{50, 52}, {51, 52}, {50, 51}, {52, 51}, {51, 50}};
    const std::vector<Cell> corners = {{0, 0}, {511, 511}, {3, 300}};
    const FitCase cases[] = {
        // 496 pixels within the margins: 165 per cell, from pixel 9.
        {"a boat", 256, boat, 165.0f, blocks(boat, {50, 50}, 165, 9, 9)},
        // Cells from 0 to 255 across 496 pixels: zoom 1, the two rows
        // around the window's middle row.
        {"the world's width", 256, {{0, 100}, {255, 101}}, 1.0f, {{128, 255}, {383, 256}}},
        // A 512-cell box doesn't fit 496 pixels: 1/2, each pixel over its
        // own 2 x 2 cells, the world from pixel 128.
        {"a box wider than the window", 512, corners, 0.5f, {{128, 128}, {383, 383}, {129, 278}}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int window = std::max(c.worldSide, 512);
        resetProgram(c.worldSide, c.worldSide, window, window);
        writeWorld(worldOf(c.cells, c.worldSide));
        refreshSnapshot();
        state.zoom = 7.0f;
        state.rotation = 45.0f;
        state.offsetX += 33.0f;
        state.perspective = true;
        state.showGrid = false;
        onKey('F', 0, 0);
        EXPECT_FALSE(state.perspective);
        EXPECT_EQ(state.rotation, 0.0f);
        EXPECT_EQ(state.zoom, c.zoom);
        onDisplay();
        EXPECT_EQ(greenPixels(readPicture()), c.expected);
    }
}

// After F at 1/2, wheel notches keep the offsets whole: each pixel still
// shows exactly its own square of cells.
TEST_F(Picture_, WheelNotchesBelowZoomOneAfterFKeepEachPixelOverItsOwnCells) {
    const std::vector<Cell> cells = {{0, 0}, {511, 511}, {3, 300}, {200, 201}, {77, 13}};
    resetProgram(512, 512, 512, 512);
    writeWorld(worldOf(cells, 512));
    refreshSnapshot();
    onKey('F', 0, 0);
    ASSERT_EQ(state.zoom, 0.5f);
    const int wheelDown = 4;
    for (const Pointer& p : {Pointer{100, 300}, Pointer{7, 411}, Pointer{300, 3}}) {
        onMouse(wheelDown, GLUT_DOWN, p.x, p.y);
        onMouse(wheelDown, GLUT_UP, p.x, p.y);
        SCOPED_TRACE(::testing::Message() << "zoom " << state.zoom);
        onDisplay();
        Pixels expected;
        for (const Cell& cell : cells) {
            const Point centre = windowPoint(cell.x + 0.5, cell.y + 0.5);
            expected.insert({int(std::floor(centre.x)), int(std::floor(centre.y))});
        }
        EXPECT_EQ(greenPixels(readPicture()), expected);
        EXPECT_EQ(state.offsetX, std::round(state.offsetX));
        EXPECT_EQ(state.offsetY, std::round(state.offsetY));
    }
}

// The bounding box of the green pixels.
struct Box {
    int left = 1 << 30, bottom = 1 << 30, right = -1, top = -1;
};

Box greenBox(const Picture& picture) {
    Box box;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.isGreen(x, y)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.bottom = std::min(box.bottom, y);
                box.top = std::max(box.top, y);
            }
    return box;
}

TEST_F(Picture_, PerspectiveIsUndistortedInAWideWindow) {
    resetProgram(128, 128, 640, 480);
    writeWorld(Cells(128 * 128, 1));
    refreshSnapshot();
    state.perspective = true;
    state.tilt = 0.0f;  // face on: a square world must look square
    onDisplay();
    const Box box = greenBox(readPicture());
    const int width = box.right - box.left + 1;
    const int height = box.top - box.bottom + 1;
    EXPECT_GT(width, 200);
    EXPECT_NEAR(width, height, 2);
    // Centred in the window.
    EXPECT_NEAR((box.left + box.right) / 2.0, 320, 2);
    EXPECT_NEAR((box.bottom + box.top) / 2.0, 240, 2);
}

TEST_F(Picture_, PerspectiveTiltFlattensTheWorld) {
    resetProgram(128, 128);
    writeWorld(Cells(128 * 128, 1));
    refreshSnapshot();
    state.perspective = true;
    onDisplay();
    const Box box = greenBox(readPicture());
    // Tilted back by 60 degrees the plane is wider than it is high.
    EXPECT_GT(box.right - box.left, 1.5 * (box.top - box.bottom));
}

TEST_F(Picture_, PerspectiveWithAZeroHeightWindowDoesNotFail) {
    state.perspective = true;
    onReshape(512, 0);
    onDisplay();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    onReshape(512, 512);
}

TEST_F(Picture_, BlobbyCellsSmoothTheSquareOnes) {
    resetProgram(64, 64);
    state.zoom = 8.0f;
    state.showGrid = false;
    writeWorld(cellsFromText(64, 64, 30, 30, {"**", "**"}));
    refreshSnapshot();
    onDisplay();
    const Picture square = readPicture();
    state.cellFilter = GL_LINEAR;
    onDisplay();
    const Picture blobby = readPicture();
    // The block covers pixels 240 to 255 in both directions. Blobby cells
    // swell past its sides but not past its corners.
    EXPECT_EQ(countPixels(square, &Picture::isGreen), 16 * 16);
    EXPECT_TRUE(square.isBlack(239, 248));
    EXPECT_TRUE(blobby.isGreen(239, 248));
    EXPECT_TRUE(square.isBlack(239, 239));
    EXPECT_TRUE(blobby.isBlack(239, 239));
}

// The overlay's box: from the window's corner to 4 pixels past the longer
// of its lines, which start at x = 5, and 4 above the second line's glyphs.
void drawOverlayBox(const std::string& first, const std::string& second) {
    const int longest = int(std::max(first.size(), second.size()));
    glColor3f(0.1f, 0.1f, 0.1f);
    glRecti(0, 0, 5 + 9 * longest + 4, 5 + overlayLineHeight + 11 + 4);
}

// The overlay draws `generation` - 1, the generation in the picture.
TEST_F(Picture_, OverlayShowsTheGenerationOfThePicture) {
    stepGeneration();
    stepGeneration();
    state.rateBaseGeneration = state.generation;  // a rate of exactly 0
    state.showInfo = true;
    onDisplay();
    const Picture overlay = readPicture();

    auto drawnWith = [](const char* text) {
        const char* status = "cells: 0  stopped  rule: B3/S23";
        drawView();
        drawOverlayBox(text, status);
        glColor3f(1.0f, 1.0f, 1.0f);
        drawText(5, 5, text);
        drawText(5, 5 + overlayLineHeight, status);
        glFinish();
        return readPicture();
    };
    EXPECT_EQ(overlay.rgba, drawnWith("gen: 1  fps: 0.00  zoom: 2").rgba);
    EXPECT_NE(overlay.rgba, drawnWith("gen: 2  fps: 0.00  zoom: 2").rgba);
}

TEST_F(Picture_, OverlayRateCountsGenerationsSinceTheBase) {
    // 2,000,500 generations in 1,000 s: 2000.50 per second, and still 2000.x
    // however many milliseconds pass before the frame.
    state.showInfo = true;
    state.generation = 2000501;
    state.rateBaseGeneration = 1;
    state.rateBaseTime = elapsedMilliseconds() - 1000000;
    onDisplay();
    const Picture overlay = readPicture();
    drawView();
    drawOverlayBox("gen: 2000500  fps: 2000.50", "");
    glColor3f(1.0f, 1.0f, 1.0f);
    drawText(5, 5, "gen: 2000500  fps: 2000.50");
    glFinish();
    const Picture expected = readPicture();
    const int prefixWidth = 5 + 9 * int(sizeof "gen: 2000500  fps: 2000" - 1);
    int differing = 0;
    // The first line's glyphs reach from 3 below its baseline to 11 above.
    for (int y = 0; y < 5 + overlayLineHeight - 3; ++y)
        for (int x = 0; x < prefixWidth; ++x)
            differing += !std::equal(overlay.at(x, y), overlay.at(x, y) + 3, expected.at(x, y));
    EXPECT_EQ(differing, 0);
}

// Cells under the overlay don't show through its lines: its box covers them,
// as wide as the longer line, whichever that is.
TEST_F(Picture_, OverlayLinesStandOnADarkBox) {
    struct Case {
        const char* name;
        std::int64_t generation;
    } cases[] = {
        {"second line longer", 0},
        {"first line longer", 1234567890123LL},
    };
    Cells full(std::size_t(state.worldWidth) * state.worldHeight, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgram();
        writeWorld(full);
        refreshSnapshot();
        state.generation = state.rateBaseGeneration = c.generation;
        state.showInfo = true;
        onDisplay();
        const Picture overlay = readPicture();
        char first[infoSize], second[statusSize];
        formatInfo(elapsedMilliseconds(), first, sizeof first);
        formatStatus(std::int64_t(full.size()), second, sizeof second);
        drawView();
        drawOverlayBox(first, second);
        glColor3f(1.0f, 1.0f, 1.0f);
        drawText(5, 5, first);
        drawText(5, 5 + overlayLineHeight, second);
        glFinish();
        const Picture expected = readPicture();
        EXPECT_EQ(overlay.rgba, expected.rgba);
        // Around the box the cells show; within it only the box and the text.
        const int right = 5 + 9 * int(std::max(std::strlen(first), std::strlen(second))) + 4;
        const int top = 5 + overlayLineHeight + 11 + 4;
        EXPECT_TRUE(overlay.isGreen(right, 0));
        EXPECT_TRUE(overlay.isGreen(0, top));
        for (int y = 0; y < top; ++y)
            for (int x = 0; x < right; ++x)
                ASSERT_FALSE(overlay.isGreen(x, y)) << x << ", " << y;
    }
}

// The counters are 64-bit: a small world runs thousands of generations a
// second, and weeks of elapsed milliseconds pass 2^31. The rate never goes
// negative.
TEST(OverlayText, CountersPastThirtyTwoBits) {
    struct Case {
        std::int64_t generation, rateBaseGeneration, rateBaseTime, now;
        const char* text;
    } cases[] = {
        {0, 0, 0, 0, "gen: -1  fps: 0.00  zoom: 2"},
        {2147483649LL, 1, 0, 1000, "gen: 2147483648  fps: 2147483648.00  zoom: 2"},
        {(1LL << 40) + 5, 5, 3, (1LL << 32) + 3, "gen: 1099511627780  fps: 256000.00  zoom: 2"},
        {INT64_MAX, 0, 0, 1000,
         "gen: 9223372036854775806  fps: 9223372036854775808.00  zoom: 2"},
        {10, 20, 0, 1000, "gen: 9  fps: 0.00  zoom: 2"},        // base ahead of the counter
        {20, 10, 5000, 1000, "gen: 19  fps: 0.00  zoom: 2"},    // base time in the future
        {20, 10, 1000, 1000, "gen: 19  fps: 0.00  zoom: 2"},    // no time passed
    };
    for (const Case& c : cases) {
        state = ProgramState{};
        state.generation = c.generation;
        state.rateBaseGeneration = c.rateBaseGeneration;
        state.rateBaseTime = c.rateBaseTime;
        char text[infoSize];
        formatInfo(c.now, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
    state = ProgramState{};
}

// The first line names the flat view's zoom and, while the pointer is over
// a cell of the world, that cell as files count it, found where the real
// view draws it.
TEST_F(Picture_, OverlayNamesTheZoomAndTheCellUnderThePointer) {
    struct Case {
        const char* name;
        float zoom, rotation;
        bool perspective;
        Cell cell;  // the pointer over where the view draws it
        const char* text;
    };
    const Case cases[] = {
        {"the default view", 2.0f, 0.0f, false, {128, 127}, "gen: -1  fps: 0.00  zoom: 2  x: 0  y: 0"},
        {"the top-left cell", 2.0f, 0.0f, false, {0, 255},
         "gen: -1  fps: 0.00  zoom: 2  x: -128  y: -128"},
        {"turned", 4.0f, 45.0f, false, {130, 120}, "gen: -1  fps: 0.00  zoom: 4  x: 2  y: 7"},
        // A pixel shows cells 200 and 201 of rows 60 and 61; its centre is
        // the corner they share, which names the cell above and to the right.
        {"zoom 1/2", 0.5f, 0.0f, false, {200, 60}, "gen: -1  fps: 0.00  zoom: 1/2  x: 73  y: 66"},
        {"in perspective, no zoom", 2.0f, 30.0f, true, {100, 140},
         "gen: -1  fps: 0.00  x: -28  y: -13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgram();
        state.zoom = c.zoom;
        state.rotation = c.rotation;
        state.perspective = c.perspective;
        state.viewFrame = drawView();
        const Pointer pointer = pointerOverCell(c.cell);
        state.pointerX = pointer.x;
        state.pointerY = pointer.y;
        state.pointerInside = true;
        char text[infoSize];
        formatInfo(state.rateBaseTime, text, sizeof text);
        EXPECT_STREQ(text, c.text);
        state.pointerInside = false;  // the pointer left the window
        formatInfo(state.rateBaseTime, text, sizeof text);
        EXPECT_EQ(std::string(text), std::string(c.text).substr(0, std::string(c.text).find("  x:")));
    }
}

TEST_F(Picture_, OverlayNamesNoCellBesideTheWorld) {
    state.zoom = 1.0f;  // the 256 x 256 world in the middle of the 512 x 512 window
    state.viewFrame = drawView();
    state.pointerInside = true;
    const Pointer beside[] = {{10, 10}, {127, 300}, {384, 300}, {300, 127}, {300, 384}};
    for (const Pointer& pointer : beside) {
        state.pointerX = pointer.x;
        state.pointerY = pointer.y;
        char text[infoSize];
        formatInfo(state.rateBaseTime, text, sizeof text);
        EXPECT_STREQ(text, "gen: -1  fps: 0.00  zoom: 1") << pointer.x << ", " << pointer.y;
    }
    state.pointerX = 128;  // the world's top-left cell
    state.pointerY = 128;
    char text[infoSize];
    formatInfo(state.rateBaseTime, text, sizeof text);
    EXPECT_STREQ(text, "gen: -1  fps: 0.00  zoom: 1  x: -128  y: -128");
}

TEST_F(Picture_, StepCountsPastThirtyTwoBits) {
    state.generation = INT32_MAX;
    stepGeneration();
    EXPECT_EQ(state.generation, std::int64_t(INT32_MAX) + 1);
}

}  // namespace
