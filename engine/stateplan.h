// How a step writes the next generation of a rule of more than two states:
// a Generations rule or WireWorld. The world's alpha holds each cell's
// state (alphaOfState, rules/staterule.h), and only alive cells (and
// WireWorld's heads) are 255, so the counting quads count them as they
// count Conway's live cells. Then one-bit marks drawn from the snapshot
// tell the cells' states apart in the stencil, and untextured
// stencil-tested writes set each cell's new alpha. The writes test marks
// and counts taken from the snapshot, so a write never sees another's
// result in the stencil; two that meet a cell blend its alpha in turn.
// GL-free: the plan is data, made once per rule and drawn by the step.
#pragma once

#include "rules/staterule.h"

#include <GL/gl.h>

// The stencil bits beside the count of live neighbours (bits 0 to 3).
constexpr GLuint countBits = 15;
constexpr GLuint aliveMark = 16;    // alpha 255: alive, or WireWorld's head
constexpr GLuint notDeadMark = 32;  // any state but dead
constexpr GLuint upperMark = 64;    // alpha at least the plan's upper mark's

// A one-bit mark drawn from the snapshot: `bit` set under every cell whose
// alpha is `fromAlpha` or more.
struct StateMark {
    GLuint bit;
    GLubyte fromAlpha;
};

// What a write does to the alpha of the cells its stencil test passes, as
// the blending of GL 1.1 does it on 8-bit alpha.
enum class AlphaWrite {
    set,      // becomes `alpha`
    add,      // grows by `alpha`, up to 255 (GL_ONE, GL_ONE)
    square,   // a becomes a * a / 255, rounded: 255 stays, 1 becomes 0 (GL_ZERO, GL_DST_ALPHA)
    scale,    // a becomes a * alpha / 255, rounded (GL_DST_ALPHA, GL_ZERO)
};

// One write: where (reference & mask) `func` (stencil & mask) holds, the
// cell's alpha changes as `how` says.
struct StateWrite {
    GLenum func;
    GLint reference;
    GLuint mask;
    AlphaWrite how;
    GLubyte alpha;
};

// The marks in the order they are drawn, then the writes, which compose in
// their order. The mark of notDeadMark is drawn from every cell that isn't
// dead exactly once: the population is counted on it.
constexpr int largestStateWriteCount = 24;
struct StatePlan {
    int markCount = 0;
    StateMark marks[3];
    int writeCount = 0;
    StateWrite writes[largestStateWriteCount];
};

// The plan of WireWorld or a Generations rule of three states or more; the
// step runs one of two states as the Life-like rule it is (stepplan.h).
StatePlan planStates(const StateRule& rule);

// What the plan leaves in a cell of alpha `alpha` with `liveNeighbours`
// neighbours of alpha 255, worked out on the CPU as the stencil would.
GLubyte applyStatePlan(const StatePlan& plan, GLubyte alpha, int liveNeighbours);

// The alpha test's reference that passes alphas of `fromAlpha` and more:
// the driver rounds it to 8 bits, so it sits a quarter above the alpha
// below, never half-way.
constexpr GLfloat alphaReferenceFrom(GLubyte fromAlpha) {
    return (GLfloat(fromAlpha) - 0.75f) / 255.0f;
}
