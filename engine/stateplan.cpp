// The marks and writes of Generations rules and WireWorld. Each mark is a
// pass over the snapshot's texels, which costs three to five untextured
// writes on llvmpipe (docs/performance.md), so the plans keep to the
// fewest marks.
#include "engine/stateplan.h"

#include "engine/stepplan.h"

#include <algorithm>
#include <cmath>

namespace {

void addMark(StatePlan& plan, GLuint bit, GLubyte fromAlpha) {
    plan.marks[plan.markCount++] = {bit, fromAlpha};
}

void addWrite(StatePlan& plan, GLenum func, GLint reference, GLuint mask, AlphaWrite how,
              GLubyte alpha = 0) {
    plan.writes[plan.writeCount++] = {func, reference, mask, how, alpha};
}

// Where `group` marks the cells that get `outcome[n]` with n live
// neighbours, sets each, the fewer writes of two ways: one per count that
// changes a cell, or the outcome of the count 0 over the whole group and
// then, where the outcome changes at a count c, the outcome of c over the
// group's cells with c or more (GL_LEQUAL: c <= count). `keeps` is what the
// cells of the group hold already, which needs no write.
void setByCounts(StatePlan& plan, GLuint group, const GLubyte outcome[9], GLubyte keeps) {
    const GLuint mask = group | countBits;
    int perCount = 0, changes = outcome[0] != keeps;
    for (int n = 0; n <= 8; ++n) {
        perCount += outcome[n] != keeps;
        changes += n > 0 && outcome[n] != outcome[n - 1];
    }
    if (perCount <= changes) {
        for (int n = 0; n <= 8; ++n)
            if (outcome[n] != keeps)
                addWrite(plan, GL_EQUAL, GLint(group | n), mask, AlphaWrite::set, outcome[n]);
        return;
    }
    if (outcome[0] != keeps)
        addWrite(plan, GL_EQUAL, GLint(group), group, AlphaWrite::set, outcome[0]);
    for (int n = 1; n <= 8; ++n)
        if (outcome[n] != outcome[n - 1])
            addWrite(plan, GL_LEQUAL, GLint(group | n), mask, AlphaWrite::set, outcome[n]);
}

// Dead cells have no mark: their stencil is their count alone.
void addBirths(StatePlan& plan, NeighbourCounts births) {
    for (int n = 1; n <= 8; ++n)
        if (births[n])
            addWrite(plan, GL_EQUAL, GLint(n), notDeadMark | countBits, AlphaWrite::set, 255);
}

// The live cells of `group` that don't survive become `afterLife`.
void addSurvivals(StatePlan& plan, GLuint group, NeighbourCounts survivals, GLubyte afterLife) {
    GLubyte outcome[9];
    for (int n = 0; n <= 8; ++n)
        outcome[n] = survivals[n] ? 255 : afterLife;
    setByCounts(plan, group, outcome, 255);
}

// One dying state, alpha 1, beside alive 255, under one mark: squaring
// keeps 255 and empties 1; scaling by 1/255 takes 255 to 1 and 1 to 0.
// So survivors are squared, the others scaled: every not-dead cell squared
// first, then the counts outside S scaled (those of a last run of counts
// in one write), or with no survivors every not-dead cell scaled alone.
StatePlan planOneDyingState(const StateRule& rule) {
    StatePlan plan;
    addMark(plan, notDeadMark, 1);
    addBirths(plan, generationsBirths(rule));
    const NeighbourCounts survivals = generationsSurvivals(rule);
    const GLuint mask = notDeadMark | countBits;
    if (survivals.none()) {
        addWrite(plan, GL_EQUAL, GLint(notDeadMark), notDeadMark, AlphaWrite::scale, 1);
        return plan;
    }
    addWrite(plan, GL_EQUAL, GLint(notDeadMark), notDeadMark, AlphaWrite::square);
    int lastRun = 9;  // counts lastRun to 8 all die
    while (lastRun > 0 && !survivals[lastRun - 1])
        --lastRun;
    for (int n = 0; n < lastRun; ++n)
        if (!survivals[n])
            addWrite(plan, GL_EQUAL, GLint(notDeadMark | n), mask, AlphaWrite::scale, 1);
    if (lastRun <= 8)
        addWrite(plan, GL_LEQUAL, GLint(notDeadMark | lastRun), mask, AlphaWrite::scale, 1);
    return plan;
}

// Dying states 1 to C - 2 in alpha, C - 2 the last: each advances by one,
// the last dies; the upper mark from C - 2 finds the last among the
// not-dead cells that aren't alive.
StatePlan planManyDyingStates(const StateRule& rule) {
    StatePlan plan;
    const int dying = rule.states - 2;
    addMark(plan, aliveMark, 255);
    addMark(plan, notDeadMark, 1);
    addMark(plan, upperMark, GLubyte(dying));
    const GLuint marks = aliveMark | notDeadMark | upperMark;
    addWrite(plan, GL_EQUAL, GLint(notDeadMark), marks, AlphaWrite::add, 1);
    addWrite(plan, GL_EQUAL, GLint(upperMark), aliveMark | upperMark, AlphaWrite::set, 0);
    addBirths(plan, generationsBirths(rule));
    addSurvivals(plan, aliveMark, generationsSurvivals(rule), 1);
    return plan;
}

// Tail 1, wire 2, head 255: a head becomes a tail, a tail a wire, a wire
// with one or two heads around it a head.
StatePlan planWireWorld() {
    constexpr GLubyte tail = alphaOfState(int(WireWorldState::tail));
    constexpr GLubyte wire = alphaOfState(int(WireWorldState::wire));
    constexpr GLubyte head = alphaOfState(int(WireWorldState::head));
    StatePlan plan;
    addMark(plan, aliveMark, head);
    addMark(plan, notDeadMark, tail);
    addMark(plan, upperMark, wire);
    addWrite(plan, GL_EQUAL, GLint(aliveMark), aliveMark, AlphaWrite::set, tail);
    addWrite(plan, GL_EQUAL, GLint(notDeadMark), notDeadMark | upperMark, AlphaWrite::set, wire);
    for (int heads = 1; heads <= 2; ++heads)
        addWrite(plan, GL_EQUAL, GLint(upperMark | heads), aliveMark | upperMark | countBits,
                 AlphaWrite::set, head);
    return plan;
}

// 8-bit alpha times 8-bit alpha, as blending rounds it.
GLubyte multiplied(GLubyte a, GLubyte b) {
    return GLubyte(std::lround(double(a) * double(b) / 255.0));
}

}  // namespace

StatePlan planStates(const StateRule& rule) {
    if (rule.kind == StateKind::wireWorld)
        return planWireWorld();
    return rule.states == 3 ? planOneDyingState(rule) : planManyDyingStates(rule);
}

GLubyte applyStatePlan(const StatePlan& plan, GLubyte alpha, int liveNeighbours) {
    GLuint stencil = GLuint(liveNeighbours);
    for (int i = 0; i < plan.markCount; ++i)
        if (alpha >= plan.marks[i].fromAlpha)
            stencil |= plan.marks[i].bit;
    GLubyte next = alpha;
    for (int i = 0; i < plan.writeCount; ++i) {
        const StateWrite& write = plan.writes[i];
        if (!stencilTestPasses(write.func, write.reference, write.mask, int(stencil)))
            continue;
        switch (write.how) {
        case AlphaWrite::set: next = write.alpha; break;
        case AlphaWrite::add: next = GLubyte(std::min(255, next + write.alpha)); break;
        case AlphaWrite::square: next = multiplied(next, next); break;
        case AlphaWrite::scale: next = multiplied(next, write.alpha); break;
        }
    }
    return next;
}
