// The editing marks over the picture: the selection and the floating paste.
#pragma once

#include "ground/state.h"

// Both are drawn in world units under the view's transform, in every view
// mode, into the buffer the view draws into.

// The selected box as an outline with a faint fill over its cells.
void drawSelection();

// The floating paste's live cells in a colour of their own, with its box
// outlined, placed as a click at the pointer would place it; nothing where
// no cell lies under the pointer.
void drawFloatingPaste(const ViewFrame& frame);
