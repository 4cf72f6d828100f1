#include "world/plane.h"

#include "engine/home.h"
#include "engine/region.h"
#include "engine/undo.h"
#include "engine/world.h"
#include "ground/state.h"
#include "ground/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

bool limited = false;  // the plane reached the largest home the driver gives

// A box from its edges, x1 and y1 past the end.
CellBox boxOf(int x0, int y0, int x1, int y1) {
    return {x0, y0, x1 - x0, y1 - y0};
}

CellBox grownBy(const CellBox& box, int cells) {
    return {box.x - cells, box.y - cells, box.width + 2 * cells, box.height + 2 * cells};
}

// The world's box grown on each side `need` reaches past, by a quarter of
// its size at least, so that growth costs little over a long run.
CellBox grownToHold(const CellBox& need) {
    const int w = state.worldWidth, h = state.worldHeight;
    int x0 = 0, y0 = 0, x1 = w, y1 = h;
    if (need.x < x0)
        x0 = std::min(need.x, x0 - w / 4);
    if (need.y < y0)
        y0 = std::min(need.y, y0 - h / 4);
    if (need.x + need.width > x1)
        x1 = std::max(need.x + need.width, x1 + w / 4);
    if (need.y + need.height > y1)
        y1 = std::max(need.y + need.height, y1 + h / 4);
    return boxOf(x0, y0, x1, y1);
}

// A world of about twice the live cells' reach on each axis, centred on it,
// when the world has become far larger than they need.
bool shrunkAround(const CellBox& need, CellBox* box) {
    const long long area = (long long)state.worldWidth * state.worldHeight;
    const int w = std::max(need.width + need.width / 2, smallestPlaneSide);
    const int h = std::max(need.height + need.height / 2, smallestPlaneSide);
    if (area <= 4LL * w * h)
        return false;
    *box = {need.x + need.width / 2 - w / 2, need.y + need.height / 2 - h / 2, w, h};
    return true;
}

void tellLimit(const CellBox& wanted) {
    if (limited)
        return;
    limited = true;
    tellLine(stderr, "tessel: the plane can't grow past " + std::to_string(state.worldWidth) +
                         " x " + std::to_string(state.worldHeight) + " cells (it needed " +
                         std::to_string(wanted.width) + " x " + std::to_string(wanted.height) +
                         "); its edges act as Die from now on");
}

// Moves everything that names world cells by (dx, dy) after the world did.
void followMove(int dx, int dy, int oldWidth, int oldHeight) {
    state.planeX -= dx;
    state.planeY += dy;
    CellBox& selection = state.edit.selection;
    if (selection.width > 0 && selection.height > 0) {
        selection.x += dx;
        selection.y += dy;
    }
    if (Cell{state.lastCellX, state.lastCellY} != noCell) {
        state.lastCellX += dx;
        state.lastCellY += dy;
    }
    // The picture stays where it was on the screen.
    state.offsetX -= float(dx);
    state.offsetY -= float(dy);
    state.perspectiveShiftX += float(oldWidth / 2 + dx - state.worldWidth / 2);
    state.perspectiveShiftY += float(oldHeight / 2 + dy - state.worldHeight / 2);
    shiftOpenUndoStep(dx, dy);
}

// Moves the world onto `box` (its present cells' coordinates), within the
// largest home; gives the move.
Cell moveWorldTo(CellBox box) {
    const int largest = largestOffscreenSide();
    if (box.width > largest || box.height > largest) {
        tellLimit(box);
        return {0, 0};
    }
    const int oldWidth = state.worldWidth, oldHeight = state.worldHeight;
    const int dx = -box.x, dy = -box.y;
    if (!moveWorldInHome(box.width, box.height, dx, dy)) {
        tellLimit(box);
        return {0, 0};
    }
    followMove(dx, dy, oldWidth, oldHeight);
    return {dx, dy};
}

bool holds(const CellBox& box) {
    return box.x >= 0 && box.y >= 0 && box.x + box.width <= state.worldWidth &&
           box.y + box.height <= state.worldHeight;
}

}  // namespace

bool enterPlane() {
    if (state.unbounded)
        return true;
    if (worldHome() != WorldHome::framebuffer) {
        if (!moveWorldHome(WorldHome::framebuffer)) {
            tellLine(stderr, "tessel: this graphics driver gives the world no home of its own "
                             "that could grow, so the edges stay as they are");
            return false;
        }
        restoreWorld();  // the generation on screen, into the new home
    }
    const PlaneOrigin origin = worldOrigin();  // where the bounded world lay
    state.planeX = origin.x;
    state.planeY = origin.y;
    state.unbounded = true;
    state.wrapEdges = false;
    limited = false;
    return true;
}

void leavePlane() {
    state.unbounded = false;
}

bool planeAtItsLimit() {
    return limited;
}

void keepPlaneRoom(int generations) {
    if (!state.unbounded || limited)
        return;
    const CellBox reach = liveCellsReach(generations);
    if (reach.width <= 0 || reach.height <= 0)
        return;
    const CellBox need = grownBy(reach, planeMargin);
    CellBox box;
    if (!holds(need))
        moveWorldTo(grownToHold(need));
    else if (shrunkAround(need, &box))
        moveWorldTo(box);
}

Cell makePlaneHold(const CellBox& box) {
    if (!state.unbounded || limited || box.width <= 0 || box.height <= 0)
        return {0, 0};
    const CellBox need = grownBy(box, planeMargin);
    if (holds(need))
        return {0, 0};
    return moveWorldTo(grownToHold(need));
}
