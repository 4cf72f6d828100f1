// windowToCell and panView against what the view actually draws.
#include "app/shell.h"
#include "engine/world.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"
#include "view/view.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

struct ViewCase {
    const char* name;
    float zoom;
    float rotation;
    float panX;  // cells, through panView
    float panY;
    int allowedMismatches;  // pixels whose centre lies on a slanted cell edge
};

void PrintTo(const ViewCase& c, std::ostream* out) {
    *out << c.name;
}

class Picking : public GlTest, public ::testing::WithParamInterface<ViewCase> {};

// The cell under every pixel of the picture is the one windowToCell names.
TEST_P(Picking, CellUnderAPixelIsTheCellDrawnThere) {
    const ViewCase& c = GetParam();
    resetProgram(64, 48);
    const Cells world = randomCells(64, 48, 2, 11);
    writeWorld(world);
    refreshSnapshot();
    state.zoom = c.zoom;
    state.rotation = c.rotation;
    onDisplay();  // sets the pivot windowToCell uses
    panView(c.panX, c.panY);
    onDisplay();
    const Picture picture = readPicture();
    int checked = 0;
    int mismatches = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // Pointer rows count from the top.
            const Cell cell = windowToCell(x, state.windowHeight - 1 - y);
            if (picture.isGrey(x, y))
                continue;
            // Beside the world nothing is drawn, and nothing picked.
            const bool alive = insideWorld(cell) && world[cell.y * 64 + cell.x] != 0;
            checked += insideWorld(cell);
            mismatches += picture.isGreen(x, y) != alive;
        }
    EXPECT_GT(checked, 64 * 48 * c.zoom * c.zoom / 2);
    EXPECT_LE(mismatches, c.allowedMismatches) << "of " << checked << " pixels";
}

// Where a cell edge runs through pixel centres, drawing and picking may
// fairly disagree: the unrotated zooms keep every edge off the centres, and
// the slanted views allow for the few pixels they cross.
INSTANTIATE_TEST_SUITE_P(
    Views, Picking,
    ::testing::Values(ViewCase{"Zoom1", 1.0f, 0.0f, 0.0f, 0.0f, 0},
                      ViewCase{"Zoom2", 2.0f, 0.0f, 0.0f, 0.0f, 0},
                      ViewCase{"Zoom3Panned", 3.0f, 0.0f, 7.0f, -5.0f, 0},
                      ViewCase{"Zoom1Rotated90", 1.0f, 90.0f, 0.0f, 0.0f, 0},
                      ViewCase{"Zoom3Rotated90Panned", 3.0f, 90.0f, -3.0f, 4.0f, 0},
                      ViewCase{"Zoom1_6", 1.6f, 0.0f, 0.0f, 0.0f, 0},
                      ViewCase{"Zoom4Rotated180", 4.0f, 180.0f, 0.0f, 0.0f, 0},
                      ViewCase{"BelowZoom0", -2.0f, 0.0f, 0.0f, 0.0f, 0},
                      ViewCase{"BelowZoom0Panned", -3.0f, 0.0f, 6.0f, -4.0f, 0},
                      ViewCase{"BelowZoom0Rotated90", -1.0f, 90.0f, 0.0f, 0.0f, 0},
                      ViewCase{"Zoom5Rotated30", 5.0f, 30.0f, 2.0f, 1.0f, 60},
                      ViewCase{"Zoom3Rotated45Panned", 3.0f, 45.0f, 5.0f, 5.0f, 60}),
    [](const auto& info) { return std::string(info.param.name); });

using PickingEdge = GlTest;

