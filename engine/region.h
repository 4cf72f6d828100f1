// The active region: the part of the world that the next generation can
// change, so that a step costs what the live cells need.
//
// The world is cut into square tiles. A tile is occupied when it may hold
// live cells: it held some when the world was last read back, or an edit
// touched it since. Live cells spread at most one cell a generation, so
// `age` generations after a read-back every live cell lies within `age`
// cells of an occupied tile and a step can change only cells within
// age + 1 of one. The step covers the tiles that this bound reaches, and
// every few generations it reads those tiles back to find the occupied ones
// anew. In "Wrap around" the bound runs over the edges. The bound holds for
// every rule without B0, which are all the rules Tessel runs: under them a
// dead cell with no live neighbour stays dead.
//
// The snapshot is kept equal to the world everywhere: a step copies it over
// the tiles it covers, which include every tile where the old snapshot may
// hold live cells, and outside them both hold only dead cells.
#pragma once

#include "ground/cell.h"

#include <cstdint>
#include <vector>

constexpr int regionTileSide = 16;            // cells, the side of a tile (16 measured best)
constexpr int regionScanInterval = 16;        // generations between read-backs of a partial region
constexpr int wholeRegionScanInterval = 256;  // generations between read-backs while it covers the world

// What one step covers: the whole world, or the listed boxes, which never
// overlap and lie inside the world. The boxes belong to the region and hold
// until the next call of planStepArea.
struct StepArea {
    bool wholeWorld;
    const std::vector<CellBox>* boxes;
    CellBox bounds;  // the smallest box around the boxes
    bool rewritten;  // the world was written from outside the cell operations since
                     // the last step: a live cell's alpha may be anything above 0
};

// Edits. Each takes the world size and edge mode from the program state.
// Cells from (x0, y0) to (x1, y1), both included, may have been written;
// the box is clipped to the world.
void markCellsChanged(int x0, int y0, int x1, int y1);
// Anything may have been written anywhere: the next step reads the world back.
void markWholeWorldChanged();
// The world now holds only dead cells; the snapshot is unchanged.
void markWorldEmpty();
// The snapshot was copied from the whole world.
void noteSnapshotRefreshed();
// The snapshot was written from elsewhere: it may hold live cells anywhere.
void noteSnapshotReplaced();
// How many times the snapshot has been written (refreshed, stepped from or
// replaced) since the start: what is drawn from it is out of date once this
// has moved on.
std::uint64_t snapshotWrites();
// The world was drawn from the snapshot; `snapshotFitsWorld` says whether
// the snapshot has the world's size (else it was stretched over it).
void noteWorldRestored(bool snapshotFitsWorld);

// Chooses what the coming step covers, reading the world back first when
// the region is due for it. With `mayKeepToRegion` false the step covers
// the whole world: it must when it re-specifies a snapshot of another
// size, and a timed step does in worlds that aren't too large.
StepArea planStepArea(bool mayKeepToRegion);
// The step planned last has been taken.
void noteStepTaken();

// Lets steps cover less than the whole world, as they do by default. The
// benchmark turns it off to time the full-world step on the same cells;
// the bookkeeping goes on meanwhile, without read-backs.
void allowPartialSteps(bool allowed);

// A box that holds every live cell of the world and of the `generations`
// generations after it, reading the world back first when the region
// doesn't know where the live cells are; it may reach past the world's
// edges, which is what the unbounded plane asks it. Empty (0 x 0) without
// live cells. Cells spread at most one a generation, under every rule
// Tessel runs.
CellBox liveCellsReach(int generations);

// The tiles the next step would cover, one flag per tile, row by row from the
// bottom, without reading anything back; for tests of the bookkeeping.
std::vector<bool> activeTiles(int* columns, int* rows);
