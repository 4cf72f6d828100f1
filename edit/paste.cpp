/*
 * Keeps a floating patch placed by its corner's offset from the pointer, so a turn changes only
 * the offset and the patch, and the pointer is added when the corner is asked for.
 */
#include "edit/paste.h"

#include "edit/selection.h"

#include <algorithm>
#include <utility>

FloatingPaste floatPatch(CellPatch patch) {
    FloatingPaste paste;
    paste.floating = true;
    // The patch's top row is height - 1 above its corner: a patch 3 high gets offset y -2.
    paste.offset = {0, 1 - patch.height};
    paste.patch = std::move(patch);
    return paste;
}

void turnFloatingPaste(FloatingPaste& paste, PatchTurn turn) {
    if (turn == PatchTurn::clockwise || turn == PatchTurn::anticlockwise) {
        // Needs the sides from before the turn, so it must run before the patch is replaced; flips
        // keep the box.
        const CellBox box = turnedBox(
            {paste.offset.x, paste.offset.y, paste.patch.width, paste.patch.height});
        paste.offset = {box.x, box.y};
    }
    paste.patch = turnedPatch(paste.patch, turn);
}

static int addSaturated(int a, int b) {
    const long long sum = (long long)a + b;
    return int(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

Cell pasteCorner(const FloatingPaste& paste, Cell pointer) {
    return {addSaturated(pointer.x, paste.offset.x), addSaturated(pointer.y, paste.offset.y)};
}
