// What the benchmark's measurements share, defined in bench/main.cpp.
#pragma once

#include <chrono>
#include <cmath>

// Random points that leave about one cell in three alive: 1 - e^-k = 1/3.
inline const double soupPointsPerCell = std::log(1.5);

double secondsSince(std::chrono::steady_clock::time_point start);

// Gives the window width x height pixels and waits until it has been reshaped.
void resizeWindow(int width, int height);

// The live cells of the world, read back from the back buffer.
long countWorldCells();

// A fresh program state for a side x side world in a window of the same
// size at zoom 1, running, filled with the same random soup every time.
void prepareWorld(int side, bool wrap);

// Whether a side x side window and world fit the screen and the driver.
bool sideFits(int side);

// Generations per frame and the population count against the step alone,
// at every world size and edge mode; in bench/speed.cpp.
void measureSpeeds(double seconds);

// Frames per second with the overlay off, with the overlay's population
// counted in a pass of its own (as before), and with the step's count, side
// by side on soups and a sparse gun; in bench/speed.cpp.
void measurePopulationCost(double seconds);

// The rates of sparse worlds (a glider, a gun, a methuselah) and of a full
// soup with the step confined to the active region and without, for world
// sides up to what the screen holds, or for the smallest and `onlySide`
// alone when that isn't 0; in bench/sparse.cpp.
void measureSparseWorlds(double seconds, int onlySide);

// The reading and loading times of a 1024 x 1024 and a 16384 x 4096 RLE
// soup file, each into a world of its size; in bench/loading.cpp.
void measureLoading();

// What a run's undo step costs: the step with it open and without, its
// start and stop, its record, undo and redo, and a Space as a step; in
// bench/undo.cpp.
void measureUndo(double seconds);

// The cost of the view of a stopped soup at zooms from 1 down to 1/256,
// every live cell lit, against one sample per pixel; in bench/view.cpp.
void measureViewZooms(double seconds);

// Frames of a 1024 x 1024 soup at 1 and 16 generations a frame, Life's
// against Brian's Brain's, whose states the view draws in their colours,
// and the picture alone after a step and stopped; in bench/view.cpp.
void measureStateColours(double seconds);

// What the selection's outline and fill and a floating paste add to the
// picture of a stopped soup; in bench/editmarks.cpp.
void measureEditMarks(double seconds);

// Frames per second with the overlay off: the step counting nothing (as
// before the graph), counting for the hidden graph, and the graph shown,
// side by side on soups; then the graph's own drawing over the picture of a
// stopped soup; in bench/graph.cpp.
void measureGraphCost(double seconds);

// The step in the back buffer against an offscreen home at the same size,
// a glider on the unbounded plane at its start and after 50,000 cells, and
// the memory of large offscreen worlds; in bench/homes.cpp.
void measureHomes(double seconds);

// Generations rules and WireWorld against Conway's on a 1024 x 1024 soup,
// the step alone and the program's frames; in bench/states.cpp.
void measureStateRules(double seconds);
