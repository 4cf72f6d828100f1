#include "engine/cellbox.h"

#include "engine/home.h"
#include "ground/state.h"
#include "edit/selection.h"
#include "engine/world.h"

#include <cstddef>

std::vector<unsigned char> readBoxCells(const CellBox& box) {
    std::vector<unsigned char> cells(std::size_t(box.width) * box.height);
    if (cells.empty())
        return cells;
    enterWorld(WorldAccess::read);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);  // rows of single bytes, no padding
    glReadPixels(box.x, box.y, box.width, box.height, GL_ALPHA, GL_UNSIGNED_BYTE, cells.data());
    leaveWorld();
    return cells;
}

// A scissored clear writes exactly the box's pixels, whatever the driver
// does with the edges of large primitives.
void clearBox(const CellBox& box) {
    const CellBox inside = clippedBox(box, state.worldWidth, state.worldHeight);
    if (isEmptyBox(inside))
        return;
    enterWorld(WorldAccess::draw);
    glScissor(inside.x, inside.y, inside.width, inside.height);
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);  // the clear colour is deadColor
    glDisable(GL_SCISSOR_TEST);
    leaveWorld();
    markCellsChanged(inside.x, inside.y, inside.x + inside.width - 1,
                     inside.y + inside.height - 1);
}

void setCellsInState(const std::vector<Cell>& cells, int cellState) {
    if (cells.empty())
        return;
    std::vector<GLfloat> centres;
    centres.reserve(2 * cells.size());
    for (Cell cell : cells) {
        centres.push_back(GLfloat(cell.x) + 0.5f);
        centres.push_back(GLfloat(cell.y) + 0.5f);
    }
    setCellsInState(centres.data(), int(cells.size()), cellState);
}
