// Move-mode drags on the real window: the gesture bits are set by hand, as a
// press would leave them, and onMotion gets the pointer positions.
#include "app/shell.h"
#include "engine/world.h"
#include "input/mouse.h"
#include "tests/support/glfixture.h"
#include "view/view.h"

#include <GL/glut.h>

namespace {

// Where the view draws the world's only live cell: the middle of its green
// pixels in GL window coordinates (y up).
Point drawnCellCentre() {
    onDisplay();
    int count = 0;
    const Point centre = greenCentre(readPicture(), &count);
    EXPECT_GT(count, 0) << "the cell is not in the picture";
    return centre;
}

// Moves the pointer by (dx, dy) window pixels, y down, from (200, 300).
void drag(int bits, int dx, int dy) {
    state.dragButtons = bits;
    state.lastMouseX = 200;
    state.lastMouseY = 300;
    onMotion(200 + dx, 300 + dy);
}

// A drag and what it adds to the view variables.
struct Gesture {
    const char* name;
    int bits;
    int dx;
    int dy;
    float rotation;
    float tilt;
    float cameraX;
    float cameraY;
    float cameraZ;
    float zoom;
};

void expectChange(const ProgramState& before, const Gesture& g) {
    EXPECT_FLOAT_EQ(state.rotation, before.rotation + g.rotation);
    EXPECT_FLOAT_EQ(state.tilt, before.tilt + g.tilt);
    EXPECT_FLOAT_EQ(state.cameraX, before.cameraX + g.cameraX);
    EXPECT_FLOAT_EQ(state.cameraY, before.cameraY + g.cameraY);
    EXPECT_FLOAT_EQ(state.cameraZ, before.cameraZ + g.cameraZ);
    EXPECT_FLOAT_EQ(state.zoom, before.zoom + g.zoom);
    EXPECT_EQ(state.lastMouseX, 200 + g.dx);
    EXPECT_EQ(state.lastMouseY, 300 + g.dy);
}

using MouseMotion = GlTest;

TEST_F(MouseMotion, PerspectiveDragsTurnTiltAndMoveTheCamera) {
    const Gesture gestures[] = {
        //  name                     bits   dx   dy  rot  tilt camX camY  camZ zoom
        {"rotate and tilt", 3, 30, -15, 10.0f, -5.0f, 0, 0, 0, 0},
        {"every bit rotates", 7, -9, 6, -3.0f, 2.0f, 0, 0, 0, 0},
        {"camera distance", 2, 40, 25, 0, 0, 0, 0, 2.5f, 0},
        {"distance with the right bit", 6, 0, -7, 0, 0, 0, 0, -0.7f, 0},
        {"camera shift", 1, 20, 10, 0, 0, 2.0f, -1.0f, 0, 0},
        {"shift with the right bit", 5, -3, -4, 0, 0, -0.3f, 0.4f, 0, 0},
        {"the right bit alone", 4, 50, 50, 0, 0, 0, 0, 0, 0},
        {"no bits", 0, 50, 50, 0, 0, 0, 0, 0, 0},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        resetProgram();
        state.perspective = true;
        const ProgramState before = state;
        drag(g.bits, g.dx, g.dy);
        expectChange(before, g);
        EXPECT_EQ(state.offsetX, before.offsetX);
        EXPECT_EQ(state.offsetY, before.offsetY);
    }
}

TEST_F(MouseMotion, OrthographicDragsRotateAndZoom) {
    const Gesture gestures[] = {
        //  name                     bits   dx   dy  rot  tilt camX camY camZ  zoom
        {"rotate", 3, 30, -15, 10.0f, 0, 0, 0, 0, 0},
        {"every bit rotates", 7, -12, 40, -4.0f, 0, 0, 0, 0, 0},
        {"dragging down enlarges", 2, 13, 25, 0, 0, 0, 0, 0, 0.5f},
        {"dragging up shrinks", 6, 0, -10, 0, 0, 0, 0, 0, -0.2f},
        {"the right bit alone", 4, 50, 50, 0, 0, 0, 0, 0, 0},
        {"no bits", 0, 50, 50, 0, 0, 0, 0, 0, 0},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        resetProgram();
        const ProgramState before = state;
        drag(g.bits, g.dx, g.dy);
        expectChange(before, g);
        EXPECT_EQ(state.offsetX, before.offsetX);
        EXPECT_EQ(state.offsetY, before.offsetY);
    }
}

TEST_F(MouseMotion, ZoomHasNoLimits) {
    drag(2, 0, -150);
    EXPECT_FLOAT_EQ(state.zoom, -1.0f);
    drag(2, 0, 2000);
    EXPECT_FLOAT_EQ(state.zoom, 39.0f);
}

TEST_F(MouseMotion, PanningMovesThePictureWithThePointer) {
    struct Case {
        float zoom;
        float rotation;
        int dx;
        int dy;
    };
    const Case cases[] = {
        {2.0f, 0.0f, 17, 9}, {3.0f, 30.0f, -12, 8}, {5.0f, 135.0f, 21, -14}, {4.0f, -90.0f, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << " rotation " << c.rotation);
        resetProgram();
        state.zoom = c.zoom;
        state.rotation = c.rotation;
        setCell(120, 130, true);
        refreshSnapshot();
        const Point before = drawnCellCentre();
        drag(1, c.dx, c.dy);
        const Point after = drawnCellCentre();
        // The pointer moves down the screen as dy grows; GL y grows upward.
        EXPECT_NEAR(after.x - before.x, c.dx, 0.75f);
        EXPECT_NEAR(after.y - before.y, -c.dy, 0.75f);
        EXPECT_FLOAT_EQ(state.rotation, c.rotation);
        EXPECT_FLOAT_EQ(state.zoom, c.zoom);
    }
}

TEST_F(MouseMotion, PanningAtZoomZeroKeepsTheViewRecoverable) {
    setCell(120, 130, true);
    refreshSnapshot();
    onDisplay();
    const Picture start = readPicture();

    drag(2, 0, -100);  // down to zoom 0 exactly
    ASSERT_EQ(state.zoom, 0.0f);
    const float offsetX = state.offsetX;
    const float offsetY = state.offsetY;
    drag(1, 30, -40);
    drag(1, 0, 0);
    EXPECT_EQ(state.offsetX, offsetX);
    EXPECT_EQ(state.offsetY, offsetY);
    onDisplay();

    drag(2, 0, 100);  // back to zoom 2
    ASSERT_EQ(state.zoom, 2.0f);
    onDisplay();
    EXPECT_EQ(readPicture().rgba, start.rgba);
}

TEST_F(MouseMotion, MoveDragsAskForAFrame) {
    // The stale snapshot is refreshed by the next frame, and only by it.
    pumpEvents(20);  // whatever was queued before
    setCell(30, 30, true);
    state.snapshotStale = true;
    pumpEvents(20);
    ASSERT_TRUE(state.snapshotStale);
    drag(2, 0, 5);
    pumpEvents(50);
    EXPECT_FALSE(state.snapshotStale);
}

constexpr int wheelUp = 3;
constexpr int wheelDown = 4;

struct WheelCase {
    const char* name;
    float zoom;
    float rotation;
    int button;
    int notches;
    float zoomAfter;
};

// Each notch steps the zoom as "+" and "-" do, down to 1; below 1 by
// halves and doubles, to the powers of two around a zoom between them.
// The cell under the pointer stays under it.
TEST_F(MouseMotion, WheelZoomsAboutThePointer) {
    const WheelCase cases[] = {
        {"up", 2.0f, 0.0f, wheelUp, 1, 3.0f},
        {"up three notches", 2.0f, 0.0f, wheelUp, 3, 5.0f},
        {"up, turned", 3.0f, 30.0f, wheelUp, 2, 5.0f},
        {"down", 4.0f, 0.0f, wheelDown, 1, 3.0f},
        {"down, turned back", 5.0f, -135.0f, wheelDown, 2, 3.0f},
        {"down to 1 and no further", 2.0f, 0.0f, wheelDown, 3, 1.0f},
        {"down from 1.5 to 1", 1.5f, 0.0f, wheelDown, 1, 1.0f},
        // A wheel notch down at 1/2 used to jump back to 1.
        {"down from 1/2 to 1/4", 0.5f, 0.0f, wheelDown, 1, 0.25f},
        {"down from 1/2 to 1/16, turned", 0.5f, 45.0f, wheelDown, 3, 0.0625f},
        {"up from 1/8 to 1/4", 0.125f, 0.0f, wheelUp, 1, 0.25f},
        {"up from 1/4 past 1 to 2", 0.25f, 0.0f, wheelUp, 3, 2.0f},
        {"up from 0.3 to 1/2", 0.3f, 0.0f, wheelUp, 1, 0.5f},
        {"down from 0.3 to 1/4", 0.3f, 0.0f, wheelDown, 1, 0.25f},
        {"down from 0.7 to 1/2", 0.7f, 0.0f, wheelDown, 1, 0.5f},
        // As far as a plane of the largest size, 16384 cells, needs to fit a
        // window of 64 pixels.
        {"down to 1/256 and no further", 1.0f / 128.0f, 0.0f, wheelDown, 3, 1.0f / 256.0f},
        {"up from below 1/256 to it", 3.0f / 2048.0f, 0.0f, wheelUp, 1, 1.0f / 256.0f},
        {"down from below 1/256 stays", 3.0f / 2048.0f, 0.0f, wheelDown, 1, 3.0f / 2048.0f},
    };
    const Pointer pointers[] = {{100, 400}, {256, 256}, {300, 141}};
    for (const WheelCase& c : cases) {
        for (const Pointer& p : pointers) {
            SCOPED_TRACE(::testing::Message() << c.name << " at " << p.x << ", " << p.y);
            resetProgram();
            state.zoom = c.zoom;
            state.rotation = c.rotation;
            onDisplay();
            const Cell under = windowToCell(p.x, p.y);
            for (int i = 0; i < c.notches; ++i) {
                onMouse(c.button, GLUT_DOWN, p.x, p.y);
                onMouse(c.button, GLUT_UP, p.x, p.y);
                onDisplay();
                EXPECT_EQ(windowToCell(p.x, p.y), under) << "after notch " << i + 1;
            }
            EXPECT_FLOAT_EQ(state.zoom, c.zoomAfter);
            EXPECT_FLOAT_EQ(state.rotation, c.rotation);
        }
    }
}

TEST_F(MouseMotion, WheelMovesThePerspectiveCameraNearerOrFarther) {
    state.perspective = true;
    const ProgramState before = state;
    const float start = state.cameraZ;
    onMouse(wheelUp, GLUT_DOWN, 200, 200);
    EXPECT_LT(state.cameraZ, 0.0f);
    EXPECT_GT(state.cameraZ, start);  // nearer the plane
    onMouse(wheelDown, GLUT_DOWN, 200, 200);
    onMouse(wheelDown, GLUT_DOWN, 200, 200);
    EXPECT_LT(state.cameraZ, start);
    EXPECT_EQ(state.zoom, before.zoom);
    EXPECT_EQ(state.offsetX, before.offsetX);
    EXPECT_EQ(state.offsetY, before.offsetY);
}

// Neither the wheels nor side buttons flip a cell, draw or end a gesture
// held with another button; the sideways wheel and side buttons do nothing
// at all.
TEST_F(MouseMotion, WheelAndSideButtonsNeitherEditNorEndAGesture) {
    for (ToolMode tool : {ToolMode::draw, ToolMode::erase, ToolMode::toggle}) {
        for (int button : {wheelUp, wheelDown, 5, 6, 7, 8, 9}) {
            SCOPED_TRACE(::testing::Message() << "tool " << int(tool) << ", button " << button);
            resetProgram();
            onDisplay();
            state.toolMode = tool;
            state.dragButtons = 1;
            state.lastMouseX = 10;
            state.lastMouseY = 20;
            state.lastCellX = 100;
            state.lastCellY = 100;
            const ProgramState before = state;
            onMouse(button, GLUT_DOWN, 256, 256);
            onMouse(button, GLUT_UP, 256, 256);
            EXPECT_EQ(state.dragButtons, 1);
            EXPECT_EQ(state.lastMouseX, 10);
            EXPECT_EQ(state.lastCellX, 100);
            EXPECT_FALSE(state.snapshotStale);
            EXPECT_TRUE(liveCells(readWorld(), 256).empty());
            if (button > wheelDown) {
                EXPECT_EQ(state.zoom, before.zoom);
                EXPECT_EQ(state.offsetX, before.offsetX);
                EXPECT_EQ(state.offsetY, before.offsetY);
            }
        }
    }
}

TEST_F(MouseMotion, AnyReleaseEndsTheGestureAndRecordsThePointer) {
    for (int button : {0, 1, 2}) {
        SCOPED_TRACE(button);
        state.toolMode = ToolMode::draw;
        state.dragButtons = 3;
        onMouse(button, GLUT_UP, 77, 88);
        EXPECT_EQ(state.dragButtons, 0);
        EXPECT_EQ(state.lastMouseX, 77);
        EXPECT_EQ(state.lastMouseY, 88);
        EXPECT_TRUE(liveCells(readWorld(), state.worldWidth).empty());
    }
}

}  // namespace
