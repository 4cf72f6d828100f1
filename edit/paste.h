// The floating paste: a patch that follows the pointer until a click
// places it. GL-free.
#pragma once

#include "edit/patch.h"

// A paste of `patch` with its top-left cell on the cell under the pointer.
FloatingPaste floatPatch(CellPatch patch);

// Turns or flips the paste about its centre, which stays where it is
// relative to the pointer.
void turnFloatingPaste(FloatingPaste& paste, PatchTurn turn);

// The lower-left corner of the paste's patch with `pointer` the cell under
// the pointer. Saturates at the limits of int, far outside every world.
Cell pasteCorner(const FloatingPaste& paste, Cell pointer);
