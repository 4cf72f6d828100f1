// One generation on the graphics card. The snapshot drawn eight times,
// shifted one cell in every direction, raises the stencil of each pixel
// once per live neighbour; stencil-tested passes then write the new states
// into the alpha of the back buffer. Conway's rule has a plan of its own,
// two passes; every other rule follows the plan made for it (stepplan.h).
// Rules that look at the arrangement of the neighbours, not just their
// number, have each shifted quad set a stencil bit of its own instead, so
// that the passes test the neighbourhood itself, or that the lookup
// (lookup.h) replaces it by what the rule makes of it; which of the two
// runs, planchoice.h decides by timing.
// Rules of more than two states count their live cells the same way and
// write the states of every cell as their plan says (stateplan.h).
// Every pass covers the step's area: the whole world, or the boxes of the
// active region (region.h).
#include "engine/home.h"
#include "engine/lookup.h"
#include "engine/planchoice.h"
#include "engine/population.h"
#include "engine/stateplan.h"
#include "engine/stepplan.h"
#include "engine/world.h"

#include <GL/glu.h>

#include <chrono>
#include <cstddef>
#include <cstdio>

static StepArea stepArea;  // what the step being computed covers

// A Generations rule of two states is its Life-like rule, which the
// planner of two-state rules steps.
static bool steppedAsTwoStates() {
    return !hasMoreStates(state.rule);
}

// The counting quad that counts the population on the way. Its fragments
// are the snapshot's live cells, each once: on a torus every pixel takes a
// texel of its own, and in "Die" only texel column 0 is shifted out of the
// world. The region's boxes reach a cell beyond every live one, so they
// lose none.
constexpr Cell countedShift = {-1, 0};

// Texel column 0 on pixel column 0, through the counting quads' alpha
// test, changing no stencil value: the live cells the counted quad loses.
static void drawLeftOutColumn() {
    GLint writeMask = 0;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
    glStencilMask(0);
    glBegin(GL_QUADS);
    addSnapshotQuads({0, 0, 1, state.worldHeight}, 0, 0, false);
    glEnd();
    glStencilMask(GLuint(writeMask));
}

static void drawAreaQuads(int dx, int dy) {
    if (stepArea.wholeWorld)
        drawWorldQuad(dx, dy);
    else
        drawBoxQuads(*stepArea.boxes, dx, dy);
}

// Every world-sized pass of the step draws through here: the world quad
// shifted by (dx, dy), over the step's area only. Two-state rules count
// the population on the counted quad.
static void drawPassQuad(int dx, int dy) {
    const bool counted = Cell{dx, dy} == countedShift && steppedAsTwoStates();
    if (counted)
        beginStepCount();
    drawAreaQuads(dx, dy);
    if (counted) {
        if (!state.wrapEdges)
            drawLeftOutColumn();
        endStepCount();
    }
}

// One clear around all the boxes: the stencil is the step's scratch space.
static void clearStepStencil() {
    const CellBox& box = stepArea.bounds;
    glScissor(box.x, box.y, box.width, box.height);
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// The whole world re-specifies the snapshot in the world's size; a region
// updates it in place, in one copy around all its boxes, as llvmpipe
// flushes its rendering for every copy.
static void copyStepAreaToSnapshot() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (stepArea.wholeWorld) {
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 0, 0, state.worldWidth, state.worldHeight, 0);
        return;
    }
    const CellBox& box = stepArea.bounds;
    if (box.width > 0 && box.height > 0)
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, box.x, box.y, box.x, box.y, box.width, box.height);
}

// Live cells of two states are any alpha but 0; of more, only 255.
static GLfloat liveAlphaReference() {
    return steppedAsTwoStates() ? 0.0f : alphaReferenceFrom(255);
}

// The texture state of the counting quads: only live texels pass.
static void beginCountingQuads() {
    // GL_REPLACE stays set for good: the restore and the view rely on it.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    glAlphaFunc(GL_GREATER, liveAlphaReference());
    glEnable(GL_ALPHA_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_STENCIL_TEST);
}

static void endCountingQuads() {
    glDisable(GL_STENCIL_TEST);
    glStencilMask(~0u);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
}

// Afterwards the stencil of every world pixel holds its live neighbours, 0 to 8.
static void countNeighbours() {
    beginCountingQuads();
    glStencilFunc(GL_ALWAYS, 0, 255);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0)
                drawPassQuad(dx, dy);
    endCountingQuads();
}

// The neighbourhood bit of the cell whose texel a quad shifted by (dx, dy)
// brings to a pixel: the texel at (x + dx, y + dy) when the edges wrap, at
// (x - dx, y - dy) when they don't (drawWorldQuad).
static GLuint neighbourBit(int dx, int dy) {
    if (!state.wrapEdges) {
        dx = -dx;
        dy = -dy;
    }
    static const GLuint bits[3][3] = {{4, 2, 1}, {16, 0, 8}, {128, 64, 32}};  // [dy + 1][dx + 1]
    return bits[dy + 1][dx + 1];
}

