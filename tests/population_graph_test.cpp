// The population graph in the real window: the points it records against
// the populations of a CPU reference run, their bound over a long run, the
// starts that empty it, and its picture read back.
#include "app/shell.h"
#include "engine/world.h"
#include "input/keyboard.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"
#include "view/graph.h"
#include "view/view.h"

#include <GL/glut.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<PopulationPoint>;

void press(char key) {
    onKey(static_cast<unsigned char>(key), 0, 0);
}

std::int64_t liveCount(const Cells& cells) {
    std::int64_t count = 0;
    for (unsigned char cell : cells)
        count += cell != 0;
    return count;
}

// A soup in the middle of the world that lives some hundreds of
// generations, far from the edges.
Cells startCells() {
    return cellsFromText(256, 256, 120, 120, {".**", "**.", ".*."});  // an R-pentomino
}

// The populations of generations 0 to `last` of `start`, on the CPU.
std::vector<std::int64_t> referencePopulations(const Cells& start, int last) {
    std::vector<std::int64_t> populations;
    Cells cells = start;
    for (int g = 0; g <= last; ++g) {
        populations.push_back(liveCount(cells));
        cells = stepReference(cells, 256, 256, false);
    }
    return populations;
}

// The picture shows `start` as generation 0, the world holds generation 1.
void startWith(const Cells& start) {
    writeWorld(start);
    state.generation = 0;
    stepGeneration();
    onDisplay();
}

// Frames as the running program draws them, until the picture shows
// generation `last` or beyond.
void runFramesTo(std::int64_t last) {
    while (state.generation - 1 < last)
        onDisplay();
}

using PopulationGraph = GlTest;

// At one generation a frame and at several, overlay and graph shown or
// not: every generation the picture showed, with its population.
TEST_F(PopulationGraph, RecordsThePopulationOfEveryGenerationShown) {
    struct Case {
        const char* name;
        int speedAbove;  // rungs above full speed: 1 two a frame, 3 eight
        bool showInfo, showGraph;
        int every;
    };
    const Case cases[] = {
        {"one a frame, nothing shown", 0, false, false, 1},
        {"one a frame, graph shown", 0, false, true, 1},
        {"one a frame, overlay shown", 0, true, false, 1},
        {"eight a frame", 3, false, false, 8},
        {"two a frame, both shown", 1, true, true, 2},
    };
    const int last = 400;
    const std::vector<std::int64_t> populations = referencePopulations(startCells(), last);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgram();
        state.showInfo = c.showInfo;
        state.showGraph = c.showGraph;
        startWith(startCells());
        state.speed = fullSpeed + c.speedAbove;
        state.running = true;
        runFramesTo(last);
        Points expected;
        for (int g = 0; g <= last; g += c.every)
            expected.push_back({g, populations[std::size_t(g)]});
        EXPECT_EQ(state.populations.points, expected);
    }
}

// A run past the bound keeps its first and newest generations, evenly
// thinned in between, each point the population of its generation.
TEST_F(PopulationGraph, ALongRunStaysWithinTheBound) {
    const int last = 1500;
    const std::vector<std::int64_t> populations = referencePopulations(startCells(), last);
    startWith(startCells());
    state.running = true;
    std::size_t most = 0;
    while (state.generation - 1 < last) {
        onDisplay();
        most = std::max(most, state.populations.points.size());
    }
    EXPECT_LE(most, largestPopulationPoints);
    EXPECT_EQ(state.populations.stride, 4);
    Points expected;
    for (int g = 0; g <= last; g += 4)
        expected.push_back({g, populations[std::size_t(g)]});
    EXPECT_EQ(state.populations.points, expected);
}

// c, a world size and a load start the graph again; an edit of the
// generation on screen replaces its point.
TEST_F(PopulationGraph, StartsAgainAfterAClearAndReplacesAnEditedGeneration) {
    startWith(startCells());
    press('g');
    runFramesTo(20);
    press('g');
    onDisplay();
    ASSERT_EQ(state.populations.points.size(), 21u);
    press('c');
    onDisplay();
    state.showGraph = true;  // counted while stopped only when someone looks
    onDisplay();
    EXPECT_EQ(state.populations.points, (Points{{0, 0}}));
    press('z');
    onDisplay();
    const Cells scatteredCells = readSnapshot();
    const std::int64_t scattered = liveCount(scatteredCells);
    EXPECT_EQ(state.populations.points, (Points{{0, scattered}}));
    press(' ');
    onDisplay();
    EXPECT_EQ(state.populations.points,
              (Points{{0, scattered},
                      {1, liveCount(stepReference(scatteredCells, 256, 256, false))}}));
}

