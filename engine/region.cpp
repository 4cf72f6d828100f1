// The active region's tiles: marking, growth, read-back and the boxes a
// step draws.
#include "engine/region.h"

#include "engine/home.h"
#include "ground/state.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// One flag per tile, row by row from the bottom.
using TileSet = std::vector<unsigned char>;

struct Region {
    int worldWidth = 0;            // cells: the world the tiles were cut for
    int worldHeight = 0;           // cells
    bool wrapEdges = false;        // the edge mode the bound was worked out in
    int columns = 0;               // tiles across, the last one maybe narrower
    int rows = 0;                  // tiles up, the last one maybe lower
    bool known = false;            // occupied bounds the live cells; false: they may be anywhere
    int age = 0;                   // generations since occupied was read back
    bool wholeLastTime = false;    // the last step covered the whole world
    bool rewritten = true;         // the world was written wholesale since the last step
    TileSet occupied;              // tiles that may hold live cells, as of the last read-back
    TileSet snapshotLive;          // tiles where the snapshot may hold live cells
    TileSet covered;               // tiles of the planned step (scratch of the read-back too)
    std::vector<CellBox> boxes;    // the covered tiles as boxes
    CellBox bounds = {0, 0, 0, 0}; // the smallest box around them
    std::vector<unsigned char> alpha;  // the read-back of one box
    TileSet across;                // scratch of addGrown: the tiles grown along the rows
    std::vector<int> reach;        // scratch of addGrown: run starts minus run ends along an axis
};

Region region;
bool partialStepsAllowed = true;  // false: every step covers the whole world
std::uint64_t writesOfSnapshot = 0;

int tileIndex(int column, int row) {
    return row * region.columns + column;
}

void fitToWorld() {
    const int w = std::max(state.worldWidth, 0);
    const int h = std::max(state.worldHeight, 0);
    if (w != region.worldWidth || h != region.worldHeight) {
        region.worldWidth = w;
        region.worldHeight = h;
        region.columns = (w + regionTileSide - 1) / regionTileSide;
        region.rows = (h + regionTileSide - 1) / regionTileSide;
        const size_t tiles = size_t(region.columns) * region.rows;
        region.occupied.assign(tiles, 0);
        region.snapshotLive.assign(tiles, 1);
        region.covered.assign(tiles, 0);
        region.across.assign(tiles, 0);
        region.reach.assign(size_t(std::max(region.columns, region.rows)) + 1, 0);
        // Room for the largest read-back and box list, so that steps allocate nothing.
        region.alpha.reserve(size_t(w) * h);
        region.boxes.reserve(tiles);
        region.known = false;
        region.rewritten = true;
    }
    if (state.wrapEdges != region.wrapEdges) {
        // Cells that crossed an edge are far from their tiles once it stops wrapping.
        region.wrapEdges = state.wrapEdges;
        region.known = false;
    }
}

// Up to two runs of tiles along one axis, first to last, both included.
struct TileRuns {
    int count = 0;
    int first[2];
    int last[2];
};

// The tiles along an axis of `cells` cells that hold any of the cells lo to
// hi, folded over the edges in wrap mode and clipped otherwise.
TileRuns tilesAlong(int lo, int hi, int cells) {
    TileRuns runs;
    auto add = [&](int from, int to) {
        runs.first[runs.count] = from / regionTileSide;
        runs.last[runs.count] = to / regionTileSide;
        ++runs.count;
    };
    if (!region.wrapEdges) {
        lo = std::max(lo, 0);
        hi = std::min(hi, cells - 1);
        if (lo <= hi)
            add(lo, hi);
    } else if (hi - lo + 1 >= cells) {
        add(0, cells - 1);
    } else {
        lo = ((lo % cells) + cells) % cells;
        hi = ((hi % cells) + cells) % cells;
        if (lo <= hi) {
            add(lo, hi);
        } else {
            add(lo, cells - 1);
            add(0, hi);
        }
    }
    return runs;
}

// Adds one to counts[t] for every tile t along an axis of `axisCells` cells
// that holds a cell within `cells` cells of tile `tile`, as a difference:
// +1 at the first tile of each run, -1 behind its last.
void addReach(int tile, int cells, int axisCells, std::vector<int>& counts) {
    const int lo = tile * regionTileSide;
    const int hi = std::min(lo + regionTileSide, axisCells) - 1;
    const TileRuns runs = tilesAlong(lo - cells, hi + cells, axisCells);
    for (int i = 0; i < runs.count; ++i) {
        ++counts[size_t(runs.first[i])];
        --counts[size_t(runs.last[i]) + 1];
    }
}

bool everyTile(const TileSet& tiles) {
    return std::all_of(tiles.begin(), tiles.end(), [](unsigned char tile) { return tile != 0; });
}

