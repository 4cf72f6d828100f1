#include "view/graph.h"

#include "view/view.h"

#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

GraphLayout layOutGraph(int windowWidth, int windowHeight) {
    GraphLayout layout;
    const int width = std::max(0, std::min(graphWidth, windowWidth - 2 * graphMargin));
    const int height = std::max(0, std::min(graphHeight, windowHeight - 2 * graphMargin));
    layout.box = {windowWidth - graphMargin - width, windowHeight - graphMargin - height, width,
                  height};
    const int top = layout.box.y + height;
    layout.topBaseline = top - graphPadding - glyphAscent;
    layout.bottomBaseline = layout.box.y + graphPadding + glyphDescent;
    // The plot keeps clear of the labels' glyphs by the padding.
    const int plotTop = layout.topBaseline - glyphDescent - graphPadding;
    const int plotBottom = layout.bottomBaseline + glyphAscent + graphPadding;
    layout.plot = {layout.box.x + graphPadding, plotBottom, std::max(0, width - 2 * graphPadding),
                   std::max(0, plotTop - plotBottom)};
    return layout;
}

GraphLabels labelGraph(const PopulationSeries& series) {
    if (series.points.empty())
        return {};
    return {std::to_string(highestPopulation(series)) + " cells",
            "gen " + std::to_string(series.points.front().generation),
            "gen " + std::to_string(series.points.back().generation)};
}

void traceGraphLine(const PopulationSeries& series, const PixelBox& plot,
                    std::vector<Point>& line) {
    line.clear();
    if (series.points.empty())
        return;
    // In double: generations and populations far beyond a float's digits.
    const double first = double(series.points.front().generation);
    const double span = double(series.points.back().generation) - first;
    const double highest = double(highestPopulation(series));
    const double columns = std::max(0, plot.width - 1);
    const double rows = std::max(0, plot.height - 1);
    for (const PopulationPoint& point : series.points) {
        const double x = span > 0.0 ? (double(point.generation) - first) / span * columns : 0.0;
        const double y = highest > 0.0 ? double(point.population) / highest * rows : 0.0;
        const Point vertex{float(plot.x + x + 0.5), float(plot.y + y + 0.5)};
        // More points than columns: each vertex more in a column costs the
        // line a segment; the newest point of a column stands for it.
        if (!line.empty() && std::floor(line.back().x) == std::floor(vertex.x))
            line.back() = vertex;
        else
            line.push_back(vertex);
    }
}

// The series and the plot the line was last traced for, and its vertices:
// a frame whose points and plot are those of the frame before draws the
// same vertices again without tracing them. The memory grows to the most
// points a series holds, then stays.
struct TracedLine {
    std::vector<PopulationPoint> points;
    PixelBox plot{0, 0, 0, 0};
    std::vector<Point> vertices;
};

static bool samePixelBox(const PixelBox& a, const PixelBox& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

static const std::vector<Point>& graphLine(const PopulationSeries& series, const PixelBox& plot) {
    static TracedLine traced;
    if (traced.points != series.points || !samePixelBox(traced.plot, plot)) {
        traceGraphLine(series, plot, traced.vertices);
        traced.points = series.points;
        traced.plot = plot;
    }
    return traced.vertices;
}

static void drawGraphLine(const PixelBox& plot) {
    const std::vector<Point>& line = graphLine(state.populations, plot);
    if (line.empty())
        return;
    glColor3fv(graphLineColor);
    glBegin(line.size() == 1 ? GL_POINTS : GL_LINE_STRIP);
    for (const Point& vertex : line)
        glVertex2f(vertex.x, vertex.y);
    glEnd();
}

// The axes run through the centres of the plot's left column and bottom row.
static void drawGraphAxes(const PixelBox& plot) {
    const float left = plot.x + 0.5f;
    const float bottom = plot.y + 0.5f;
    glColor3fv(graphAxisColor);
    glBegin(GL_LINE_STRIP);
    glVertex2f(left, float(plot.y + plot.height));
    glVertex2f(left, bottom);
    glVertex2f(float(plot.x + plot.width), bottom);
    glEnd();
}

// The labels' glyphs, GLUT_BITMAP_9_BY_15's printable characters, copied
// once from the picture into a texture, so that a frame draws the labels as
// textured quads in one go: drawn as bitmaps, every label costs llvmpipe a
// texture of its own and a draw with its own state in every frame. The
// glyphs lie in cells of glyphWidth x glyphCellHeight, atlasColumns to a
// row, each cell's bottom row glyphDescent below the baseline. A texture of
// powers of two, as GL 1.1 has them.
constexpr unsigned char firstGlyph = ' ';
constexpr unsigned char lastGlyph = '~';
constexpr int glyphCellHeight = glyphAscent + glyphDescent;
constexpr int atlasColumns = 16;
constexpr int atlasRows = (lastGlyph - firstGlyph + atlasColumns) / atlasColumns;
constexpr int atlasWidth = 256;
constexpr int atlasHeight = 128;
static_assert(atlasColumns * glyphWidth <= atlasWidth && atlasRows * glyphCellHeight <= atlasHeight,
              "the glyph cells fit the texture");

// A texel's column and row in the glyphs' texture.
struct Texel {
    int x, y;
};

// The lower-left corner of the cell of printable character c.
static Texel glyphCell(unsigned char c) {
    const int index = c - firstGlyph;
    return {index % atlasColumns * glyphWidth, index / atlasColumns * glyphCellHeight};
}

constexpr int glyphsWidth = atlasColumns * glyphWidth;
constexpr int glyphsHeight = atlasRows * glyphCellHeight;

// Draws the glyphs as glutBitmapCharacter does, in textColor on alpha 0,
// at the box's lower-left corner, which the box covers next, and copies
// them into `texture`: alpha above 0 marks a glyph's pixels.
static void copyGlyphs(const PixelBox& box, GLuint texture) {
    GLint drawBuffer = GL_FRONT;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);  // once: the copy reads where the graph draws
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_PIXEL_MODE_BIT | GL_TEXTURE_BIT);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    glRecti(box.x, box.y, box.x + glyphsWidth, box.y + glyphsHeight);
    glColor3fv(textColor);
    for (int c = firstGlyph; c <= lastGlyph; ++c) {
        const Texel cell = glyphCell(static_cast<unsigned char>(c));
        glRasterPos2i(box.x + cell.x, box.y + cell.y + glyphDescent);
        glutBitmapCharacter(GLUT_BITMAP_9_BY_15, c);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, atlasWidth, atlasHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glReadBuffer(GLenum(drawBuffer));
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, box.x, box.y, glyphsWidth, glyphsHeight);
    glPopAttrib();
}

