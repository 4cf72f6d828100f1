// The mouse: view gestures in Move mode and the drawing tools.
#pragma once

// GLUT mouse callback: a press adds the gesture bits of its button and
// modifiers (Shift alone 2, Ctrl alone 1 and 2, otherwise 1 << button) and,
// with a drawing tool, starts at the cell under the pointer; any release
// ends the gesture.
void onMouse(int button, int buttonState, int x, int y);

// GLUT active-motion callback: in Move mode pans, zooms or rotates the view
// (or moves, tilts and turns the perspective camera); Draw and Erase
// follow the pointer.
void onMotion(int x, int y);

// Applies the current tool at pointer position (x, y), y down.
void applyTool(int x, int y);
