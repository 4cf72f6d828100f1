// Mouse gestures and the drawing tools.
#include "input/mouse.h"
#include "engine/world.h"
#include "ground/drawstate.h"
#include "ground/state.h"
#include "input/edit.h"
#include "view/view.h"
#include "edit/selection.h"
#include "world/change.h"
#include "world/plane.h"

#include <GL/glut.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int leftButton = 0;
// freeglut reports a wheel notch as a press and a release of button 3
// (up) or 4 (down), the sideways wheel as 5 and 6, side buttons from 7 up.
constexpr int rightButton = 2;
constexpr int wheelUpButton = 3;
constexpr int wheelDownButton = 4;

// Each notch takes the perspective camera this much nearer or farther.
constexpr float cameraStep = 1.25f;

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
    return 1 << button;
}

bool drawingTool() {
    return state.toolMode == ToolMode::draw || state.toolMode == ToolMode::erase ||
           state.toolMode == ToolMode::toggle;
}

bool strokeTool() {
    return state.toolMode == ToolMode::draw || state.toolMode == ToolMode::erase;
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

// Up enlarges: the flat view by the step of "+" and "-" with the cell under
// the pointer kept in place, the perspective view by bringing the camera
// nearer.
void turnWheel(bool up, int x, int y) {
    if (state.perspective)
        state.cameraZ = up ? state.cameraZ / cameraStep : state.cameraZ * cameraStep;
    else
        zoomAbout(wheelZoom(state.zoom, up), x, y);
    glutPostRedisplay();
}

}  // namespace

float wheelZoom(float zoom, bool up) {
    if (!(zoom > 0.0f && zoom < 1.0f))
        return up ? zoom + 1.0f : std::max(zoom - 1.0f, 1.0f);
    // The largest power of two up to the zoom, which a drag may have left
    // between two of them, but none below the smallest.
    float power = 1.0f;
    while (power > zoom && power > smallestWheelZoom)
        power /= 2.0f;
    if (up)
        return power > zoom ? power : 2.0f * power;
    if (power < zoom)
        return power;
    return power == zoom && power > smallestWheelZoom ? power / 2.0f : zoom;
}

namespace {

Cell lastCell() {
    return {state.lastCellX, state.lastCellY};
}

void setLastCell(Cell cell) {
    state.lastCellX = cell.x;
    state.lastCellY = cell.y;
}

// Draw and Erase join the successive cells under the pointer, so a fast
// stroke leaves no gaps. Without a last cell the stroke starts on the first
// cell of the world the pointer reaches; where no cell is drawn under the
// pointer it breaks off. Strokes may run on beside the world: GL clips them.
// On the plane every cell is the world's: it grows to hold the stroke.
bool onTheWorld(Cell cell) {
    return cell != noCell && (state.unbounded || insideWorld(cell));
}

// The cells move with the world when it grows on the plane to hold them.
void makeRoomFor(Cell* a, Cell* b) {
    const Cell moved = makePlaneHold(boxBetween(*a, *b));
    *a = {a->x + moved.x, a->y + moved.y};
    *b = {b->x + moved.x, b->y + moved.y};
}

bool extendStroke(Cell cell) {
    Cell last = lastCell();
    if (cell == last)
        return false;  // still in the last cell: nothing to write
    if (last == noCell && !onTheWorld(cell))
        return false;
    if (cell == noCell) {
        setLastCell(cell);
        return false;
    }
    Cell from = last == noCell ? cell : last;
    makeRoomFor(&from, &cell);
    setLastCell(cell);
    const int cellState =
        state.toolMode == ToolMode::draw ? drawnState(state.drawState, state.rule) : deadState;
    return changeAlongLine(from, cell,
                           [&] { drawStroke(from.x, from.y, cell.x, cell.y, cellState); });
}

bool toggleCell(Cell cell) {
    if (!onTheWorld(cell))
        return false;
    makeRoomFor(&cell, &cell);
    const bool taken = changeBoxes(
        {{cell.x, cell.y, 1, 1}},
        [&] { setCell(cell.x, cell.y, toggledState(readCellState(cell.x, cell.y), state.rule)); },
        Refusal::silent);
    if (taken)
        setLastCell(cell);
    return taken;
}

// The press that placed a floating paste: the pointer's moves until its
// release are no stroke, no selection and no pan.
bool pastePlacedByPress = false;

}  // namespace

void onMouse(int button, int buttonState, int x, int y) {
    if (button == wheelUpButton || button == wheelDownButton) {
        if (buttonState == GLUT_DOWN)
            turnWheel(button == wheelUpButton, x, y);
        return;
    }
    // The sideways wheel and side buttons neither edit nor end a gesture.
    if (button < 0 || button > rightButton)
        return;
    state.lastMouseX = x;
    state.lastMouseY = y;
    notePointer(x, y);
    if (buttonState == GLUT_DOWN) {
        if (state.dragButtons == 0)
            pastePlacedByPress = false;  // its release may have gone to a menu
        // A floating paste takes the left press, whatever the tool.
        if (button == leftButton && placeFloatingPaste(x, y)) {
            pastePlacedByPress = true;
            return;
        }
        const bool first = state.dragButtons == 0;
        state.dragButtons |= gestureBits(button);
        if (drawingTool())
            startTool(x, y);
        else if (state.toolMode == ToolMode::select && button == leftButton && first)
            startSelecting(x, y);
    } else {
        state.dragButtons = 0;  // the first release ends the whole gesture
        pastePlacedByPress = false;
        endLongChange(LongChange::stroke);
        finishSelecting();
    }
}

// A drawing gesture is one step of the undo history, from its first press
// to the release that ends it; a press joining a held gesture adds to it.
void startTool(int x, int y) {
    beginLongChange(LongChange::stroke);
    const Cell cell = windowToCell(x, y);
    setLastCell(onTheWorld(cell) ? cell : noCell);
    applyTool(x, y);
}

void onMotion(int x, int y) {
    const float dx = float(x) - float(state.lastMouseX);
    const float dy = float(y) - float(state.lastMouseY);  // positive downward
    notePointer(x, y);
    if (pastePlacedByPress) {
        // the rest of that press's drag only moves the pointer
    } else if (state.toolMode == ToolMode::move) {
        if (state.perspective)
            turnCamera(dx, dy);
        else
            moveView(dx, dy);
        glutPostRedisplay();
    } else if (strokeTool()) {
        // A drag whose press went to another window draws nothing.
        if (strokeHeld())
            applyTool(x, y);
    } else if (state.toolMode == ToolMode::select) {
        extendSelection(x, y);
    }
    state.lastMouseX = x;
    state.lastMouseY = y;
}

void applyTool(int x, int y) {
    const Cell cell = windowToCell(x, y);
    if (strokeTool())
        extendStroke(cell);
    else if (state.toolMode == ToolMode::toggle)
        toggleCell(cell);
}
