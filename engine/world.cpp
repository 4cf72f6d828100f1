// Cell operations on the world region of the back buffer and the snapshot.
#include "engine/world.h"

#include "engine/home.h"
#include "engine/population.h"

#include <algorithm>
#include <cstdlib>

void setEngineGlState() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearStencil(0);
    // Single alpha bytes are read back tightly packed.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

void bindSnapshot() {
    static GLuint snapshot = 0;  // the texture name, made with the first call
    if (snapshot == 0)
        glGenTextures(1, &snapshot);
    glBindTexture(GL_TEXTURE_2D, snapshot);
}

void clearWorld() {
    enterWorld(WorldAccess::draw);
    glClear(GL_COLOR_BUFFER_BIT);
    leaveWorld();
    markWorldEmpty();
    state.generation = 0;
    resetRate();
    state.worldHolds = WorldHolds::counted;
}

bool insideWorld(Cell cell) {
    return cell.x >= 0 && cell.x < state.worldWidth && cell.y >= 0 && cell.y < state.worldHeight;
}

// Live and dead cells take the colours of every cell write; the states
// between their alpha bytes, which map onto the framebuffer's bytes exactly
// where a float may round.
static void useCellColor(int cellState) {
    if (cellState == aliveState || cellState == deadState)
        glColor4fv(cellState == aliveState ? liveColor : deadColor);
    else
        glColor4ub(255, 255, 255, alphaOfState(cellState));
}

void setCell(int x, int y, int cellState) {
    if (!insideWorld({x, y}))
        return;
    enterWorld(WorldAccess::draw);
    useCellColor(cellState);
    glBegin(GL_POINTS);
    glVertex2i(x, y);
    glEnd();
    leaveWorld();
    markCellsChanged(x, y, x, y);
}

void setCellsInState(const GLfloat* centres, int count, int cellState) {
    glPointSize(1.0f);
    glPushMatrix();
    glLoadIdentity();
    enterWorld(WorldAccess::draw);
    useCellColor(cellState);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, centres);
    glDrawArrays(GL_POINTS, 0, count);
    glDisableClientState(GL_VERTEX_ARRAY);
    leaveWorld();
    glPopMatrix();
    for (int i = 0; i < count; ++i) {
        const int x = int(centres[2 * i]);
        const int y = int(centres[2 * i + 1]);
        markCellsChanged(x, y, x, y);
    }
}

// A line between pixel centres lights every pixel it crosses but its last
// one, which GL leaves out so that joined lines meet without overlap; the
// point writes that one.
void drawStroke(int x0, int y0, int x1, int y1, int cellState) {
    useCellColor(cellState);
    enterWorld(WorldAccess::draw);
    glBegin(GL_LINES);
    glVertex2d(x0 + 0.5, y0 + 0.5);
    glVertex2d(x1 + 0.5, y1 + 0.5);
    glEnd();
    glBegin(GL_POINTS);
    glVertex2d(x1 + 0.5, y1 + 0.5);
    // An offscreen home is stored the other way up from a window, and
    // llvmpipe's line then leaves out its first pixel going down.
    if (worldHome() == WorldHome::framebuffer)
        glVertex2d(x0 + 0.5, y0 + 0.5);
    glEnd();
    leaveWorld();
    // The line and the point stay within the box of the two cells.
    markCellsChanged(x0, y0, x1, y1);
}

int readCellState(int x, int y) {
    GLubyte alpha = 0;
    enterWorld(WorldAccess::drawAndRead);
    glReadPixels(x, y, 1, 1, GL_ALPHA, GL_UNSIGNED_BYTE, &alpha);
    leaveWorld();
    return stateOfAlpha(alpha);
}

bool readCell(int x, int y) {
    return readCellState(x, y) != deadState;
}

void scatterCells(int count) {
    enterWorld(WorldAccess::draw);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_POINTS);
    for (int i = 0; i < count; ++i) {
        // y is drawn from the generator first; the order fixes the pattern.
        int y = std::rand() % state.worldHeight;
        int x = std::rand() % state.worldWidth;
        glVertex2i(x, y);
        markCellsChanged(x, y, x, y);
    }
    glEnd();
    leaveWorld();
}

void plantSeed(const Cell* cells, int length, int x0, int y0) {
    glPointSize(1.0f);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(x0, y0, 0.0f);
    enterWorld(WorldAccess::draw);
    glColor4fv(liveColor);
    glBegin(GL_POINTS);
    for (int i = 0; i < length; ++i) {
        glVertex2i(cells[i].x, cells[i].y);
        markCellsChanged(x0 + cells[i].x, y0 + cells[i].y, x0 + cells[i].x, y0 + cells[i].y);
    }
    glEnd();
    leaveWorld();
    glPopMatrix();
}

// The picture moves on to the newest generation when the world held it.
void refreshSnapshot() {
    bindSnapshot();
    enterWorld(WorldAccess::read);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 0, 0, state.worldWidth, state.worldHeight, 0);
    leaveWorld();
    noteSnapshotRefreshed();
    forgetStepCount();
    if (state.worldHolds == WorldHolds::nextGeneration)
        state.worldHolds = WorldHolds::counted;
}

