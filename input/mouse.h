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