// Afterwards the stencil of every world pixel holds its neighbourhood, a bit
// per live neighbour (rule.h).
static void gatherNeighbourhoods() {
    beginCountingQuads();
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) {
                const GLuint bit = neighbourBit(dx, dy);
                glStencilFunc(GL_ALWAYS, GLint(bit), 255);
                glStencilMask(bit);
                drawPassQuad(dx, dy);
            }
    endCountingQuads();
}

// B3/S23: count 3 becomes alive and drops to 2; then everything not at 2
// dies, so a cell lives on with 3 neighbours, or with 2 when it was alive.
static void writeConwayGeneration() {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 3, 255);
    glStencilOp(GL_KEEP, GL_DECR, GL_DECR);
    glEnable(GL_STENCIL_TEST);
    glColor4fv(liveColor);
    drawPassQuad(0, 0);
    glStencilFunc(GL_NOTEQUAL, 2, 255);
    glColor4fv(deadColor);
    drawPassQuad(0, 0);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Adds liveMark to the count under every live cell: the bit is free, since
// counts stay below it.
static void markLiveCells() {
    glEnable(GL_TEXTURE_2D);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_ALPHA_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, liveMark, 255);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilMask(GLuint(liveMark));
    glEnable(GL_STENCIL_TEST);
    drawPassQuad(0, 0);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(~0u);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
}

// Each pass writes its state where its test passes; the last one to cover
// a pixel decides it.
static void writePlannedGeneration(const StepPlan& plan) {
    if (plan.marksLiveCells)
        markLiveCells();
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_STENCIL_TEST);
    for (int i = 0; i < plan.passCount; ++i) {
        const StencilPass& pass = plan.passes[i];
        glStencilFunc(pass.func, pass.reference, pass.mask);
        glColor4fv(pass.alive ? liveColor : deadColor);
        drawPassQuad(0, 0);
    }
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Passes on whole neighbourhoods: those for one kind of cell draw the
// snapshot and let its alpha test pick them, and write their state through
// a logic op, as the texel's own alpha would otherwise be written.
static void writeNeighbourhoodGeneration(const StepPlan& plan) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_COLOR_LOGIC_OP);
    for (int i = 0; i < plan.passCount; ++i) {
        const StencilPass& pass = plan.passes[i];
        glStencilFunc(pass.func, pass.reference, pass.mask);
        glLogicOp(pass.alive ? GL_SET : GL_CLEAR);
        if (pass.cells == PassCells::every) {
            drawPassQuad(0, 0);
            continue;
        }
        glAlphaFunc(pass.cells == PassCells::live ? GL_GREATER : GL_LEQUAL, 0.0f);
        glEnable(GL_ALPHA_TEST);
        glEnable(GL_TEXTURE_2D);
        drawPassQuad(0, 0);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_ALPHA_TEST);
    }
    glLogicOp(GL_COPY);
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Every live cell's alpha made 255, as the step's own writes leave it:
// the snapshot's live texels through the alpha test, set by a logic op.
static void makeLiveCellsOpaque() {
    glEnable(GL_TEXTURE_2D);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_ALPHA_TEST);
    glLogicOp(GL_SET);
    drawPassQuad(0, 0);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
}

// The stencil's neighbourhoods become the codes of the plan's table; then
// one untextured pass per code that writes, an invert flipping the cell.
// The invert takes a live cell to dead only from full alpha; other alphas
// come only from writes behind the cell operations, so the step after
// them makes the live cells opaque first.
static void writeLookedUpGeneration(const StepPlan& plan) {
    lookUpNeighbourhoods(plan, stepArea.bounds);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_COLOR_LOGIC_OP);
    if (stepArea.rewritten)
        makeLiveCellsOpaque();
    glEnable(GL_STENCIL_TEST);
    const struct {
        LookupCode code;
        GLenum op;
    } writes[] = {{LookupCode::flips, GL_INVERT}, {LookupCode::lives, GL_SET}, {LookupCode::dies, GL_CLEAR}};
    for (const auto& write : writes) {
        glStencilFunc(GL_EQUAL, GLint(write.code), 3);
        glLogicOp(write.op);
        drawPassQuad(0, 0);
    }
    glLogicOp(GL_COPY);
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// The marks, each from the snapshot through an alpha test of its own; the
// not-dead mark meets every cell that isn't dead once, and counts them.
static void markStates(const StatePlan& plan) {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glEnable(GL_STENCIL_TEST);
    for (int i = 0; i < plan.markCount; ++i) {
        const StateMark& mark = plan.marks[i];
        glAlphaFunc(GL_GREATER, alphaReferenceFrom(mark.fromAlpha));
        glStencilFunc(GL_ALWAYS, GLint(mark.bit), 255);
        glStencilMask(mark.bit);
        const bool counted = mark.bit == notDeadMark;
        if (counted)
            beginStepCount();
        drawAreaQuads(0, 0);
        if (counted)
            endStepCount();
    }
    glDisable(GL_STENCIL_TEST);
    glStencilMask(~0u);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
}

