#include "view/graph.h"

#include "view/view.h"

#include <GL/glut.h>

#include <algorithm>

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
        line.push_back({float(plot.x + x + 0.5), float(plot.y + y + 0.5)});
    }
}

// The vertices' memory grows to the most points a series holds, then stays.
static void drawGraphLine(const PixelBox& plot) {
    static std::vector<Point> line;
    traceGraphLine(state.populations, plot, line);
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

static void drawGraphLabels(const GraphLayout& layout, const GraphLabels& labels) {
    glColor3fv(textColor);
    drawText(layout.plot.x, layout.topBaseline, labels.highest.c_str());
    drawText(layout.plot.x, layout.bottomBaseline, labels.first.c_str());
    const int lastWidth = int(labels.last.size()) * glyphWidth;
    drawText(layout.plot.x + layout.plot.width - lastWidth, layout.bottomBaseline,
             labels.last.c_str());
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
    glColor3fv(textBoxColor);
    glRecti(box.x, box.y, box.x + box.width, box.y + box.height);
    drawGraphAxes(layout.plot);
    drawGraphLine(layout.plot);
    drawGraphLabels(layout, labelGraph(state.populations));
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
