// Rendering of the snapshot into the front buffer, grid, border and overlay.
#include "view/view.h"

#include "engine/population.h"
#include "engine/world.h"
#include "ground/clock.h"
#include "ground/drawstate.h"
#include "view/editview.h"
#include "view/statecolours.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

// The world as a plane centred on the origin, turned about its normal,
// tilted back and seen by a camera `cameraZ` away.
static void pushPerspectiveTransform(ViewFrame& frame) {
    const double aspect = state.windowHeight > 0 && state.windowWidth > 0
                              ? double(state.windowWidth) / state.windowHeight
                              : 1.0;  // a minimised window has no shape to keep
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(60.0, aspect, 1.0, 1500.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(state.cameraX, state.cameraY, state.cameraZ);
    glRotatef(state.tilt, 1.0f, 0.0f, 0.0f);
    glRotatef(state.rotation, 0.0f, 0.0f, 1.0f);
    glTranslatef(-(state.worldWidth / 2) - state.perspectiveShiftX,
                 -(state.worldHeight / 2) - state.perspectiveShiftY, 0.0f);
    // Picking unprojects the pointer with what this frame draws with.
    glGetDoublev(GL_MODELVIEW_MATRIX, frame.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, frame.projection);
    glGetIntegerv(GL_VIEWPORT, frame.viewport);
}

// Zoom and rotation act about the window centre; the pivot is kept for
// picking.
static void pushOrthographicTransform(ViewFrame& frame) {
    frame.pivotX = state.windowWidth / 2 - state.offsetX;
    frame.pivotY = state.windowHeight / 2 - state.offsetY;
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(state.offsetX, state.offsetY, 0.0f);
    glTranslatef(frame.pivotX, frame.pivotY, 0.0f);
    glScalef(state.zoom, state.zoom, 0.0f);
    glRotatef(state.rotation, 0.0f, 0.0f, 1.0f);
    glTranslatef(-frame.pivotX, -frame.pivotY, 0.0f);
}

static void popViewTransform() {
    glPopMatrix();
    if (state.perspective) {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
}

int samplesPerPixel(float zoom, float rotation) {
    const float size = std::fabs(zoom);
    if (size >= 1.0f || size == 0.0f || !std::isfinite(size))
        return 1;
    // A square cell turned off the axes holds a disc of its side's diameter,
    // which a lattice of spacing 1/n meets when 1/n <= side / sqrt 2.
    const bool square = std::fmod(rotation, 90.0f) == 0.0f;
    const float needed = std::ceil((square ? 1.0f : 1.4142136f) / size);
    return int(std::min(needed, float(largestSamplesPerPixel)));
}

// The world quad n x n times, each moved by a fraction of a pixel in the
// window's directions, in one glBegin: the pass (i, j) samples every pixel
// at (i + 1/2) / n, (j + 1/2) / n from its lower-left corner.
static void drawSampledWorldQuads(int n) {
    const float w = float(state.worldWidth);
    const float h = float(state.worldHeight);
    glBegin(GL_QUADS);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Moving the quad by -d pixels makes the pixel centre c show the
            // world at c + d; in world units that is R^-1 (-d) / zoom.
            const float dx = (i + 0.5f) / n - 0.5f;
            const float dy = (j + 0.5f) / n - 0.5f;
            const Point p = rotatePoint(-state.rotation, -dx / state.zoom, -dy / state.zoom);
            glTexCoord2f(0.0f, 0.0f); glVertex2f(p.x, p.y);
            glTexCoord2f(1.0f, 0.0f); glVertex2f(p.x + w, p.y);
            glTexCoord2f(1.0f, 1.0f); glVertex2f(p.x + w, p.y + h);
            glTexCoord2f(0.0f, 1.0f); glVertex2f(p.x, p.y + h);
        }
    }
    glEnd();
}

