// The Life engine. The world is the lower-left worldWidth x worldHeight
// pixels of the back buffer, one cell per pixel, alive where alpha is
// non-zero. The snapshot is a 2D texture object of its own: a GL_ALPHA copy
// of the world, one generation behind the back buffer while stepping. The
// engine prints nothing: it returns what happened, and its callers say it.
#pragma once

#include "ground/state.h"
#include "engine/region.h"

#include <cstddef>
#include <vector>

// The GL state every operation of the engine starts from, set once when the
// window's context is new: no depth test, clear values of 0, tightly packed
// read-backs, an identity modelview.
void setEngineGlState();

// Binds the snapshot's texture object to GL_TEXTURE_2D, making it first;
// every function that uses the snapshot binds it, so that another texture
// bound elsewhere can't take its place.
void bindSnapshot();

// Empties the whole back buffer and resets the generation and the rate base.
void clearWorld();

// True for the cells of the world, false for every other position.
bool insideWorld(Cell cell);

// Writes one cell in a state of the rule (rules/staterule.h: deadState,
// aliveState, ...); cells outside the world are ignored.
void setCell(int x, int y, int cellState);

// Gives `count` cells the state `cellState` in one draw; `centres` holds
// x + 0.5, y + 0.5 for each, inside the world.
void setCellsInState(const GLfloat* centres, int count, int cellState);
inline void setLiveCells(const GLfloat* centres, int count) {
    setCellsInState(centres, count, aliveState);
}

// Writes the cells a straight line crosses from cell (x0, y0) to cell
// (x1, y1), both included: one GL line and one point, whatever its length.
// GL clips it; pixels beside the world are written but never used.
void drawStroke(int x0, int y0, int x1, int y1, int cellState);

// Reads one cell's state back from the back buffer.
int readCellState(int x, int y);

// Whether a cell is in any state but dead.
bool readCell(int x, int y);

// The cells the picture shows, one alpha byte each (stateOfAlpha), rows from
// the bottom: the snapshot, not the newer generation in the back buffer;
// but the world while an edit made since the last frame, while stopped or
// between timed steps, waits there for that frame to show it. One
// read-back; no GL state the step or the view uses changes. Empty while a
// world size waits for the restore of the old world into the new.
std::vector<unsigned char> readShownCells();

// Adds `count` live cells at unseeded pseudo-random places; existing cells stay.
void scatterCells(int count);

// Plants the listed cells with their origin at (x0, y0).
void plantSeed(const Cell* cells, int length, int x0, int y0);

// Copies the world region of the back buffer into the snapshot.
void refreshSnapshot();

// Draws the snapshot back over the world region of the back buffer, cell
// for cell (nearest sampling), stretched or shrunk when the world's size
// differs from the snapshot's. A world that was one step ahead of the
// picture then holds the generation on screen (WorldHolds::shownGeneration).
void restoreWorld();

// Adds to the GL_QUADS being drawn the pixels of `box` that lie in the
// world, pixel (x, y) textured with the snapshot's texel (x - dx, y - dy):
// folded over the world's edges when `wrap`; otherwise a pixel whose texel
// lies outside the world is left out. Every large quad goes through here:
// its tiles stay inside the world and meet on pixel boundaries, so that
// every pixel is drawn exactly once with exactly its texel.
void addSnapshotQuads(CellBox box, int dx, int dy, bool wrap);

// The snapshot over the world, shifted by (dx, dy) cells, dead or wrapped
// at the edges as wrapEdges says: pixel (x, y) takes texel (x - dx, y - dy),
// or on a torus texel (x + dx, y + dy) folded over the edges.
void drawWorldQuad(int dx, int dy);

// The same over the listed boxes of cells only, in one glBegin; each box's
// pixels take the same texels as under drawWorldQuad.
void drawBoxQuads(const std::vector<CellBox>& boxes, int dx, int dy);

// In an offscreen home (engine/home.h): the world and the snapshot become
// `width` x `height` cells, cell (x, y) of each moving to (x + dx, y + dy);
// cells that fall outside are dropped, new ones are dead. Sets the world's
// size in the state; the next step reads the world back. False, changing
// nothing, when the home can't be had (its size, or memory).
bool moveWorldInHome(int width, int height, int dx, int dy);

// Whether the snapshot has the world's size (not so after a size change).
bool snapshotFitsWorld();

// Computes one generation of state.rule by counting neighbours in the
// stencil: the snapshot takes the world, the back buffer the next
// generation. After prepareEdit it computes one more first, so that the
// picture moves on by one generation.
void stepGeneration();

// GLU's text for a GL error code, or the code in hex ("0x%04X", written
// into `text`) when GLU has none.
const char* describeGlError(GLenum error, char* text, std::size_t size);