TEST_F(PickingEdge, ZoomOneWithoutRotationSubtractsTheOffset) {
    state.zoom = 1.0f;
    onDisplay();
    // Offsets (128, 128) in the 512 x 512 window; pointer row 0 is the top.
    // The world covers pixels 128 to 383; pointer row 511 is pixel row 0.
    EXPECT_EQ(windowToCell(128, 511 - 128), (Cell{0, 0}));
    EXPECT_EQ(windowToCell(130, 511 - 135), (Cell{2, 7}));
    EXPECT_EQ(windowToCell(383, 511 - 383), (Cell{255, 255}));
    EXPECT_EQ(windowToCell(384, 511 - 384), (Cell{256, 256}));  // just outside
}

// The window centre is the corner shared by four pixels: a quarter turn
// about it brings the cell of the pixel above and right of it, (128, 128),
// to the pixel above and left.
TEST_F(PickingEdge, RotationTurnsAboutTheWindowCentre) {
    state.zoom = 1.0f;
    onDisplay();
    EXPECT_EQ(windowToCell(256, 255), (Cell{128, 128}));
    state.rotation = 90.0f;
    onDisplay();
    EXPECT_EQ(windowToCell(255, 255), (Cell{128, 128}));
    EXPECT_EQ(windowToCell(256, 255), (Cell{128, 127}));
}

struct UndefinedCase {
    const char* name;
    float zoom;
    float offsetX;
    float rotation;
};

// Zoom 0 and positions that aren't finite or beyond int give no cell.
TEST_F(PickingEdge, UndefinedPositionsGiveNoCell) {
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const UndefinedCase cases[] = {
        {"zero zoom", 0.0f, 0.0f, 0.0f},         {"negative zero zoom", -0.0f, 0.0f, 0.0f},
        {"NaN zoom", nan, 0.0f, 0.0f},           {"infinite offset", 2.0f, infinity, 0.0f},
        {"NaN offset", 2.0f, nan, 0.0f},         {"offset beyond int", 1e-30f, 0.0f, 0.0f},
        {"infinite rotation", 2.0f, 0.0f, infinity},
    };
    for (const UndefinedCase& c : cases) {
        resetProgram();
        state.zoom = c.zoom;
        state.offsetX = c.offsetX;
        state.rotation = c.rotation;
        EXPECT_EQ(windowToCell(100, 100), noCell) << c.name;
    }
}

// The tilted plane in a 64 x 64 world, with cells of several pixels.
struct CameraCase {
    const char* name;
    float tilt;
    float rotation;
    float cameraX;
    float cameraY;
    float cameraZ;
};

void PrintTo(const CameraCase& c, std::ostream* out) {
    *out << c.name;
}

class TiltedPicking : public GlTest, public ::testing::WithParamInterface<CameraCase> {};

void useCamera(const CameraCase& c) {
    resetProgram(64, 64);
    state.perspective = true;
    state.tilt = c.tilt;
    state.rotation = c.rotation;
    state.cameraX = c.cameraX;
    state.cameraY = c.cameraY;
    state.cameraZ = c.cameraZ;
}

