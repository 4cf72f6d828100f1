// How a step writes the next generation: what the counting quads leave in
// the stencil, and a short list of stencil-tested passes, each writing one
// state wherever its test passes. GL-free: the plan is data, made once per
// rule and drawn by the step.
#pragma once

#include "rules/rule.h"

#include <GL/gl.h>

// What the eight shifted quads leave in the stencil, and so what the
// passes test.
enum class StepMethod {
    conway,          // the count; two passes of their own (B3/S23)
    counts,          // the count of live neighbours, 0 to 8 (Life-like rules)
    neighbourhoods,  // the neighbourhood itself, a bit per neighbour (rule.h)
    lookup,          // the neighbourhood, looked up once in a table of what becomes of it
};

// What the lookup's table says of a neighbourhood: bit 0 set when it brings
// a dead cell to life, bit 1 when it keeps a live one alive.
enum class LookupCode : GLubyte {
    dies = 0,   // every cell ends dead
    flips = 1,  // a dead cell comes alive, a live one dies
    keeps = 2,  // every cell stays as it is
    lives = 3,  // every cell ends alive
};

// Live cells add this to their count when a plan marks them, so that the
// stencil tells their counts from those of dead cells.
constexpr GLint liveMark = 16;

// The cells a pass writes, told apart by the snapshot's alpha; counting
// plans tell them by the mark instead and write every cell a test passes.
enum class PassCells { every, dead, live };

// One write pass: where (reference & mask) `func` (stencil & mask) holds,
// the cell becomes alive or dead; elsewhere the pass leaves it alone.
struct StencilPass {
    GLenum func;
    GLint reference;
    GLuint mask;
    bool alive;
    PassCells cells = PassCells::every;
};

// The passes in the order they are drawn; a later pass overrides an earlier
// one. A table of 256 neighbourhoods a side may take one pass per entry.
constexpr int largestPassCount = 2 * neighbourhoodCount;
struct StepPlan {
    StepMethod method = StepMethod::counts;
    bool marksLiveCells = false;  // add liveMark under every live cell before the writes
    int passCount = 0;
    StencilPass passes[largestPassCount];
    LookupCode codes[neighbourhoodCount] = {};  // the lookup's table, by neighbourhood
};

// The one place the step's method is chosen: Conway's own plan for B3/S23,
// counts for every other Life-like rule, neighbourhoods for the rest. For
// counts, the plan with the fewest passes among those this planner knows:
// with the mark when the next state depends on the cell's own state in a way
// the counts alone can't say (a count that brings a dead cell to life but
// kills a live one), without it otherwise.
StepPlan planStep(const Rule& rule);

// The passes for a rule on whole neighbourhoods (neighbourhoodplan.cpp).
StepPlan planNeighbourhoodPasses(const Rule& rule);

// The lookup's table for any rule: the other way to step a rule on whole
// neighbourhoods, the same cells in fewer passes.
StepPlan planLookup(const Rule& rule);

// What the plan leaves in a cell that was `alive` with the live neighbours
// of `neighbourhood`, worked out on the CPU as the stencil test would.
bool applyPlan(const StepPlan& plan, bool alive, int neighbourhood);

// Whether the stencil test (func, reference, mask) passes on `value`.
bool stencilTestPasses(GLenum func, GLint reference, GLuint mask, int value);
