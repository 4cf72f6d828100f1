// Drops become the commands they stand for.
#include "world/drops.h"

#include "desktop/dragdrop.h"
#include "ground/state.h"
#include "ground/text.h"
#include "world/edits.h"
#include "world/files.h"

#include <cstdio>
#include <string>

namespace {

void openDrop(const Drop& drop) {
    switch (drop.kind) {
    case DropKind::file:
        if (drop.filesNamed > 1)
            tellLine(stdout, "Dropped " + std::to_string(drop.filesNamed) +
                                 " files; Tessel opens the first");
        openPattern(drop.content);
        break;
    case DropKind::text:
        // The source held the pointer during the drag; the paste floats
        // where it was let go.
        state.pointerX = drop.x;
        state.pointerY = drop.y;
        floatPastedText(drop.content, PastedFrom::drop);
        break;
    case DropKind::nothing:
        tellLine(stdout, "Nothing dropped: " + drop.problem);
        break;
    }
}

}  // namespace

void takeDrops() {
    while (const std::optional<Drop> drop = takeDrop())
        openDrop(*drop);
}
