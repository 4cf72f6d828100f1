/*
 * Moves the world between the graphics card and plain arrays of state numbers, and works out
 * generations on the CPU to compare with. Reading and writing go through the alpha channel,
 * converted by stateOfAlpha and alphaOfState, and take the size from the global state. The
 * stepping code touches no GL: it gets the size as arguments and finds a cell at y * width + x,
 * bottom row first, as glReadPixels delivers it.
 */
#include "tests/support/statereference.h"

#include "engine/home.h"
#include "engine/region.h"

#include <random>

States readWorldStates() {
    States cells(size_t(state.worldWidth) * size_t(state.worldHeight));
    enterWorld(WorldAccess::read);
    // At GL's default alignment of 4, rows of a world 250 wide would take 252 bytes each and run
    // past the array.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, state.worldWidth, state.worldHeight, GL_ALPHA, GL_UNSIGNED_BYTE,
                 cells.data());
    leaveWorld();
    for (auto& cell : cells)
        cell = (unsigned char)stateOfAlpha(cell);
    return cells;
}

void writeWorldStates(const States& states) {
    States alpha(states.size());
    for (size_t i = 0; i < states.size(); ++i)
        alpha[i] = alphaOfState(states[i]);
    enterWorld(WorldAccess::draw);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPushMatrix();
    // The raster position goes through the modelview matrix; a transform left there would move the
    // pixels away from cell (0, 0).
    glLoadIdentity();
    glRasterPos2i(0, 0);
    glDrawPixels(state.worldWidth, state.worldHeight, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    glPopMatrix();
    leaveWorld();
    markWholeWorldChanged();
}

namespace {

// The cells whose state counts as a neighbour: Generations' live cells,
// WireWorld's heads; both are state 1.
int countedAround(const States& states, int width, int height, bool wrap, int x, int y) {
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0)
                continue;
            int nx = x + dx, ny = y + dy;
            if (wrap) {
                // Adding the width first avoids a negative remainder: -1 on a width of 256 gives
                // 255.
                nx = (nx + width) % width;
                ny = (ny + height) % height;
            } else if (nx < 0 || nx >= width || ny < 0 || ny >= height) {
                continue;
            }
            count += states[size_t(ny) * width + nx] == 1;
        }
    return count;
}

int nextGenerations(int cell, int live, const StateRule& rule) {
    if (cell == 0)
        return generationsBirths(rule)[live] ? 1 : 0;
    // With two states a cell that doesn't survive dies at once; with more it starts ageing at 2.
    if (cell == 1)
        return generationsSurvivals(rule)[live] ? 1 : (rule.states > 2 ? 2 : 0);
    // Ageing ignores the neighbours: with 4 states, 2 becomes 3 and 3 becomes 0.
    return cell + 1 < rule.states ? cell + 1 : 0;
}

int nextWireWorld(int cell, int heads) {
    switch (cell) {
    case 1: return 2;                                   // head -> tail
    case 2: return 3;                                   // tail -> wire
    case 3: return heads == 1 || heads == 2 ? 1 : 3;    // wire -> head beside one or two heads
    default: return 0;
    }
}

}  // namespace

States stepStateReference(const States& states, int width, int height, bool wrap,
                          const StateRule& rule) {
    // A separate array, so that every count sees the old generation.
    States next(states.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int live = countedAround(states, width, height, wrap, x, y);
            const int cell = states[size_t(y) * width + x];
            next[size_t(y) * width + x] = (unsigned char)(rule.kind == StateKind::wireWorld
                                                             ? nextWireWorld(cell, live)
                                                             : nextGenerations(cell, live, rule));
        }
    return next;
}

States randomStates(int width, int height, int oneIn, int stateCount, unsigned seed) {
    std::mt19937 generator(seed);
    // Needs oneIn of at least 1, which leaves no cell dead; stateCount must be at least 2.
    std::uniform_int_distribution<int> any(0, oneIn - 1);
    std::uniform_int_distribution<int> which(1, stateCount - 1);
    States states(size_t(width) * height);
    for (auto& cell : states)
        cell = any(generator) == 0 ? (unsigned char)which(generator) : 0;
    return states;
}

States wireWorldFromText(int width, int height, int x0, int y0,
                         std::initializer_list<const char*> rows) {
    States states(size_t(width) * height);
    // The top row comes first but y grows upward: three rows at y0 = 50 start at 52.
    int y = y0 + int(rows.size()) - 1;
    for (const char* row : rows) {
        for (int x = x0; *row != '\0'; ++row, ++x) {
            const int cell = *row == 'H' ? 1 : *row == 't' ? 2 : *row == '#' ? 3 : 0;
            if (cell != 0 && x >= 0 && x < width && y >= 0 && y < height)
                states[size_t(y) * width + x] = (unsigned char)cell;
        }
        --y;
    }
    return states;
}