TEST(GraphLayout, TheDefaultWindowAndSmallerOnes) {
    struct Case {
        int width, height;
        PixelBox box, plot;
        int topBaseline, bottomBaseline;
    };
    const Case cases[] = {
        {512, 512, {268, 388, 240, 120}, {274, 414, 228, 68}, 491, 397},
        {1024, 600, {780, 476, 240, 120}, {786, 502, 228, 68}, 579, 485},
        {128, 128, {4, 4, 120, 120}, {10, 30, 108, 68}, 107, 13},
    };
    for (const Case& c : cases) {
        const GraphLayout layout = layOutGraph(c.width, c.height);
        const PixelBox* boxes[][2] = {{&layout.box, &c.box}, {&layout.plot, &c.plot}};
        for (const auto& pair : boxes) {
            EXPECT_EQ(pair[0]->x, pair[1]->x) << c.width << " x " << c.height;
            EXPECT_EQ(pair[0]->y, pair[1]->y) << c.width << " x " << c.height;
            EXPECT_EQ(pair[0]->width, pair[1]->width) << c.width << " x " << c.height;
            EXPECT_EQ(pair[0]->height, pair[1]->height) << c.width << " x " << c.height;
        }
        EXPECT_EQ(layout.topBaseline, c.topBaseline);
        EXPECT_EQ(layout.bottomBaseline, c.bottomBaseline);
    }
}

TEST(GraphLabels, HighestPopulationAndGenerationRange) {
    PopulationSeries series;
    EXPECT_EQ(labelGraph(series).highest, "");
    recordPopulation(series, -1, 5);
    recordPopulation(series, 0, 180);
    recordPopulation(series, 1103, 116);
    const GraphLabels labels = labelGraph(series);
    EXPECT_EQ(labels.highest, "180 cells");
    EXPECT_EQ(labels.first, "gen -1");
    EXPECT_EQ(labels.last, "gen 1103");
}

// Closer than a pixel apart the points would light the same column again:
// each column keeps the newest of its points, the last column the newest
// of all. Over two points a column the line is the one over every other.
TEST(GraphLine, AtMostOneVertexAPixelColumn) {
    struct Case {
        const char* name;
        Points points;
        std::vector<Point> line;
    };
    const std::vector<Point> everyOther = {
        {10.5f, 20.5f}, {11.5f, 22.5f}, {12.5f, 24.5f}, {13.5f, 26.5f}, {14.5f, 28.5f}};
    const Case cases[] = {
        {"a point a column", {{0, 0}, {1, 2}, {2, 4}, {3, 6}, {4, 8}}, everyOther},
        {"two points a column",
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}},
         everyOther},
        {"two in the middle column",
         {{0, 8}, {1, 0}, {2, 8}, {3, 0}, {4, 8}, {5, 0}},
         {{10.5f, 28.5f}, {11.3f, 20.5f}, {12.9f, 20.5f}, {13.7f, 28.5f}, {14.5f, 20.5f}}},
        {"one generation", {{3, 8}}, {{10.5f, 28.5f}}},
    };
    const PixelBox plot{10, 20, 5, 9};  // 4 columns and 8 rows from the first to the last
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopulationSeries series;
        series.points = c.points;
        std::vector<Point> line;
        traceGraphLine(series, plot, line);
        ASSERT_EQ(line.size(), c.line.size());
        for (std::size_t i = 0; i < line.size(); ++i) {
            EXPECT_FLOAT_EQ(line[i].x, c.line[i].x) << "vertex " << i;
            EXPECT_FLOAT_EQ(line[i].y, c.line[i].y) << "vertex " << i;
        }
    }
}

bool isColour(const Picture& picture, int x, int y, const GLfloat (&colour)[3]) {
    for (int i = 0; i < 3; ++i)
        if (picture.at(x, y)[i] != int(colour[i] * 255.0f + 0.5f))
            return false;
    return true;
}

// The pixels of the graph's line colour.
std::set<std::pair<int, int>> linePixels(const Picture& picture) {
    std::set<std::pair<int, int>> pixels;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (isColour(picture, x, y, graphLineColor))
                pixels.insert({x, y});
    return pixels;
}