// Adds to `to` every tile within `cells` cells of a tile of `from`. A
// grown tile covers the columns its cells reach times the rows they reach,
// so the growth runs along the rows into `across`, then along the columns,
// each in one sweep: its cost doesn't depend on how far the tiles grow.
void addGrown(const TileSet& from, int cells, TileSet& to) {
    if (everyTile(from)) {
        // A full soup: nothing to grow, and a quick answer matters most there.
        std::fill(to.begin(), to.end(), 1);
        return;
    }
    std::fill(region.across.begin(), region.across.end(), 0);
    for (int row = 0; row < region.rows; ++row) {
        std::fill(region.reach.begin(), region.reach.end(), 0);
        for (int column = 0; column < region.columns; ++column)
            if (from[size_t(tileIndex(column, row))])
                addReach(column, cells, region.worldWidth, region.reach);
        for (int column = 0, reached = 0; column < region.columns; ++column)
            if ((reached += region.reach[size_t(column)]) > 0)
                region.across[size_t(tileIndex(column, row))] = 1;
    }
    for (int column = 0; column < region.columns; ++column) {
        std::fill(region.reach.begin(), region.reach.end(), 0);
        for (int row = 0; row < region.rows; ++row)
            if (region.across[size_t(tileIndex(column, row))])
                addReach(row, cells, region.worldHeight, region.reach);
        for (int row = 0, reached = 0; row < region.rows; ++row)
            if ((reached += region.reach[size_t(row)]) > 0)
                to[size_t(tileIndex(column, row))] = 1;
    }
}

// The covered tiles as boxes: runs of tiles in each row, a run spanning the
// same columns as one in the row below extending that one's box upward.
void collectBoxes() {
    region.boxes.clear();
    for (int row = 0; row < region.rows; ++row) {
        const int y = row * regionTileSide;
        const int height = std::min(y + regionTileSide, region.worldHeight) - y;
        for (int column = 0; column < region.columns;) {
            if (!region.covered[size_t(tileIndex(column, row))]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < region.columns && region.covered[size_t(tileIndex(column, row))])
                ++column;
            const int x = first * regionTileSide;
            const int width = std::min(column * regionTileSide, region.worldWidth) - x;
            auto below = std::find_if(region.boxes.begin(), region.boxes.end(), [&](const CellBox& b) {
                return b.x == x && b.width == width && b.y + b.height == y;
            });
            if (below != region.boxes.end())
                below->height += height;
            else
                region.boxes.push_back({x, y, width, height});
        }
    }
    int left = region.worldWidth, bottom = region.worldHeight, right = 0, top = 0;
    for (const CellBox& box : region.boxes) {
        left = std::min(left, box.x);
        bottom = std::min(bottom, box.y);
        right = std::max(right, box.x + box.width);
        top = std::max(top, box.y + box.height);
    }
    region.bounds = region.boxes.empty() ? CellBox{0, 0, 0, 0}
                                         : CellBox{left, bottom, right - left, top - bottom};
}

bool anyAlive(const unsigned char* alpha, int length) {
    return std::any_of(alpha, alpha + length, [](unsigned char a) { return a != 0; });
}

// Marks the tiles of `box` whose cells in the read-back `alpha` include a live one.
void markOccupiedIn(const CellBox& box, const unsigned char* alpha) {
    for (int y = 0; y < box.height; ++y) {
        const int row = (box.y + y) / regionTileSide;
        for (int x = 0; x < box.width;) {
            const int column = (box.x + x) / regionTileSide;
            const int end = std::min(box.width, (column + 1) * regionTileSide - box.x);
            unsigned char& tile = region.occupied[size_t(tileIndex(column, row))];
            if (!tile && anyAlive(alpha + size_t(y) * box.width + x, end - x))
                tile = 1;
            x = end;
        }
    }
}

// Reads the world back around the tiles of region.covered, which must hold
// every live cell, and makes the occupied tiles those that hold some. One
// read of the box around them all: each read waits for the renderer.
void readOccupiedTiles() {
    collectBoxes();
    std::fill(region.occupied.begin(), region.occupied.end(), 0);
    const CellBox& box = region.bounds;
    if (box.width > 0 && box.height > 0) {
        region.alpha.resize(size_t(box.width) * box.height);
        enterWorld(WorldAccess::read);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(box.x, box.y, box.width, box.height, GL_ALPHA, GL_UNSIGNED_BYTE,
                     region.alpha.data());
        leaveWorld();
        markOccupiedIn(box, region.alpha.data());
    }
    region.known = true;
    region.age = 0;
}

// Finds the occupied tiles again when the bound is unknown or has grown for
// long enough that a read-back pays.
void readBackIfDue() {
    const int interval = region.wholeLastTime ? wholeRegionScanInterval : regionScanInterval;
    if (region.known && region.age < interval)
        return;
    if (region.known) {
        std::fill(region.covered.begin(), region.covered.end(), 0);
        addGrown(region.occupied, region.age, region.covered);
    } else {
        std::fill(region.covered.begin(), region.covered.end(), 1);
    }
    readOccupiedTiles();
}

