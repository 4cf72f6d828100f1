// The editing keys, the Select tool and the pointer the floating paste
// follows; the commands themselves are world/edits.h.
#include "input/edit.h"

#include "edit/selection.h"
#include "ground/state.h"
#include "view/view.h"
#include "world/edits.h"

#include <GL/glut.h>

namespace {

void select(const CellBox& box) {
    state.edit.selection = box;
}

}  // namespace

bool runEditCommand(unsigned char key) {
    switch (key) {
    case selectAllKey: selectAllCells(); return true;
    case copyKey: copyCells(); return true;
    case cutKey: cutCells(); return true;
    case pasteKey: startPaste(); return true;
    case deleteKey: case backspaceKey: clearSelectionOrDropPaste(); return true;
    case turnClockwiseKey: turnSelectionOrPaste(PatchTurn::clockwise); return true;
    case turnAnticlockwiseKey: turnSelectionOrPaste(PatchTurn::anticlockwise); return true;
    case flipLeftRightKey: turnSelectionOrPaste(PatchTurn::flipLeftRight); return true;
    case flipTopBottomKey: turnSelectionOrPaste(PatchTurn::flipTopBottom); return true;
    default: return false;
    }
}

void startSelecting(int x, int y) {
    const Cell cell = windowToCell(x, y);
    state.edit.selecting = cell != noCell;
    state.edit.selectFrom = cell;
    state.edit.selectMoved = false;
    if (!state.edit.selecting)
        select({0, 0, 0, 0});  // a click where no cell is drawn
    glutPostRedisplay();
}

// Cells beside the world aren't selected; a drag wholly beside it selects
// nothing.
void extendSelection(int x, int y) {
    if (!state.edit.selecting)
        return;
    state.edit.selectMoved = true;
    const Cell cell = windowToCell(x, y);
    if (cell == noCell)
        return;  // above the horizon: the box stays as it was
    select(clippedBox(boxBetween(state.edit.selectFrom, cell), state.worldWidth,
                      state.worldHeight));
    glutPostRedisplay();
}

void finishSelecting() {
    if (state.edit.selecting && !state.edit.selectMoved) {
        select({0, 0, 0, 0});
        glutPostRedisplay();
    }
    state.edit.selecting = false;
}

// The overlay names the cell under the pointer, so it follows it too.
void notePointer(int x, int y) {
    state.pointerX = x;
    state.pointerY = y;
    state.pointerInside = true;
    if (state.edit.paste.floating || state.showInfo)
        glutPostRedisplay();
}

void onPassiveMotion(int x, int y) {
    notePointer(x, y);
}

void onPointerEntry(int entry) {
    state.pointerInside = entry == GLUT_ENTERED;
    if (state.showInfo)
        glutPostRedisplay();
}

// A click where no cell is drawn places nothing and keeps the paste.
bool placeFloatingPaste(int x, int y) {
    if (!state.edit.paste.floating)
        return false;
    notePointer(x, y);
    const Cell pointer = windowToCell(x, y);
    if (pointer != noCell)
        placePaste(pointer);
    return true;
}
