// Pattern files in and out of the world: loading a file into it, and
// saving the cells the picture shows.
#pragma once

#include "patterns/pattern.h"
#include "ground/state.h"
#include "patterns/pattern.h"
#include "patterns/writer.h"

#include <cstdint>

#include <string>

// Reads the pattern file into the world around (ox, oy), the world centre
// for every caller, and writes all its cells in one draw (a few for a huge
// file); it only sets cells, it never clears any. The cells of a file of
// states (multi-state RLE, MCell, multi-state macrocell of a rule Tessel
// runs) keep their states, one draw for each state. A rule the file declares
// comes into force with the next step (unless -rule fixed the rule); a rule
// other than B3/S23, or one Tessel can't run, is told in one line on stdout.
// Cells of states that the rule -rule fixed doesn't have are left dead, told
// in one line. A file without a rule keeps the rule in force. A generation
// the file gives becomes the generation counter's. Saves are named after
// the file again (state.patternCellsGone).
void loadPattern(const std::string& path, int ox, int oy);

// The world that start-up chooses for a pattern whose live cells lie in
// `box` (worldSizeHolding), no larger than the screen shows at zoom 1 nor
// than `maxSide`, never smaller than 256 x 256; the zoom 2 while the
// window of twice its size fits the screen, else 1. A bounded "Die" world:
// what a driver without offscreen homes gets.
struct PatternWorld {
    int width;
    int height;
    float zoom;
    EdgeMode edges = EdgeMode::die;  // the plane, or the grid the file's rule names
    std::int64_t planeX = 0;         // on the plane: where the world lies on it
    std::int64_t planeY = 0;
};
PatternWorld worldForPattern(const PatternBox& box, int screenWidth, int screenHeight,
                             int maxSide);

// The world a pattern file opens in, as at start-up without -size: the
// bounded grid its rule names (":T" a torus, ":P" a bounded plane, the
// pattern centred as such grids centre it) or its MCell board (a torus with
// "#WRAP 1", else a bounded plane), else the unbounded plane, its
// world around the pattern's cells with a margin. A grid Tessel doesn't run
// is told in one line on stderr, and the file opens on the plane. The zoom
// as worldForPattern's; a world larger than the screen shows is fitted
// once its cells are in (the window is a view).
PatternWorld worldForFile(const PatternCheck& check, const std::string& path, int screenWidth,
                          int screenHeight, int maxSide);

// Puts the state in `world`'s size, edges and place on the plane (not the
// window's size).
void takePatternWorld(const PatternWorld& world);

// The centre loadPattern places a file's cells around, for the world as it
// is: its middle for a bounded world, the plane's origin on the plane.
Cell loadCentre();

// The largest world side this GL implementation's textures and viewports
// take, at most largestWorldSide.
int largestSupportedSide();

// Ctrl+O: opens the pattern file at `path` as one named at start-up would
// open: the world of worldForPattern (unless -size fixed it), emptied,
// and the file's cells and rule in it; "l" reloads it from then on. One
// step of the undo history. A running simulation stops first. A file that
// gives no live cell, and a world that takes no command now, change
// nothing: the line that says why is printed on stdout and given back;
// empty when the file opened. A new world size takes the file's cells
// once the window has taken the size (finishPendingOpen).
std::string openPattern(const std::string& path);

// The frame's part of an open that changed the world's size: once the
// world is back in the window at its new size, puts the file's cells in
// and closes the open's step. Nothing otherwise.
void finishPendingOpen();

// Once the picture holds no live cell, the world holds none of the loaded
// file's cells: saves are named "tessel" from then on. Reads the picture
// back, and only while the world still holds the file's cells.
void notePatternGone();

// What saveWorld did: the file, and how many live cells went into it.
struct SavedWorld {
    NewFile file;
    long long cells = 0;
};

// Saves the cells the picture shows (the snapshot, one generation behind
// the back buffer while stepping) as an RLE file (its cells' states in
// multi-state RLE under a rule of more than two states) in `folder` ("" for the
// current directory), named after the pattern file or "tessel", then the
// generation. Prints "Saved N cells to PATH" on stdout, or one line with
// the reason on stderr. Reads the cells back from GL once and changes no
// program or GL state the simulation uses.
SavedWorld saveWorld(const std::string& folder);

// The name saveWorld("") would give the file now: "glider-41.rle", or the
// first copy name that isn't taken.
std::string saveName();

// Saves the picture's cells as saveWorld does, as the file `path`; an
// existing file is replaced only with Replacing::allowed. Prints as
// saveWorld does.
SavedWorld saveWorldAs(const std::string& path, Replacing replacing);

// Saves the window's picture as it is on screen, the front buffer read
// back after a frame, as a PNG file at `path`. Prints "Saved the window's
// picture, 512 x 512 pixels, to PATH" on stdout, or one line with the
// reason on stderr. Puts back the GL state it changes.
NewFile savePicture(const std::string& path, Replacing replacing);