// The graph over an empty world: its box in the top-right corner, the line
// where its points put it, and nothing of it anywhere else.
TEST_F(PopulationGraph, ItsPictureIsALineOnADarkBoxInTheTopRightCorner) {
    const GraphLayout layout = layOutGraph(512, 512);
    const PixelBox& plot = layout.plot;
    const int topRow = plot.y + plot.height - 1;
    // Each segment lights the pixels from its first vertex up to its last.
    std::set<std::pair<int, int>> flat, rising;
    for (int x = plot.x; x < plot.x + plot.width - 1; ++x)
        flat.insert({x, topRow});
    for (int i = 0; i < 67; ++i)
        rising.insert({plot.x + i, plot.y + i});
    for (int i = 67; i < plot.width - 1; ++i)
        rising.insert({plot.x + i, topRow});
    struct Case {
        const char* name;
        Points points;
        std::set<std::pair<int, int>> line;
    };
    const Case cases[] = {
        {"a still life", {{0, 5}, {9, 5}, {30, 5}}, flat},
        // A generation a column and a cell a row, then level.
        {"a rise", {{0, 0}, {67, 67}, {227, 67}}, rising},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgram();
        onDisplay();
        const Picture without = readPicture();
        state.showGraph = true;
        state.populations.points = c.points;
        state.populations.stride = 1;
        // No step or count this frame: the points stay as set.
        state.viewFrame = drawView();
        drawGraph();
        glFinish();
        const Picture with = readPicture();
        EXPECT_EQ(linePixels(with), c.line);
        const PixelBox& box = layout.box;
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                const bool inBox = x >= box.x && x < box.x + box.width && y >= box.y &&
                                   y < box.y + box.height;
                if (!inBox) {
                    ASSERT_TRUE(std::equal(with.at(x, y), with.at(x, y) + 3, without.at(x, y)))
                        << "beside the box at " << x << ", " << y;
                }
            }
        // The box's corners and the plot's inside away from the line.
        for (const auto& [x, y] : {std::pair{box.x, box.y}, {box.x + box.width - 1, box.y},
                                   {box.x, box.y + box.height - 1},
                                   {box.x + box.width - 1, box.y + box.height - 1},
                                   {plot.x + 10, plot.y + 40}})
            EXPECT_TRUE(isColour(with, x, y, textBoxColor)) << x << ", " << y;
        // The axes along the plot's left column and bottom row.
        EXPECT_TRUE(isColour(with, plot.x, plot.y + 20, graphAxisColor));
        EXPECT_TRUE(isColour(with, plot.x + 50, plot.y, graphAxisColor));
    }
}

// The labels read as GLUT's bitmap glyphs of the same text draw them, pixel
// for pixel, in windows large enough for the glyphs' texture and in one
// too small for it, before the texture is made and after; and the graph
// draws nothing beside its box, in the frame that makes the texture too.
TEST_F(PopulationGraph, ItsLabelsAreGlutsGlyphsPixelForPixel) {
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {
        {"too small for the texture, before it", 128, 128},
        {"the default window", 512, 512},
        {"too small for the texture, after it", 128, 128},
        {"wide", 1024, 600},
    };
    // "1234567890 cells", "gen -7" and "gen 9876543": every glyph a label has.
    const Points points = {{-7, 5}, {3, 1234567890}, {9876543, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgram(256, 256, c.width, c.height);
        state.populations.points = points;
        state.viewFrame = drawView();
        const Picture without = readPicture();
        state.viewFrame = drawView();
        drawGraph();
        const Picture with = readPicture();
        // The same labels as bitmaps, where the graph puts them, on its box.
        const GraphLayout layout = layOutGraph(c.width, c.height);
        const GraphLabels labels = labelGraph(state.populations);
        state.viewFrame = drawView();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0.0, c.width, 0.0, c.height, -1.0, 1.0);
        glColor3fv(textBoxColor);
        glRecti(layout.box.x, layout.box.y, layout.box.x + layout.box.width,
                layout.box.y + layout.box.height);
        glColor3fv(textColor);
        drawText(layout.plot.x, layout.topBaseline, labels.highest.c_str());
        drawText(layout.plot.x, layout.bottomBaseline, labels.first.c_str());
        drawText(layout.plot.x + layout.plot.width - int(labels.last.size()) * glyphWidth,
                 layout.bottomBaseline, labels.last.c_str());
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        const Picture bitmaps = readPicture();
        const PixelBox& box = layout.box;
        int glyphPixels = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const bool inBox = x >= box.x && x < box.x + box.width && y >= box.y &&
                                   y < box.y + box.height;
                // A small window's labels reach past the box, as bitmaps do.
                const bool onLabels = y >= layout.topBaseline - glyphDescent ||
                                      y < layout.bottomBaseline + glyphAscent;
                if (onLabels) {
                    ASSERT_TRUE(std::equal(with.at(x, y), with.at(x, y) + 4, bitmaps.at(x, y)))
                        << "on the labels at " << x << ", " << y;
                    glyphPixels += isColour(with, x, y, textColor);
                } else if (!inBox) {
                    ASSERT_TRUE(std::equal(with.at(x, y), with.at(x, y) + 3, without.at(x, y)))
                        << "beside the box at " << x << ", " << y;
                }
            }
        EXPECT_GT(glyphPixels, 0);
    }
}

}  // namespace
