// The view: the snapshot drawn into the front buffer, the overlay, and the
// mapping between pointer positions and cells.
#pragma once

#include "ground/state.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Renders the snapshot into the front buffer in the current view mode, and
// gives what it drew with; the frame cycle keeps that in state.viewFrame
// for picking.
ViewFrame drawView();

// How many times, in each direction, the view samples every pixel for the
// cells at `zoom` and `rotation`: 1 from zoom 1 up (and at zoom 0), else
// enough that every cell holds a sample, at most largestSamplesPerPixel.
// From zoom 1/largestSamplesPerPixel up, unturned, every live cell lights a
// pixel; at powers of two with whole-number offsets each pixel shows
// exactly its square of cells, lit when any of them lives.
int samplesPerPixel(float zoom, float rotation);
constexpr int largestSamplesPerPixel = 256;

// Grid lines on every cell edge from (x0, y0) to (x1, y1), in world units.
void drawGrid(int x0, int y0, int x1, int y1);

// The outline of the world; in the orthographic view it keeps clear of the
// world's cells.
void drawBorder();

// The overlay in the lower-left corner: formatInfo's line, and above it
// the population of the picture and the speed (formatStatus), under a
// rule of more than two states with drawStateLine's line above them, on a
// dark box from the window's corner that reaches a few pixels past the
// longest line. Counts the population with one world-sized pass.
void drawInfo();

// The help overlay in the window's top-left corner: every line of
// helpLines() on a dark box. Shown while showHelp is set.
void drawHelp();

// One line over a dark box at the window's top-left corner, as the help's,
// broken at spaces where the window is narrower: why the world is held and
// what to do (heldWorldLine). Drawn over the help, which shows again
// once the world is back.
void drawHeldNotice(const char* line);

// The prompt (state.prompt) on a dark box across the bottom of the window:
// the choices a second Tab listed, the line saying why an entry was
// refused or what is asked, and the prompt's line with its cursor; or,
// during a run towards a generation, its progress. Nothing otherwise.
void drawPrompt();

// The lines drawPrompt shows, top to bottom, in a window `columns`
// characters wide: at most mostChoiceLines lines of choices (the last
// saying how many more there are), the message broken at spaces, and the
// prompt's label and line, scrolled so that the cursor shows; or the
// progress line "Going to generation 1000: 523 (any key stops)". Gives
// the cursor's column in the last line in *cursorColumn. GL-free.
constexpr int mostChoiceLines = 8;
std::vector<std::string> promptLines(int columns, int* cursorColumn);

// The pixels the prompt's box takes from the bottom of the window; 0 when
// it shows nothing. The overlay (drawInfo) stands on top of it.
int promptBoxHeight();

// `text` broken at spaces into lines of at most `columns` characters; a
// word longer than that keeps a line of its own.
std::vector<std::string> wrapWords(const std::string& text, std::size_t columns);

// Baseline to baseline of the overlay's lines, in pixels: the font's height.
constexpr int overlayLineHeight = 15;
// GLUT_BITMAP_9_BY_15: every glyph's advance, and the pixels of a glyph
// above its baseline and below it.
constexpr int glyphWidth = 9;
constexpr int glyphAscent = 11;
constexpr int glyphDescent = 3;
// The dark box the overlay's lines and the help stand on, so that cells
// don't show through the text.
constexpr GLfloat textBoxColor[3] = {0.1f, 0.1f, 0.1f};

// The overlay's second line: "cells: 12345  speed: 10/s  rule: B3/S23"
// while running, with the speed as formatSpeed writes it ("10/s", "8 per
// frame", "full"), "cells: 12345  stopped  rule: B3/S23" otherwise; the
// rule as formatRule writes it, cut to fit the window's width.
// statusSize bytes hold any line.
constexpr std::size_t statusSize = 160;
void formatStatus(std::int64_t liveCells, char* text, std::size_t size);

// Generations per second for `generations` in `milliseconds`; 0 when
// either is not positive, so the rate never goes negative.
// (Counts of 64-bit counters fit a double's range, and the rate a float's.)
float generationRate(double generations, double milliseconds);

// Writes the overlay's first line at elapsedMilliseconds() `now` into
// `text`: the generation in the picture (`generation` - 1) and the rate
// since the rate base, "gen: 41  fps: 59.94"; then in the flat view its
// zoom (formatZoom), "  zoom: 1/4", and while the pointer is over a cell
// of the world that cell as files count it (fileCellOf), "  x: 12  y: -3".
// infoSize bytes hold any line.
constexpr std::size_t infoSize = 128;
void formatInfo(std::int64_t now, char* text, std::size_t size);

// A zoom as the overlay names it: from 1 up the pixels per cell, below 1
// the cells per pixel as "1/" and that number, each with at most two
// decimals and no trailing zeros ("2", "2.5", "1/4", "1/3.33"); a zoom
// below 0 (the picture turned half a turn) with its "-".
std::string formatZoom(float zoom);

// A cell of a worldWidth x worldHeight world as pattern files count it:
// x to the right from column worldWidth / 2, y down from row
// (worldHeight - 1) / 2, as saves write Pos=. None for noCell and for
// cells outside the world.
std::optional<Cell> fileCellOf(Cell cell, int worldWidth, int worldHeight);

// Bitmap text with its baseline start at window pixel (x, y).
void drawText(int x, int y, const char* text);

// The cell under a pointer position (y down): in the orthographic view by
// its mapping, in the perspective view where the pointer meets the tilted
// plane of the last frame. Gives noCell where no cell is drawn under the
// pointer's pixel: at zoom 0, above the horizon, for positions that aren't
// finite. Cells outside the world are given as they are.
Cell windowToCell(int mx, int my);

// The same through the frame `frame` drew with.
Cell frameCell(const ViewFrame& frame, int mx, int my);

// The flat, unturned view that fits a box of cells: its zoom and offsets.
struct FittedView {
    float zoom;
    float offsetX;
    float offsetY;
};

// Pixels the fitted box keeps clear of the window's edges.
constexpr int fitMargin = 8;

// The largest zoom at which `box` (not empty) fits the window with
// fitMargin pixels to spare on every side, a whole number from 1 up, else
// 1/2, 1/4, 1/8 ...; and the offsets that centre the box in the window, to
// within half a pixel, with cell edges on pixel edges (below zoom 1 each
// pixel over its own square of cells). GL-free.
FittedView fitView(const CellBox& box, int windowWidth, int windowHeight);

// Sets the orthographic zoom, keeping the world point under the pointer
// position (y down) where it is on the screen.
void zoomAbout(float zoom, int mx, int my);

// Turns (x, y) counter-clockwise by `angle` degrees.
Point rotatePoint(float angle, float x, float y);

// Moves the picture by zoom * (dx, dy) pixels in screen directions.
void panView(float dx, float dy);