// Every pixel inside the picture of a lone cell (its four neighbours green
// as well) picks that cell.
TEST_P(TiltedPicking, PixelsOverADrawnCellPickThatCell) {
    const Cell cells[] = {{32, 32}, {25, 38}, {39, 27}, {28, 30}};
    for (const Cell& cell : cells) {
        SCOPED_TRACE(::testing::Message() << cell);
        useCamera(GetParam());
        setCell(cell.x, cell.y, true);
        refreshSnapshot();
        onDisplay();
        const Picture picture = readPicture();
        int inside = 0;
        for (int y = 1; y < picture.height - 1; ++y)
            for (int x = 1; x < picture.width - 1; ++x) {
                if (!picture.isGreen(x, y) || !picture.isGreen(x - 1, y) ||
                    !picture.isGreen(x + 1, y) || !picture.isGreen(x, y - 1) ||
                    !picture.isGreen(x, y + 1))
                    continue;
                ++inside;
                ASSERT_EQ(windowToCell(x, state.windowHeight - 1 - y), cell) << x << ", " << y;
            }
        EXPECT_GT(inside, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, TiltedPicking,
    ::testing::Values(CameraCase{"Tilted60", -60.0f, 0.0f, 0.0f, 0.0f, -60.0f},
                      CameraCase{"Tilted30Turned", -30.0f, 35.0f, 0.0f, 0.0f, -70.0f},
                      CameraCase{"Tilted70TurnedShifted", -70.0f, -120.0f, 6.0f, -4.0f, -55.0f},
                      CameraCase{"FaceOn", 0.0f, 10.0f, -3.0f, 2.0f, -80.0f},
                      CameraCase{"FromBelow", 50.0f, 0.0f, 0.0f, 0.0f, -60.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickingEdge, AboveTheHorizonIsNoCell) {
    // Tilted back by 75 degrees the horizon lies 15 degrees above the
    // middle of the view, which reaches 30 degrees up: rows above about
    // 119 pixels over the centre look past the plane.
    useCamera({"", -75.0f, 20.0f, 0.0f, 0.0f, -60.0f});
    onDisplay();
    for (int my : {0, 60, 120}) {
        SCOPED_TRACE(my);
        EXPECT_EQ(windowToCell(256, my), noCell);
        EXPECT_EQ(windowToCell(30, my), noCell);
    }
    EXPECT_NE(windowToCell(256, 256), noCell);
}

TEST_F(PickingEdge, PerspectiveBeforeItsFirstFrameIsNoCell) {
    state.perspective = true;
    EXPECT_EQ(windowToCell(256, 256), noCell);
}

TEST_F(PickingEdge, RotatePointTurnsCounterClockwise) {
    const Point quarter = rotatePoint(90.0f, 1.0f, 0.0f);
    EXPECT_NEAR(quarter.x, 0.0f, 1e-6f);
    EXPECT_NEAR(quarter.y, 1.0f, 1e-6f);
    const Point back = rotatePoint(-45.0f, 1.0f, 1.0f);
    EXPECT_NEAR(back.x, std::sqrt(2.0f), 1e-6f);
    EXPECT_NEAR(back.y, 0.0f, 1e-6f);
}

struct PanCase {
    const char* name;
    float rotation;
    float dx;
    float dy;
    int shiftX;  // expected picture shift in pixels at zoom 2
    int shiftY;
    int allowedMismatches;
};

void PrintTo(const PanCase& c, std::ostream* out) {
    *out << c.name;
}

class Panning : public GlTest, public ::testing::WithParamInterface<PanCase> {};

// The picture moves by zoom * (dx, dy) pixels in screen directions.
TEST_P(Panning, MovesThePictureInScreenDirections) {
    const PanCase& c = GetParam();
    resetProgram(64, 64);
    writeWorld(randomCells(64, 64, 3, 5));
    refreshSnapshot();
    state.rotation = c.rotation;
    onDisplay();
    const Picture before = readPicture();
    panView(c.dx, c.dy);
    onDisplay();
    const Picture after = readPicture();
    int mismatches = 0;
    for (int y = 10; y < before.height - 10; ++y)
        for (int x = 10; x < before.width - 10; ++x)
            mismatches += before.isGreen(x, y) != after.isGreen(x + c.shiftX, y + c.shiftY);
    EXPECT_LE(mismatches, c.allowedMismatches);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, Panning,
    ::testing::Values(PanCase{"Right", 0.0f, 1.0f, 0.0f, 2, 0, 0},
                      PanCase{"Up", 0.0f, 0.0f, 1.0f, 0, 2, 0},
                      PanCase{"LeftRotated90", 90.0f, -1.0f, 0.0f, -2, 0, 0},
                      PanCase{"DownRotated180", 180.0f, 0.0f, -1.0f, 0, -2, 0},
                      PanCase{"RightRotated45", 45.0f, 1.0f, 0.0f, 2, 0, 40},
                      PanCase{"DiagonalRotated135", 135.0f, 1.5f, 1.5f, 3, 3, 40}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
