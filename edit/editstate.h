// What the editing commands keep between events: the selection, a Select
// drag under way, the floating paste and Tessel's own copy. GL-free.
#pragma once

#include "edit/paste.h"

struct EditState {
    CellBox selection{0, 0, 0, 0};  // selected cells, inside the world; empty for none
    bool selecting = false;         // a Select drag runs
    Cell selectFrom = noCell;       // the cell the drag was pressed on
    bool selectMoved = false;       // the pointer moved since that press
    FloatingPaste paste;            // follows the pointer while floating
    bool copied = false;            // Tessel's own copy holds the last copy or cut
    CellPatch copy;
};