// The texture of the glyphs, made in the first frame whose box holds them,
// in the window's context; 0 until then.
static GLuint glyphTexture(const PixelBox& box) {
    static int window = 0;
    static GLuint texture = 0;
    if (texture != 0 && window == glutGetWindow())
        return texture;
    if (box.width < glyphsWidth || box.height < glyphsHeight)
        return 0;
    window = glutGetWindow();
    glGenTextures(1, &texture);
    copyGlyphs(box, texture);
    return texture;
}

// The quads of the glyphs of `text`, baseline start at window pixel (x, y),
// each over its glyph's cell; a space lights nothing and takes none.
static void addLabelQuads(int x, int y, const std::string& text) {
    const int bottom = y - glyphDescent;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c > firstGlyph && c <= lastGlyph) {
            const Texel cell = glyphCell(c);
            const float s0 = float(cell.x) / atlasWidth;
            const float s1 = float(cell.x + glyphWidth) / atlasWidth;
            const float t0 = float(cell.y) / atlasHeight;
            const float t1 = float(cell.y + glyphCellHeight) / atlasHeight;
            glTexCoord2f(s0, t0); glVertex2i(x, bottom);
            glTexCoord2f(s1, t0); glVertex2i(x + glyphWidth, bottom);
            glTexCoord2f(s1, t1); glVertex2i(x + glyphWidth, bottom + glyphCellHeight);
            glTexCoord2f(s0, t1); glVertex2i(x, bottom + glyphCellHeight);
        }
        x += glyphWidth;
    }
}

// Only the glyphs' own pixels pass the alpha test, in the colour they were
// drawn in: the same pixels as bitmaps of the same text would light.
static void drawLabelsFromTexture(GLuint texture, const GraphLayout& layout,
                                  const GraphLabels& labels, int lastX) {
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_ALPHA_TEST);
    glBegin(GL_QUADS);
    addLabelQuads(layout.plot.x, layout.topBaseline, labels.highest);
    addLabelQuads(layout.plot.x, layout.bottomBaseline, labels.first);
    addLabelQuads(lastX, layout.bottomBaseline, labels.last);
    glEnd();
    glPopAttrib();
}

// Until a frame's box holds the glyphs' texture, the labels are bitmaps.
static void drawGraphLabels(GLuint glyphs, const GraphLayout& layout, const GraphLabels& labels) {
    const int lastX = layout.plot.x + layout.plot.width - int(labels.last.size()) * glyphWidth;
    if (glyphs != 0) {
        drawLabelsFromTexture(glyphs, layout, labels, lastX);
        return;
    }
    glColor3fv(textColor);
    drawText(layout.plot.x, layout.topBaseline, labels.highest.c_str());
    drawText(layout.plot.x, layout.bottomBaseline, labels.first.c_str());
    drawText(lastX, layout.bottomBaseline, labels.last.c_str());
}

void drawGraph() {
    const GraphLayout layout = layOutGraph(state.windowWidth, state.windowHeight);
    const PixelBox& box = layout.box;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, std::max(state.windowWidth, 1), 0.0, std::max(state.windowHeight, 1), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const GLuint glyphs = glyphTexture(box);  // before the box, which covers the copy
    glColor3fv(textBoxColor);
    glRecti(box.x, box.y, box.x + box.width, box.y + box.height);
    drawGraphAxes(layout.plot);
    drawGraphLine(layout.plot);
    drawGraphLabels(glyphs, layout, labelGraph(state.populations));
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
