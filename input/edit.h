// The editing keys (the commands are world/edits.h), the Select tool and
// the pointer the floating paste follows.
#pragma once

// Runs the editing command of `key` (Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V,
// Delete or Backspace, and the turns and flips); false for any other key.
bool runEditCommand(unsigned char key);

// The key codes of the editing commands, as freeglut reports them: a
// control letter arrives as its control code.
enum EditKey : unsigned char {
    selectAllKey = 1,        // Ctrl+A
    copyKey = 3,             // Ctrl+C
    flipLeftRightKey = 6,    // Ctrl+F
    backspaceKey = 8,        // Backspace (Ctrl+H)
    turnAnticlockwiseKey = 12,  // Ctrl+L
    turnClockwiseKey = 18,   // Ctrl+R
    flipTopBottomKey = 21,   // Ctrl+U
    pasteKey = 22,           // Ctrl+V
    cutKey = 24,             // Ctrl+X
    redoKey = 25,            // Ctrl+Y (input/keyboard.cpp)
    undoKey = 26,            // Ctrl+Z (input/keyboard.cpp)
    deleteKey = 127,         // Delete
};

// The Select tool. A press at pointer position (x, y), y down, starts a
// drag from the cell under it; the drag selects the box from that cell to
// the one under the pointer; a release without a move removes the
// selection.
void startSelecting(int x, int y);
void extendSelection(int x, int y);
void finishSelecting();

// Where the pointer is, buttons held or not: the floating paste follows it.
void notePointer(int x, int y);

// GLUT passive-motion callback: the pointer moved with no button held.
void onPassiveMotion(int x, int y);

// GLUT entry callback: the pointer entered the window (GLUT_ENTERED) or
// left it, so that the overlay names a cell only while it is over it.
void onPointerEntry(int entry);

// A left press at (x, y) while a paste floats places it there and ends the
// paste: its live cells become alive, the others keep their state. False,
// doing nothing, when no paste floats.
bool placeFloatingPaste(int x, int y);
