#include "view/editview.h"

#include "ground/state.h"
#include "edit/paste.h"
#include "edit/selection.h"
#include "view/view.h"

#include <cmath>

namespace {

constexpr GLfloat selectionFill[4] = {0.3f, 0.6f, 1.0f, 0.25f};
constexpr GLfloat selectionLine[4] = {0.4f, 0.7f, 1.0f, 1.0f};
constexpr GLfloat pasteCells[4] = {1.0f, 0.55f, 0.0f, 0.8f};
constexpr GLfloat pasteLine[4] = {1.0f, 0.55f, 0.0f, 1.0f};

// In the flat view the loop runs half a pixel outside the box, as the
// world's border does, so it covers none of the box's cells.
void outlineBox(const CellBox& box) {
    const float zoom = std::fabs(state.zoom);
    const double margin = state.perspective || zoom == 0.0f ? 0.0 : 0.5 / zoom;
    const double left = box.x - margin;
    const double bottom = box.y - margin;
    const double right = double(box.x) + box.width + margin;
    const double top = double(box.y) + box.height + margin;
    glBegin(GL_LINE_LOOP);
    glVertex2d(left, bottom);
    glVertex2d(right, bottom);
    glVertex2d(right, top);
    glVertex2d(left, top);
    glEnd();
}

void fillBox(double x, double y, double width, double height) {
    glBegin(GL_QUADS);
    glVertex2d(x, y);
    glVertex2d(x + width, y);
    glVertex2d(x + width, y + height);
    glVertex2d(x, y + height);
    glEnd();
}

}  // namespace

void drawSelection() {
    // The world may have become smaller since the box was selected.
    const CellBox box = clippedBox(state.edit.selection, state.worldWidth, state.worldHeight);
    if (isEmptyBox(box))
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4fv(selectionFill);
    fillBox(box.x, box.y, box.width, box.height);
    glDisable(GL_BLEND);
    glColor4fv(selectionLine);
    outlineBox(box);
}

void drawFloatingPaste(const ViewFrame& frame) {
    const FloatingPaste& paste = state.edit.paste;
    if (!paste.floating)
        return;
    const Cell pointer = frameCell(frame, state.pointerX, state.pointerY);
    if (pointer == noCell)
        return;
    const Cell corner = pasteCorner(paste, pointer);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4fv(pasteCells);
    glBegin(GL_QUADS);
    for (Cell cell : paste.patch.live) {
        // In double: a paste far beside the world stays where it is.
        const double x = double(corner.x) + cell.x;
        const double y = double(corner.y) + cell.y;
        glVertex2d(x, y);
        glVertex2d(x + 1.0, y);
        glVertex2d(x + 1.0, y + 1.0);
        glVertex2d(x, y + 1.0);
    }
    glEnd();
    glDisable(GL_BLEND);
    glColor4fv(pasteLine);
    outlineBox({corner.x, corner.y, paste.patch.width, paste.patch.height});
}
