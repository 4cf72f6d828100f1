// The population graph (G): the population of every generation since the
// last load, clear or world size (state.populations) as a line on a dark
// box in the window's top-right corner, opposite the overlay.
#pragma once

#include "ground/populations.h"
#include "ground/state.h"

#include <string>
#include <vector>

// Pixels from the window's top and right edges to the graph's box, the
// box's largest size, and its padding around the labels and the plot.
constexpr int graphMargin = 4;
constexpr int graphWidth = 240;
constexpr int graphHeight = 120;
constexpr int graphPadding = 6;

// The line, and the axes along the plot's left and bottom edges.
constexpr GLfloat graphLineColor[3] = {1.0f, 0.8f, 0.0f};
constexpr GLfloat graphAxisColor[3] = {0.5f, 0.5f, 0.5f};

// Window pixels (GL coordinates, y up), lower-left corner and size.
struct PixelBox {
    int x, y, width, height;
};

// Where a windowWidth x windowHeight window draws the graph: the dark box,
// at most graphWidth x graphHeight and graphMargin from the top-right
// corner; inside it the plot, between the top label's line and the bottom
// labels' line; and the baselines of those labels. GL-free.
struct GraphLayout {
    PixelBox box;
    PixelBox plot;
    int topBaseline;
    int bottomBaseline;
};
GraphLayout layOutGraph(int windowWidth, int windowHeight);

// The axes' labels: the highest population at the plot's top left
// ("180 cells"), and the first and last generation below its left and
// right ends ("gen 0", "gen 1103"); all empty for no points. GL-free.
struct GraphLabels {
    std::string highest;
    std::string first;
    std::string last;
};
GraphLabels labelGraph(const PopulationSeries& series);

// The line's vertices in window pixels, at pixel centres, one per point
// and at most one per pixel column (the newest point of a column stands for
// the column), into `line` (emptied first, so that a frame reuses its
// memory): the first generation at the plot's left column, the last at its
// right, population 0 on its bottom row and the highest on its top row. A
// single generation lies at the left. GL-free.
void traceGraphLine(const PopulationSeries& series, const PixelBox& plot,
                    std::vector<Point>& line);

// Draws the graph of state.populations into the buffer the view left
// selected, over the picture, with its own projection; puts back the
// matrices and the texture state it found. The first frame whose box holds
// the labels' glyphs copies them into a texture of its own, under the box.
void drawGraph();