// Only live cells pass the alpha test; with GL_LINEAR the cut through the
// interpolated alpha gives rounded, merging cells. Their edges blend with
// the opposite edge only on a torus; in "Die" they blend with the texture's
// border colour, alpha 0, as the outside is dead.
//
// Below zoom 1 a pixel spans several cells, and its one sample would drop
// lone cells: the cells are drawn n x n times instead (samplesPerPixel),
// square, so that a pixel is lit where any cell it samples lives. Each
// pass covers only the world's picture, (zoom n)^2 of the world's cells:
// together about one sample per cell, and at zoom 1 and above the one pass
// of old.
//
// Rules of more than two states draw a texture of the cells in their
// colours (view/statecolours.h) in the snapshot's place, alpha 255 where a
// cell isn't dead: the alpha test and the filters cut it as the snapshot.
static void drawCells() {
    const int samples = state.perspective ? 1 : samplesPerPixel(state.zoom, state.rotation);
    const GLint filter = samples > 1 ? GL_NEAREST : GLint(state.cellFilter);
    const GLint wrap = state.wrapEdges ? GL_REPEAT : GL_CLAMP;
    const bool coloured = hasMoreStates(state.rule);
    GLint environment = GL_REPLACE;
    if (coloured) {
        bindStateColours();
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    } else {
        bindSnapshot();
    }
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glAlphaFunc(GL_GREATER, 0.3f);
    glEnable(GL_ALPHA_TEST);
    glColor4fv(cellColor);
    if (samples > 1)
        drawSampledWorldQuads(samples);
    else
        drawWorldQuad(0, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    if (coloured) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
        bindSnapshot();
    }
}

