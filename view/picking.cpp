// The orthographic mapping run backwards, and panning in screen directions.
#include "view/view.h"

#include <cmath>

Point rotatePoint(float angle, float x, float y) {
    const double radians = angle * 0.017453292222222222;  // pi as 3.1415926
    const float cosA = float(std::cos(radians));
    const float sinA = float(std::sin(radians));
    return {x * cosA - y * sinA, x * sinA + y * cosA};
}

// Truncates toward zero: positions between -1 and 0 land in cell 0. A
// position that is not finite or beyond int gives -1, outside every world.
static int truncateToCell(float position) {
    if (!std::isfinite(position) || position <= -2147483648.0f || position >= 2147483648.0f)
        return -1;
    return int(position);
}

Cell windowToCell(int mx, int my) {
    if (!(state.zoom > 0.0f))
        return {-1, -1};
    // The pointer stands for the centre of its pixel: row my from the top is
    // GL row windowHeight - 1 - my, whose centre lies half a pixel above it.
    const float fx = (mx + 0.5f - state.offsetX - state.pivotX) / state.zoom;
    const float fy = ((state.windowHeight - my) - 0.5f - state.offsetY - state.pivotY) / state.zoom;
    const Point p = rotatePoint(-state.rotation, fx, fy);
    return {truncateToCell(p.x + state.pivotX), truncateToCell(p.y + state.pivotY)};
}

void panView(float dx, float dy) {
    const Point d = rotatePoint(-state.rotation, dx, dy);
    state.offsetX += d.x;
    state.offsetY += d.y;
}
