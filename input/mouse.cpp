// Mouse gestures and the drawing tools.
#include "input/mouse.h"
#include "app/state.h"
#include "engine/world.h"
#include "view/view.h"

#include <GL/glut.h>

#include <cmath>

namespace {

constexpr int moveTool = 0;
constexpr int drawTool = 1;
constexpr int eraseTool = 2;
constexpr int toggleTool = 3;

constexpr int panBit = 1;
constexpr int zoomBit = 2;
constexpr int rotateBits = panBit | zoomBit;

// Shift turns any button into zoom and Ctrl into rotate; Alt and mixed
// modifiers leave the button its own bit.
int gestureBits(int button) {
    const int modifiers = glutGetModifiers();
    if (modifiers == GLUT_ACTIVE_SHIFT)
        return zoomBit;
    if (modifiers == GLUT_ACTIVE_CTRL)
        return rotateBits;
    // Buttons beyond what an int can hold as a bit select no gesture.
    if (button < 0 || button > 30)
        return 0;
    return 1 << button;
}

bool drawingTool() {
    return state.toolMode == drawTool || state.toolMode == eraseTool ||
           state.toolMode == toggleTool;
}

void turnCamera(float dx, float dy) {
    if ((state.dragButtons & rotateBits) == rotateBits) {
        state.rotation += dx / 3.0f;
        state.tilt += dy / 3.0f;
    } else if (state.dragButtons & zoomBit) {
        state.cameraZ += dy / 10.0f;
    } else if (state.dragButtons & panBit) {
        state.cameraX += dx / 10.0f;
        state.cameraY -= dy / 10.0f;
    }
}

// The picture follows the pointer. At zoom 0 (dragging can land on it
// exactly) the step would be infinite and leave offsets that no later pan or
// reshape could repair, so a step that isn't finite is dropped.
void panWithPointer(float dx, float dy) {
    const float keptX = state.offsetX;
    const float keptY = state.offsetY;
    panView(dx / state.zoom, -dy / state.zoom);
    if (!std::isfinite(state.offsetX) || !std::isfinite(state.offsetY)) {
        state.offsetX = keptX;
        state.offsetY = keptY;
    }
}

void moveView(float dx, float dy) {
    if ((state.dragButtons & rotateBits) == rotateBits)
        state.rotation += dx / 3.0f;
    else if (state.dragButtons & zoomBit)
        state.zoom += dy / 50.0f;  // dragging down enlarges; no limits
    else if (state.dragButtons & panBit)
        panWithPointer(dx, dy);
}

}  // namespace

void onMouse(int button, int buttonState, int x, int y) {
    state.lastMouseX = x;
    state.lastMouseY = y;
    if (buttonState == GLUT_DOWN) {
        state.dragButtons |= gestureBits(button);
        if (drawingTool()) {
            const Cell cell = windowToCell(x, y);
            state.lastCellX = cell.x;
            state.lastCellY = cell.y;
            applyTool(x, y);
        }
    } else {
        state.dragButtons = 0;  // the first release ends the whole gesture
    }
}

void onMotion(int x, int y) {
    const float dx = float(x) - float(state.lastMouseX);
    const float dy = float(y) - float(state.lastMouseY);  // positive downward
    if (state.toolMode == moveTool) {
        if (state.perspective)
            turnCamera(dx, dy);
        else
            moveView(dx, dy);
        glutPostRedisplay();
    } else if (state.toolMode == drawTool || state.toolMode == eraseTool) {
        applyTool(x, y);
    }
    state.lastMouseX = x;
    state.lastMouseY = y;
}

void applyTool(int x, int y) {
    const Cell cell = windowToCell(x, y);
    if (state.toolMode == drawTool || state.toolMode == eraseTool) {
        // Still in the last cell: nothing to write.
        if (cell.x == state.lastCellX && cell.y == state.lastCellY)
            return;
        // Joins the successive cells, so a fast stroke leaves no gaps.
        drawStroke(state.lastCellX, state.lastCellY, cell.x, cell.y,
                   state.toolMode == drawTool);
    } else if (state.toolMode == toggleTool) {
        // setCell ignores cells outside the world.
        setCell(cell.x, cell.y, !readCell(cell.x, cell.y));
    }
    state.snapshotStale = true;
    glutPostRedisplay();
    state.lastCellX = cell.x;
    state.lastCellY = cell.y;
}
