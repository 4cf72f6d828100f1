// Reading back the cells the picture shows.
#include "engine/world.h"

std::vector<unsigned char> readShownCells() {
    const int w = state.worldWidth;
    const int h = state.worldHeight;
    std::vector<unsigned char> cells(std::size_t(w) * h);
    GLint snapshotWidth = 0, snapshotHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &snapshotWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &snapshotHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);  // rows of single bytes, no padding
    if (snapshotWidth == w && snapshotHeight == h) {
        glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, cells.data());
    } else {
        // The snapshot is still that of the world before a size change: the
        // view draws it stretched, as the reshape's restore drew it into
        // the world, and no step has run since. The world is the picture.
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_ALPHA, GL_UNSIGNED_BYTE, cells.data());
    }
    return cells;
}
