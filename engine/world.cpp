// Cell operations on the world region of the back buffer and the snapshot.
#include "engine/world.h"
#include "app/speed.h"
#include "app/worldstate.h"

#include <GL/glut.h>

#include <algorithm>
#include <cstdlib>

void clearWorld() {
    glDrawBuffer(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT);
    markWorldEmpty();
    state.generation = 0;
    resetRate();
    state.worldHolds = WorldHolds::counted;
}

bool insideWorld(Cell cell) {
    return cell.x >= 0 && cell.x < state.worldWidth && cell.y >= 0 && cell.y < state.worldHeight;
}

static void useCellColor(bool alive) {
    glColor4fv(alive ? liveColor : deadColor);
}

void setCell(int x, int y, bool alive) {
    if (!insideWorld({x, y}))
        return;
    glDrawBuffer(GL_BACK);
    useCellColor(alive);
    glBegin(GL_POINTS);
    glVertex2i(x, y);
    glEnd();
    markCellsChanged(x, y, x, y);
}

void setLiveCells(const GLfloat* centres, int count) {
    glPointSize(1.0f);
    glPushMatrix();
    glLoadIdentity();
    glDrawBuffer(GL_BACK);
    glColor4fv(liveColor);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, centres);
    glDrawArrays(GL_POINTS, 0, count);
    glDisableClientState(GL_VERTEX_ARRAY);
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
void drawStroke(int x0, int y0, int x1, int y1, bool alive) {
    useCellColor(alive);
    glDrawBuffer(GL_BACK);
    glBegin(GL_LINES);
    glVertex2d(x0 + 0.5, y0 + 0.5);
    glVertex2d(x1 + 0.5, y1 + 0.5);
    glEnd();
    glBegin(GL_POINTS);
    glVertex2d(x1 + 0.5, y1 + 0.5);
    glEnd();
    // The line and the point stay within the box of the two cells.
    markCellsChanged(x0, y0, x1, y1);
}

bool readCell(int x, int y) {
    GLubyte alpha = 0;
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_ALPHA, GL_UNSIGNED_BYTE, &alpha);
    return alpha != 0;
}

void scatterCells(int count) {
    glDrawBuffer(GL_BACK);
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
}

void plantSeed(const Cell* cells, int length, int x0, int y0) {
    glPointSize(1.0f);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(x0, y0, 0.0f);
    glDrawBuffer(GL_BACK);
    glColor4fv(liveColor);
    glBegin(GL_POINTS);
    for (int i = 0; i < length; ++i) {
        glVertex2i(cells[i].x, cells[i].y);
        markCellsChanged(x0 + cells[i].x, y0 + cells[i].y, x0 + cells[i].x, y0 + cells[i].y);
    }
    glEnd();
    glPopMatrix();
}

// The picture moves on to the newest generation when the world held it.
void refreshSnapshot() {
    glReadBuffer(GL_BACK);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 0, 0, state.worldWidth, state.worldHeight, 0);
    noteSnapshotRefreshed();
    if (state.worldHolds == WorldHolds::nextGeneration)
        state.worldHolds = WorldHolds::counted;
}

void restoreWorld() {
    // Relies on the view having left the alpha and stencil tests off and all
    // colour channels writable, and on the step's GL_REPLACE environment.
    // The cells are copied exactly, whatever filter the view last set: with
    // GL_LINEAR a single cell would come back as two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glDrawBuffer(GL_BACK);
    glEnable(GL_TEXTURE_2D);
    drawWorldQuad(0, 0);
    glDisable(GL_TEXTURE_2D);
    noteWorldRestored(snapshotFitsWorld());
    // The world is the picture again; a world one step ahead of it is now
    // one behind the counter, and the next step catches up.
    if (state.worldHolds == WorldHolds::nextGeneration)
        state.worldHolds = WorldHolds::shownGeneration;
}

bool snapshotFitsWorld() {
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    return width == state.worldWidth && height == state.worldHeight;
}

bool canEditWorld() {
    return !worldHeld();
}

// A stale snapshot lacks an edit made while running, which waits in the
// newest generation for the frame; bringing the snapshot back would lose it.
// Between the steps of a speed per second the picture stands still as when
// stopped, and edits work the same way.
bool prepareEdit() {
    if (!canEditWorld())
        return false;
    if (steppingEveryFrame() || state.snapshotStale ||
        state.worldHolds != WorldHolds::nextGeneration)
        return true;
    restoreWorld();
    return true;
}

void drawWorldQuad(int dx, int dy) {
    const int w = state.worldWidth;
    const int h = state.worldHeight;
    glBegin(GL_QUADS);
    if (state.wrapEdges) {
        // GL_REPEAT folds the shifted coordinates back: a torus.
        const float s0 = float(dx) / w;
        const float t0 = float(dy) / h;
        glTexCoord2f(s0, t0);               glVertex2i(0, 0);
        glTexCoord2f(s0 + 1.0f, t0);        glVertex2i(w, 0);
        glTexCoord2f(s0 + 1.0f, t0 + 1.0f); glVertex2i(w, h);
        glTexCoord2f(s0, t0 + 1.0f);        glVertex2i(0, h);
    } else {
        // What is shifted past an edge is lost: the outside counts as dead.
        glTexCoord2f(0.0f, 0.0f); glVertex2i(dx, dy);
        glTexCoord2f(1.0f, 0.0f); glVertex2i(dx + w, dy);
        glTexCoord2f(1.0f, 1.0f); glVertex2i(dx + w, dy + h);
        glTexCoord2f(0.0f, 1.0f); glVertex2i(dx, dy + h);
    }
    glEnd();
}

void drawBoxQuads(const std::vector<CellBox>& boxes, int dx, int dy) {
    const float w = float(state.worldWidth);
    const float h = float(state.worldHeight);
    glBegin(GL_QUADS);
    for (CellBox box : boxes) {
        int x0 = box.x;
        int y0 = box.y;
        int x1 = box.x + box.width;
        int y1 = box.y + box.height;
        // Pixel (x, y) takes texel (x + dx, y + dy) folded over the edges, as
        // in drawWorldQuad; without wrapping it takes texel (x - dx, y - dy)
        // where that lies inside the world and nothing elsewhere.
        float s0 = float(x0 + dx) / w;
        float t0 = float(y0 + dy) / h;
        if (!state.wrapEdges) {
            x0 = std::max(x0, dx);
            y0 = std::max(y0, dy);
            x1 = std::min(x1, dx + state.worldWidth);
            y1 = std::min(y1, dy + state.worldHeight);
            if (x0 >= x1 || y0 >= y1)
                continue;
            s0 = float(x0 - dx) / w;
            t0 = float(y0 - dy) / h;
        }
        const float s1 = s0 + float(x1 - x0) / w;
        const float t1 = t0 + float(y1 - y0) / h;
        glTexCoord2f(s0, t0); glVertex2i(x0, y0);
        glTexCoord2f(s1, t0); glVertex2i(x1, y0);
        glTexCoord2f(s1, t1); glVertex2i(x1, y1);
        glTexCoord2f(s0, t1); glVertex2i(x0, y1);
    }
    glEnd();
}
