// How a step writes the next generation once the stencil holds every
// pixel's live-neighbour count: a short list of stencil-tested passes, each
// writing one state wherever its test passes. GL-free: the plan is data,
// made once per rule and drawn by the step.
#pragma once

#include "engine/rule.h"

#include <GL/gl.h>

// Live cells add this to their count when a plan marks them, so that the
// stencil tells their counts from those of dead cells.
constexpr GLint liveMark = 16;

// One write pass: where (reference & mask) `func` (stencil & mask) holds,
// the cell becomes alive or dead; elsewhere the pass leaves it alone.
struct StencilPass {
    GLenum func;
    GLint reference;
    GLuint mask;
    bool alive;
};

// The passes in the order they are drawn; a later pass overrides an earlier one.
constexpr int largestPassCount = 18;
struct StepPlan {
    bool marksLiveCells = false;  // add liveMark under every live cell before the writes
    int passCount = 0;
    StencilPass passes[largestPassCount];
};

// The plan with the fewest passes among those this planner knows: with
// the mark when the next state depends on the cell's own state in a way the
// counts alone can't say (a count that brings a dead cell to life but kills
// a live one), without it otherwise.
StepPlan planStep(const Rule& rule);

// What the plan leaves in a cell that was `alive` with `neighbours` live
// neighbours, worked out on the CPU as the stencil test would.
bool applyPlan(const StepPlan& plan, bool alive, int neighbours);