void restoreWorld() {
    // Relies on the view having left the alpha and stencil tests off and all
    // colour channels writable, and on the step's GL_REPLACE environment.
    // The cells are copied exactly, whatever filter the view last set: with
    // GL_LINEAR a single cell would come back as two.
    bindSnapshot();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    enterWorld(WorldAccess::draw);
    glEnable(GL_TEXTURE_2D);
    drawWorldQuad(0, 0);
    glDisable(GL_TEXTURE_2D);
    leaveWorld();
    noteWorldRestored(snapshotFitsWorld());
    // The world is the picture again; a world one step ahead of it is now
    // one behind the counter, and the next step catches up.
    if (state.worldHolds == WorldHolds::nextGeneration)
        state.worldHolds = WorldHolds::shownGeneration;
}

bool snapshotFitsWorld() {
    bindSnapshot();
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    return width == state.worldWidth && height == state.worldHeight;
}

// llvmpipe cuts a primitive that crosses the edge of the viewport along
// that edge, and the pieces interpolate texture coordinates inexactly: one
// world quad shifted past the world's lower-left corner showed a neighbouring
// texel at about one pixel a column along a diagonal, in worlds such as
// 3072 x 2048. Quads inside the world are never cut, and tiles of this side
// at most sampled every texel exactly at every world size tried.
constexpr int largestQuadSide = 1024;

void addSnapshotQuads(CellBox box, int dx, int dy, bool wrap) {
    const int w = state.worldWidth;
    const int h = state.worldHeight;
    int x0 = std::max(box.x, 0);
    int y0 = std::max(box.y, 0);
    int x1 = std::min(box.x + box.width, w);
    int y1 = std::min(box.y + box.height, h);
    if (!wrap) {
        x0 = std::max(x0, dx);
        y0 = std::max(y0, dy);
        x1 = std::min(x1, w + dx);
        y1 = std::min(y1, h + dy);
    }
    // Neighbouring tiles share their integer corners, so each pixel is
    // covered once; GL_REPEAT folds coordinates outside 0 to 1 onto the torus.
    for (int ty0 = y0; ty0 < y1; ty0 += largestQuadSide) {
        const int ty1 = std::min(ty0 + largestQuadSide, y1);
        const float t0 = float(ty0 - dy) / h;
        const float t1 = float(ty1 - dy) / h;
        for (int tx0 = x0; tx0 < x1; tx0 += largestQuadSide) {
            const int tx1 = std::min(tx0 + largestQuadSide, x1);
            const float s0 = float(tx0 - dx) / w;
            const float s1 = float(tx1 - dx) / w;
            glTexCoord2f(s0, t0); glVertex2i(tx0, ty0);
            glTexCoord2f(s1, t0); glVertex2i(tx1, ty0);
            glTexCoord2f(s1, t1); glVertex2i(tx1, ty1);
            glTexCoord2f(s0, t1); glVertex2i(tx0, ty1);
        }
    }
}

// The passes' shift: with the outside dead, pixel (x, y) takes texel
// (x - dx, y - dy); on a torus it takes texel (x + dx, y + dy).
static void addPassQuads(const CellBox& box, int dx, int dy) {
    if (state.wrapEdges)
        addSnapshotQuads(box, -dx, -dy, true);
    else
        addSnapshotQuads(box, dx, dy, false);
}

void drawWorldQuad(int dx, int dy) {
    glBegin(GL_QUADS);
    addPassQuads({0, 0, state.worldWidth, state.worldHeight}, dx, dy);
    glEnd();
}

void drawBoxQuads(const std::vector<CellBox>& boxes, int dx, int dy) {
    glBegin(GL_QUADS);
    for (const CellBox& box : boxes)
        addPassQuads(box, dx, dy);
    glEnd();
}

namespace {

// The snapshot's texels, rows from the bottom, and its size.
std::vector<unsigned char> readSnapshotTexels(int* width, int* height) {
    bindSnapshot();
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<unsigned char> texels(std::size_t(w) * std::size_t(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!texels.empty())
        glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
    *width = w;
    *height = h;
    return texels;
}

}  // namespace

bool moveWorldInHome(int width, int height, int dx, int dy) {
    int oldWidth = 0, oldHeight = 0;
    const std::vector<unsigned char> old = readSnapshotTexels(&oldWidth, &oldHeight);
    if (!relocateWorld(width, height, dx, dy))
        return false;
    std::vector<unsigned char> moved(std::size_t(width) * std::size_t(height), 0);
    for (int y = std::max(0, -dy); y < std::min(oldHeight, height - dy); ++y)
        for (int x = std::max(0, -dx); x < std::min(oldWidth, width - dx); ++x)
            moved[std::size_t(y + dy) * std::size_t(width) + std::size_t(x + dx)] =
                old[std::size_t(y) * std::size_t(oldWidth) + std::size_t(x)];
    bindSnapshot();
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 moved.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    markWholeWorldChanged();
    noteSnapshotReplaced();
    forgetStepCount();
    return true;
}
