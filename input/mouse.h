// The mouse: view gestures in Move mode and the drawing tools.
#pragma once

// GLUT mouse callback: a press of the left, middle or right button adds
// the gesture bits of its button and modifiers (Shift alone 2, Ctrl alone 1
// and 2, otherwise 1 << button) and, with a drawing tool, starts the tool;
// a release of one of them ends the gesture. A wheel notch zooms about the
// pointer in every tool mode; other buttons do nothing.
void onMouse(int button, int buttonState, int x, int y);

// A press with a drawing tool at pointer position (x, y), y down: the cell
// under the pointer becomes the last cell, or there is none when the
// pointer is beside the world or over no cell; then the tool applies. What
// the tool writes until the release that ends the gesture is one step of
// the undo history.
void startTool(int x, int y);

// GLUT active-motion callback: in Move mode pans, zooms or rotates the view
// (or moves, tilts and turns the perspective camera); Draw and Erase
// follow the pointer.
void onMotion(int x, int y);

// Applies the current tool at pointer position (x, y), y down: Draw and
// Erase write the cells from the last cell to the one under the pointer,
// Toggle flips the cell under it.
void applyTool(int x, int y);

// The zoom after a wheel notch up (or down) at `zoom`: from zoom 1 up one
// step of "+" (or "-", never below 1); below 1 the next power of two above
// (or below: 1/2, 1/4, ... down to smallestWheelZoom). Other zooms that a
// drag can leave (0 and below) step as from 1 up.
float wheelZoom(float zoom, bool up);

// The smallest zoom the wheel reaches: the largest world fits any window
// there, and the view, which samples each pixel 64 x 64 times to light
// every live cell, costs about ten times what it costs at zoom 1
// (docs/performance.md).
constexpr float smallestWheelZoom = 1.0f / 256.0f;  // a 16384-cell plane in 64 pixels
