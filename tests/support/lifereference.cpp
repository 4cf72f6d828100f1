/*
 * Computes generations cell by cell on plain vectors and builds worlds from random numbers or text
 * to start from. Both steps look at neighbours through one lookup, which alone deals with wrapping
 * and dead edges. They write into a new vector, so no cell sees a neighbour that has already moved
 * on.
 */
#include "tests/support/lifereference.h"

#include <random>

static bool aliveAt(const Cells& cells, int width, int height, bool wrap, int x, int y) {
    if (wrap) {
        // Adding the size first keeps the remainder from going negative: at width 256, x = -1
        // gives 255 and x = 256 gives 0. It holds for positions down to -width.
        x = (x + width) % width;
        y = (y + height) % height;
    } else if (x < 0 || x >= width || y < 0 || y >= height) {
        return false;
    }
    return cells[size_t(y) * width + x] != 0;
}

static int neighboursOf(const Cells& cells, int width, int height, bool wrap, int x, int y) {
    // On a wrapped world less than 3 cells wide or high, the same cell is met more than once and
    // counts each time.
    int neighbours = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0)
                neighbours += aliveAt(cells, width, height, wrap, x + dx, y + dy);
    return neighbours;
}

// Written out on its own rather than through conwayRule, so that the
// reference for Conway's rule doesn't rest on the program's constant.
Cells stepReference(const Cells& cells, int width, int height, bool wrap) {
    Cells next(cells.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int neighbours = neighboursOf(cells, width, height, wrap, x, y);
            const bool alive = cells[size_t(y) * width + x] != 0;
            // Three neighbours give a live cell whatever it was before, so only a count of 2
            // depends on it.
            next[size_t(y) * width + x] = neighbours == 3 || (alive && neighbours == 2);
        }
    return next;
}

// The neighbours as rule.h numbers them: NW 128, N 64, NE 32, W 16, E 8,
// SW 4, S 2, SE 1, with north towards growing y.
static int neighbourhoodOf(const Cells& cells, int width, int height, bool wrap, int x, int y) {
    static const int bit[3][3] = {{4, 2, 1}, {16, 0, 8}, {128, 64, 32}};  // [dy + 1][dx + 1]
    // The middle entry of the table is 0, so the loop needs no exception for the cell itself. Live
    // cells to the east and north give 8 + 64 = 72.
    int neighbourhood = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (aliveAt(cells, width, height, wrap, x + dx, y + dy))
                neighbourhood |= bit[dy + 1][dx + 1];
    return neighbourhood;
}

Cells stepRuleReference(const Cells& cells, int width, int height, bool wrap, const Rule& rule) {
    Cells next(cells.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int h = neighbourhoodOf(cells, width, height, wrap, x, y);
            const bool alive = cells[size_t(y) * width + x] != 0;
            next[size_t(y) * width + x] = alive ? rule.survival.has(h) : rule.birth.has(h);
        }
    return next;
}

Cells randomCells(int width, int height, int oneIn, unsigned seed) {
    std::mt19937 generator(seed);
    Cells cells(size_t(width) * height);
    // Uses the generator's raw output, which the standard fixes, while the results of its
    // distributions may differ between libraries. oneIn must not be 0; 1 fills the world.
    for (auto& cell : cells)
        cell = generator() % oneIn == 0;
    return cells;
}

void addCellsFromText(Cells& cells, int width, int height, int x0, int y0,
                      const char* const* rows, int rowCount) {
    for (int i = 0; i < rowCount; ++i) {
        // With three rows and y0 = 10, row 0 lands on y = 12 and the last row on y = 10.
        const int y = y0 + rowCount - 1 - i;
        // Each row ends at its own terminator, so rows may differ in length. Other characters
        // leave a cell as it was.
        for (int x = x0; rows[i][x - x0] != '\0'; ++x)
            if ((rows[i][x - x0] == '*' || rows[i][x - x0] == 'O') && x >= 0 && x < width &&
                y >= 0 && y < height)
                cells[size_t(y) * width + x] = 1;
    }
}

Cells cellsFromText(int width, int height, int x0, int y0, std::initializer_list<const char*> rows) {
    Cells cells(size_t(width) * height);
    addCellsFromText(cells, width, height, x0, y0, rows.begin(), int(rows.size()));
    return cells;
}
