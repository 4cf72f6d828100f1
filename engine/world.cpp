// Cell operations on the world region of the back buffer and the snapshot.
#include "engine/world.h"
#include "app/clock.h"

#include <GL/glut.h>

#include <cstdlib>

void clearWorld() {
    glDrawBuffer(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT);
    state.generation = 0;
    state.rateBaseGeneration = 0;
    state.rateBaseTime = elapsedMilliseconds();
}

static void useCellColor(bool alive) {
    glColor4fv(alive ? liveColor : deadColor);
}

void setCell(int x, int y, bool alive) {
    if (x < 0 || x > state.worldWidth - 1 || y < 0 || y > state.worldHeight - 1)
        return;
    glDrawBuffer(GL_BACK);
    useCellColor(alive);
    glBegin(GL_POINTS);
    glVertex2i(x, y);
    glEnd();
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
}

void drawStroke(int x0, int y0, int x1, int y1, bool alive) {
    useCellColor(alive);
    glDrawBuffer(GL_BACK);
    glBegin(GL_LINES);
    glVertex2i(x0, y0);
    glVertex2i(x1, y1);
    glEnd();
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
    for (int i = 0; i < length; ++i)
        glVertex2i(cells[i].x, cells[i].y);
    glEnd();
    glPopMatrix();
}

void refreshSnapshot() {
    glReadBuffer(GL_BACK);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 0, 0, state.worldWidth, state.worldHeight, 0);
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