ViewFrame drawView() {
    ViewFrame frame = state.viewFrame;
    // Before the clear: reading the snapshot back would wait for it.
    if (hasMoreStates(state.rule))
        bindStateColours();
    glDrawBuffer(GL_FRONT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
    if (state.perspective)
        pushPerspectiveTransform(frame);
    else
        pushOrthographicTransform(frame);
    // The border goes under the cells, so that where it can't keep clear of
    // them (the perspective view) it hides none; the grid goes over them.
    const bool grid = state.zoom >= 8.0f && state.showGrid && !state.perspective;
    glColor3fv(gridColor);
    if (!grid && !state.unbounded)  // the plane has no edges to show
        drawBorder();
    drawCells();
    if (grid) {
        glColor3fv(gridColor);
        drawGrid(0, 0, state.worldWidth, state.worldHeight);
    }
    drawSelection();
    drawFloatingPaste(frame);
    popViewTransform();
    return frame;
}

void drawGrid(int x0, int y0, int x1, int y1) {
    glBegin(GL_LINES);
    for (int x = x0; x <= x1; ++x) {
        glVertex2i(x, y0);
        glVertex2i(x, y1);
    }
    for (int y = y0; y <= y1; ++y) {
        glVertex2i(x0, y);
        glVertex2i(x1, y);
    }
    glEnd();
}

// In the orthographic view the loop runs half a pixel outside the world's
// edges, through the centres of the pixels next to them, so it lights only
// pixels beside the world, whatever the zoom and turn.
void drawBorder() {
    const float zoom = std::fabs(state.zoom);
    const double margin = state.perspective || zoom == 0.0f ? 0.0 : 0.5 / zoom;
    const double right = state.worldWidth + margin;
    const double top = state.worldHeight + margin;
    glBegin(GL_LINE_LOOP);
    glVertex2d(-margin, -margin);
    glVertex2d(right, -margin);
    glVertex2d(right, top);
    glVertex2d(-margin, top);
    glEnd();
}

float generationRate(double generations, double milliseconds) {
    if (!(generations > 0.0 && milliseconds > 0.0))
        return 0.0f;
    return float(generations * 1000.0 / milliseconds);
}

// Two decimals at most, without trailing zeros: "2", "2.5", "1.33".
static std::string shortNumber(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string number = text;
    if (number.find('.') != std::string::npos) {
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.')
            number.pop_back();
    }
    return number == "-0" ? "0" : number;
}

std::string formatZoom(float zoom) {
    const double size = std::fabs(double(zoom));
    const std::string sign = zoom < 0.0f ? "-" : "";
    if (size >= 1.0 || size == 0.0 || !std::isfinite(size))
        return sign + shortNumber(size);
    const std::string cells = shortNumber(1.0 / size);
    return sign + (cells == "1" ? cells : "1/" + cells);  // just below 1
}

std::optional<Cell> fileCellOf(Cell cell, int worldWidth, int worldHeight) {
    if (cell == noCell || cell.x < 0 || cell.y < 0 || cell.x >= worldWidth ||
        cell.y >= worldHeight)
        return std::nullopt;
    return Cell{cell.x - worldWidth / 2, (worldHeight - 1) / 2 - cell.y};
}

// "  zoom: 2" in the flat view, whose zoom it is, and "  x: 12  y: -3"
// for the world's cell under the pointer.
static std::string viewFigures() {
    std::string figures;
    if (!state.perspective)
        figures += "  zoom: " + formatZoom(state.zoom);
    if (!state.pointerInside)
        return figures;
    const std::optional<Cell> cell =
        fileCellOf(windowToCell(state.pointerX, state.pointerY), state.worldWidth,
                   state.worldHeight);
    if (cell)
        figures += "  x: " + std::to_string(cell->x) + "  y: " + std::to_string(cell->y);
    return figures;
}

void formatInfo(std::int64_t now, char* text, std::size_t size) {
    // Differences in double: no signed overflow whatever the counters hold.
    const double generations = double(state.generation) - double(state.rateBaseGeneration);
    const double milliseconds = double(now) - double(state.rateBaseTime);
    std::snprintf(text, size, "gen: %" PRId64 "  fps: %.2f%s", state.generation - 1,
                  generationRate(generations, milliseconds), viewFigures().c_str());
}

// The overlay's first line starts at (infoLeft, infoBaseline); its box
// reaches this many pixels past the text to the right and above.
constexpr int infoLeft = 5;
constexpr int infoBaseline = 5;
constexpr int infoPadding = 4;

// Draws into the buffer drawView left selected, the front one. The
// modelview is the identity and the projection the reshape's, so (5, 5)
// is five pixels from the lower-left corner.
void drawInfo() {
    char text[infoSize];
    formatInfo(elapsedMilliseconds(), text, sizeof text);
    char status[statusSize];
    formatStatus(shownPopulation(), status, sizeof status);
    // Under a rule of more than two states a third line names the state Draw draws.
    const std::string drawing = drawStateLine(state.drawState, state.rule);
    const int lines = drawing.empty() ? 2 : 3;
    const int longest = int(std::max({std::strlen(text), std::strlen(status), drawing.size()}));
    // The prompt, when it shows, takes the bottom of the window.
    const int bottom = promptBoxHeight();
    glColor3fv(textBoxColor);
    glRecti(0, bottom, infoLeft + longest * glyphWidth + infoPadding,
            bottom + infoBaseline + (lines - 1) * overlayLineHeight + glyphAscent + infoPadding);
    glColor3fv(textColor);
    drawText(infoLeft, bottom + infoBaseline, text);
    drawText(infoLeft, bottom + infoBaseline + overlayLineHeight, status);
    if (!drawing.empty())
        drawText(infoLeft, bottom + infoBaseline + 2 * overlayLineHeight, drawing.c_str());
}

// A rule that would run past the window, such as a MAP rule's 89
// characters or a long one with letters, is cut to what fits beside the rest
// of the line, "..." in place of the rest: the window's edge would cut it
// without a sign, leaving what reads as another rule.
static std::string shownRule(std::size_t before) {
    std::string rule = formatStateRule(state.rule);
    constexpr std::size_t shortest = 12;  // "MAP", 6 characters of the table and "..."
    const std::size_t glyphs =
        std::size_t(std::max(0, (state.windowWidth - infoLeft - infoPadding) / glyphWidth));
    const std::size_t room = std::max(shortest, glyphs > before ? glyphs - before : 0);
    if (rule.size() > room)
        rule = rule.substr(0, room - 3) + "...";
    return rule;
}

void formatStatus(std::int64_t liveCells, char* text, std::size_t size) {
    char speed[32] = "stopped";
    if (state.running) {
        char rate[24];
        formatSpeed(currentSpeed(), rate, sizeof rate);
        std::snprintf(speed, sizeof speed, "speed: %s", rate);
    }
    char start[64];
    std::snprintf(start, sizeof start, "cells: %" PRId64 "  %s  rule: ", liveCells, speed);
    std::snprintf(text, size, "%s%s", start, shownRule(std::strlen(start)).c_str());
}

void drawText(int x, int y, const char* text) {
    glRasterPos2i(x, y);
    for (const char* c = text; *c != '\0'; ++c)
        glutBitmapCharacter(GLUT_BITMAP_9_BY_15, static_cast<unsigned char>(*c));
}