// region.covered = the tiles the next step may change or must copy.
void findCoveredTiles() {
    if (!region.known) {
        std::fill(region.covered.begin(), region.covered.end(), 1);
        return;
    }
    region.covered = region.snapshotLive;
    addGrown(region.occupied, region.age + 1, region.covered);
}

}  // namespace

void markCellsChanged(int x0, int y0, int x1, int y1) {
    fitToWorld();
    if (!region.known)
        return;  // every tile counts as occupied already
    // Clipped, not folded: what an edit puts outside the world is never used.
    const int left = std::max(std::min(x0, x1), 0);
    const int right = std::min(std::max(x0, x1), region.worldWidth - 1);
    const int bottom = std::max(std::min(y0, y1), 0);
    const int top = std::min(std::max(y0, y1), region.worldHeight - 1);
    if (left > right || bottom > top)
        return;
    for (int row = bottom / regionTileSide; row <= top / regionTileSide; ++row)
        for (int column = left / regionTileSide; column <= right / regionTileSide; ++column)
            region.occupied[size_t(tileIndex(column, row))] = 1;
}

void markWholeWorldChanged() {
    fitToWorld();
    region.known = false;
    region.rewritten = true;
}

void markWorldEmpty() {
    fitToWorld();
    std::fill(region.occupied.begin(), region.occupied.end(), 0);
    region.known = true;
    region.age = 0;
}

void noteSnapshotRefreshed() {
    ++writesOfSnapshot;
    fitToWorld();
    if (!region.known) {
        std::fill(region.snapshotLive.begin(), region.snapshotLive.end(), 1);
        return;
    }
    std::fill(region.snapshotLive.begin(), region.snapshotLive.end(), 0);
    addGrown(region.occupied, region.age, region.snapshotLive);
}

void noteSnapshotReplaced() {
    ++writesOfSnapshot;
    fitToWorld();
    std::fill(region.snapshotLive.begin(), region.snapshotLive.end(), 1);
}

std::uint64_t snapshotWrites() {
    return writesOfSnapshot;
}

void noteWorldRestored(bool snapshotFitsWorld) {
    fitToWorld();
    if (!snapshotFitsWorld) {
        region.known = false;
        region.rewritten = true;
        return;
    }
    // The world now holds what the snapshot held; a cell of slack covers
    // alphas that a smoothing filter may spread over a tile's edge.
    std::fill(region.occupied.begin(), region.occupied.end(), 0);
    addGrown(region.snapshotLive, 1, region.occupied);
    region.known = true;
    region.age = 0;
}

StepArea planStepArea(bool mayKeepToRegion) {
    fitToWorld();
    region.boxes.clear();
    if (!partialStepsAllowed) {
        region.wholeLastTime = true;
        return {true, &region.boxes, {0, 0, state.worldWidth, state.worldHeight}, region.rewritten};
    }
    readBackIfDue();
    findCoveredTiles();
    const bool whole = !mayKeepToRegion || everyTile(region.covered);
    region.wholeLastTime = whole;
    if (whole)
        region.bounds = {0, 0, state.worldWidth, state.worldHeight};
    else
        collectBoxes();
    return {whole, &region.boxes, region.bounds, region.rewritten};
}

void noteStepTaken() {
    // The snapshot now holds the generation the step started from.
    noteSnapshotRefreshed();
    region.age += 1;
    region.rewritten = false;
}

void allowPartialSteps(bool allowed) {
    partialStepsAllowed = allowed;
}

std::vector<bool> activeTiles(int* columns, int* rows) {
    fitToWorld();
    findCoveredTiles();
    *columns = region.columns;
    *rows = region.rows;
    return std::vector<bool>(region.covered.begin(), region.covered.end());
}

CellBox liveCellsReach(int generations) {
    fitToWorld();
    if (!region.known) {
        std::fill(region.covered.begin(), region.covered.end(), 1);
        readOccupiedTiles();
    }
    int left = region.columns, right = -1, bottom = region.rows, top = -1;
    for (int row = 0; row < region.rows; ++row)
        for (int column = 0; column < region.columns; ++column)
            if (region.occupied[size_t(tileIndex(column, row))]) {
                left = std::min(left, column);
                right = std::max(right, column);
                bottom = std::min(bottom, row);
                top = std::max(top, row);
            }
    if (right < 0)
        return {0, 0, 0, 0};
    const int spread = region.age + std::max(generations, 0);
    const int x0 = left * regionTileSide - spread;
    const int y0 = bottom * regionTileSide - spread;
    const int x1 = std::min((right + 1) * regionTileSide, region.worldWidth) + spread;
    const int y1 = std::min((top + 1) * regionTileSide, region.worldHeight) + spread;
    return {x0, y0, x1 - x0, y1 - y0};
}