// The blending of each kind of write; a plain write blends nothing.
static void blendFor(AlphaWrite how) {
    switch (how) {
    case AlphaWrite::set: glDisable(GL_BLEND); return;
    case AlphaWrite::add: glBlendFunc(GL_ONE, GL_ONE); break;
    case AlphaWrite::square: glBlendFunc(GL_ZERO, GL_DST_ALPHA); break;
    case AlphaWrite::scale: glBlendFunc(GL_DST_ALPHA, GL_ZERO); break;
    }
    glEnable(GL_BLEND);
}

// Untextured writes on the alpha only, each blended as it says.
static void writeStates(const StatePlan& plan) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_STENCIL_TEST);
    const GLboolean blending = glIsEnabled(GL_BLEND);
    GLint source = GL_ONE, destination = GL_ZERO;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    for (int i = 0; i < plan.writeCount; ++i) {
        const StateWrite& write = plan.writes[i];
        glStencilFunc(write.func, write.reference, write.mask);
        blendFor(write.how);
        glColor4ub(0, 0, 0, write.alpha);
        drawAreaQuads(0, 0);
    }
    if (blending)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    glBlendFunc(GLenum(source), GLenum(destination));
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// The plan of the rule in force, made when the rule is met.
static const StatePlan& statePlanFor(const StateRule& rule) {
    static StateRule planned;
    static StatePlan plan;
    if (planned != rule || plan.writeCount == 0) {
        plan = planStates(rule);
        planned = rule;
    }
    return plan;
}

// The stencil learns what the plan asks about the neighbours, and the
// passes write what it says.
static void writeNextGeneration(const StepPlan& plan) {
    switch (plan.method) {
    case StepMethod::conway:
        countNeighbours();
        writeConwayGeneration();
        break;
    case StepMethod::counts:
        countNeighbours();
        writePlannedGeneration(plan);
        break;
    case StepMethod::neighbourhoods:
        gatherNeighbourhoods();
        writeNeighbourhoodGeneration(plan);
        break;
    case StepMethod::lookup:
        gatherNeighbourhoods();
        writeLookedUpGeneration(plan);
        break;
    }
}

// Worlds up to this many cells are timed whole.
constexpr long long largestTimedWorld = 1024 * 1024;

// A step the plan's trial times covers the whole world, whatever the
// region, where the world isn't too large for that to hold up the program:
// a pattern that starts small may fill the world later, and over a few
// tiles both plans cost about the same. Covering more changes no cell.
static bool coversWholeWorld(bool timed) {
    return !snapshotFitsWorld() ||
           (timed && (long long)state.worldWidth * state.worldHeight <= largestTimedWorld);
}

// Rules of more than two states: the count, the marks, the writes.
static void writeNextStates() {
    countNeighbours();
    const StatePlan& plan = statePlanFor(state.rule);
    markStates(plan);
    writeStates(plan);
}

// The snapshot takes the world, the world the next generation. A step the
// plan's trial times runs alone, the pipeline drained before and after;
// the plans of more states have no trial.
static void computeGeneration() {
    const bool twoStates = steppedAsTwoStates();
    const StepPlan* plan = twoStates ? &planForStep(state.rule.rule) : nullptr;
    const bool timed = twoStates && stepIsTimed();
    if (timed)
        glFinish();
    const auto start = std::chrono::steady_clock::now();
    bindSnapshot();
    enterWorld(WorldAccess::drawAndRead);
    stepArea = planStepArea(!coversWholeWorld(timed));
    clearStepStencil();
    copyStepAreaToSnapshot();
    if (plan)
        writeNextGeneration(*plan);
    else
        writeNextStates();
    leaveWorld();
    noteStepTaken();
    if (timed) {
        glFinish();
        noteStepSeconds(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void stepGeneration() {
    // The world holds the generation on screen: one generation uncounted
    // brings it level with the counter, as after every step.
    if (state.worldHolds == WorldHolds::shownGeneration)
        computeGeneration();
    computeGeneration();
    state.generation += 1;
    state.worldHolds = WorldHolds::nextGeneration;
    state.snapshotStale = false;  // the snapshot has just taken the world
}

const char* describeGlError(GLenum error, char* text, std::size_t size) {
    // GLU has no text for codes it doesn't know, such as newer GL errors.
    if (const GLubyte* known = gluErrorString(error))
        return reinterpret_cast<const char*>(known);
    std::snprintf(text, size, "0x%04X", unsigned(error));
    return text;
}
