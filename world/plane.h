// The unbounded plane: in edge mode "Unbounded" the world is a bounded
// "Die" world in an offscreen home that follows the live cells over the
// plane. Before every step it grows on any side the live cells come within
// planeMargin of, by a good share of its size, and once they have moved on
// or died down it shrinks or moves with them, so that it covers them with
// a margin and not the whole history of the run. Cells keep their places on
// the plane (state.planeX, planeY); the view, the selection, the undo
// history and a stroke under way move with the world, so nothing of the run
// changes.
#pragma once

#include "ground/cell.h"

// Cells kept between the live cells and the world's edges.
constexpr int planeMargin = 32;
// The world's smallest side on the plane, the default world's: a world
// opened at it keeps its place in the window.
constexpr int smallestPlaneSide = 256;

// Puts the plane in force ("Unbounded"), moving the world into an offscreen
// home as it is: false, with one line on stderr, where the driver has none.
bool enterPlane();

// Leaves the plane: the world as it is becomes bounded.
void leavePlane();

// Before `generations` steps: grows or moves the world so that its live
// cells and what they can reach keep planeMargin from every edge. Costs a
// read-back of the world only where the active region doesn't know its
// live cells, and a copy of the world when it moves.
void keepPlaneRoom(int generations);

// Before an edit on the plane that writes the cells of `box` (world cells,
// anywhere): grows the world to hold them with a margin. Gives how far the
// world's cells moved, (0, 0) off the plane or when nothing moved; the
// caller moves its own cells by as much.
Cell makePlaneHold(const CellBox& box);

// Where the plane can't grow past the driver's largest home, from then on
// its edges act as "Die"; the line that says so comes once.
bool planeAtItsLimit();
