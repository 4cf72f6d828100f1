// Reading back the cells the picture shows.
#include "engine/world.h"

#include "engine/home.h"

// Whether the next frame takes the picture from the world: an edit made
// since the last frame, while stopped or between the steps of a speed per
// second, waits there for that frame's refresh of the snapshot. A restore
// still to come draws the snapshot over it first, and a held world keeps
// the picture in the snapshot.
static bool pictureWaitsInWorld() {
    return state.snapshotStale && !steppingEveryFrame() && !worldAwaitsRestore();
}

std::vector<unsigned char> readShownCells() {
    const int w = state.worldWidth;
    const int h = state.worldHeight;
    std::vector<unsigned char> cells(std::size_t(w) * h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);  // rows of single bytes, no padding
    if (snapshotFitsWorld() && !pictureWaitsInWorld()) {  // binds the snapshot
        glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, cells.data());
        return cells;
    }
    // The snapshot is still that of the world before a size change, and the
    // view draws it stretched. Once the restore has drawn it into the world
    // the same way, and as no step has run since, the world is the picture;
    // before that the world is cleared and holds nothing of it.
    if (worldAwaitsRestore())
        return {};
    enterWorld(WorldAccess::read);
    glReadPixels(0, 0, w, h, GL_ALPHA, GL_UNSIGNED_BYTE, cells.data());
    leaveWorld();
    return cells;
}
