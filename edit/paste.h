// The floating paste: a patch that follows the pointer until a click
// places it. GL-free.
#pragma once

#include "edit/patch.h"

struct FloatingPaste {
    bool floating = false;  // a paste follows the pointer
    CellPatch patch;
    Cell offset{0, 0};      // the patch's lower-left corner from the cell under the pointer
    long long leftOut = 0;  // live cells of the text too far from the others to keep;
                            // they fall outside the world when it is placed
};

// A paste of `patch` with its top-left cell on the cell under the pointer.
FloatingPaste floatPatch(CellPatch patch);

// Turns or flips the paste about its centre, which stays where it is
// relative to the pointer.
void turnFloatingPaste(FloatingPaste& paste, PatchTurn turn);

// The lower-left corner of the paste's patch with `pointer` the cell under
// the pointer. Saturates at the limits of int, far outside every world.
Cell pasteCorner(const FloatingPaste& paste, Cell pointer);
