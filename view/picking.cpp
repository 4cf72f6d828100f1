// The view's mappings run backwards, zooming about the pointer, and panning
// in screen directions.
#include "view/view.h"

#include <GL/glu.h>

#include <cmath>

Point rotatePoint(float angle, float x, float y) {
    const double radians = angle * 0.017453292222222222;  // pi as 3.1415926
    const float cosA = float(std::cos(radians));
    const float sinA = float(std::sin(radians));
    return {x * cosA - y * sinA, x * sinA + y * cosA};
}

// The pointer stands for the centre of its pixel: row my from the top is GL
// row windowHeight - 1 - my, whose centre lies half a pixel above it.
static Point pixelCentre(int mx, int my) {
    return {mx + 0.5f, (state.windowHeight - my) - 0.5f};
}

// The cell that holds a world position; none for a position that is not
// finite or lies beyond int.
static Cell cellAt(double x, double y) {
    const double cx = std::floor(x);
    const double cy = std::floor(y);
    const double limit = 2147483648.0;
    if (!(cx > -limit && cx < limit && cy > -limit && cy < limit))
        return noCell;
    return {int(cx), int(cy)};
}

// The orthographic mapping with the pivot of the last orthographic frame.
// Below zoom 0 the picture is turned by half a turn and the mapping still
// holds; at zoom 0 the world shrinks to a point.
static Cell flatCell(const ViewFrame& frame, int mx, int my) {
    if (state.zoom == 0.0f)
        return noCell;
    const Point centre = pixelCentre(mx, my);
    const float fx = (centre.x - state.offsetX - frame.pivotX) / state.zoom;
    const float fy = (centre.y - state.offsetY - frame.pivotY) / state.zoom;
    const Point p = rotatePoint(-state.rotation, fx, fy);
    return cellAt(double(p.x) + frame.pivotX, double(p.y) + frame.pivotY);
}

// The ray through the pixel, from the near to the far plane, in world units
// of the last perspective frame, meets the world's plane z = 0 where that
// frame drew it: between the clipping planes, else nowhere.
static Cell tiltedCell(const ViewFrame& frame, int mx, int my) {
    const Point centre = pixelCentre(mx, my);
    GLdouble nearX, nearY, nearZ, farX, farY, farZ;
    if (!gluUnProject(centre.x, centre.y, 0.0, frame.modelview,
                      frame.projection, frame.viewport, &nearX, &nearY,
                      &nearZ) ||
        !gluUnProject(centre.x, centre.y, 1.0, frame.modelview,
                      frame.projection, frame.viewport, &farX, &farY,
                      &farZ))
        return noCell;  // no perspective frame yet
    if (nearZ == farZ)
        return noCell;  // the ray runs along the plane
    const double t = nearZ / (nearZ - farZ);
    if (!(t >= 0.0 && t <= 1.0))
        return noCell;  // above the horizon: the plane lies behind or beyond
    return cellAt(nearX + t * (farX - nearX), nearY + t * (farY - nearY));
}

Cell frameCell(const ViewFrame& frame, int mx, int my) {
    return state.perspective ? tiltedCell(frame, mx, my) : flatCell(frame, mx, my);
}

Cell windowToCell(int mx, int my) {
    return frameCell(state.viewFrame, mx, my);
}

// A world point p lies at window point M + zoom * R * (p + offset - M), M
// the window centre: keeping it at the pointer w as the zoom goes from z1
// to z2 moves the offset by R^-1 (w - M) (1 / z2 - 1 / z1).
void zoomAbout(float zoom, int mx, int my) {
    const float before = state.zoom;
    state.zoom = zoom;
    if (before == 0.0f || zoom == 0.0f)
        return;  // a picture shrunk to a point keeps no position
    const Point centre = pixelCentre(mx, my);
    const Point fromMiddle = rotatePoint(-state.rotation, centre.x - state.windowWidth / 2,
                                         centre.y - state.windowHeight / 2);
    const float scale = 1.0f / zoom - 1.0f / before;
    const float offsetX = state.offsetX + fromMiddle.x * scale;
    const float offsetY = state.offsetY + fromMiddle.y * scale;
    if (std::isfinite(offsetX) && std::isfinite(offsetY)) {
        state.offsetX = offsetX;
        state.offsetY = offsetY;
    }
}

void panView(float dx, float dy) {
    const Point d = rotatePoint(-state.rotation, dx, dy);
    state.offsetX += d.x;
    state.offsetY += d.y;
}
