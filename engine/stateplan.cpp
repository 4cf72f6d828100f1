// The marks and writes of Generations rules and WireWorld.
#include "engine/stateplan.h"

namespace {

void addMark(StatePlan& plan, GLuint bit, GLubyte fromAlpha) {
    plan.marks[plan.markCount++] = {bit, fromAlpha};
}

void addWrite(StatePlan& plan, GLint reference, GLuint mask, GLubyte alpha, bool adds = false) {
    plan.writes[plan.writeCount++] = {reference, mask, alpha, adds};
}

// A live cell that doesn't survive enters the first dying state, or dies
// where there is none. Either every count outside S writes it, or every
// live cell does and the counts of S write it back: the fewer writes win.
void addSurvivals(StatePlan& plan, NeighbourCounts survivals, GLubyte afterLife) {
    const GLuint aliveCount = aliveMark | countBits;
    if (9 - survivals.count() <= survivals.count() + 1) {
        for (int n = 0; n <= 8; ++n)
            if (!survivals[n])
                addWrite(plan, GLint(aliveMark | n), aliveCount, afterLife);
        return;
    }
    addWrite(plan, GLint(aliveMark), aliveMark, afterLife);
    for (int n = 0; n <= 8; ++n)
        if (survivals[n])
            addWrite(plan, GLint(aliveMark | n), aliveCount, 255);
}

// Dying states 1 to C - 2 in alpha, C - 2 the last: each advances by one,
// the last dies. With a single dying state the not-dead mark without the
// alive mark finds it; with more, the upper mark from C - 2 finds the last.
StatePlan planGenerations(const StateRule& rule) {
    StatePlan plan;
    const int dying = rule.states - 2;
    addMark(plan, aliveMark, 255);
    addMark(plan, notDeadMark, 1);
    if (dying >= 2) {
        addMark(plan, upperMark, GLubyte(dying));
        addWrite(plan, GLint(notDeadMark), aliveMark | notDeadMark | upperMark, 1, true);
        addWrite(plan, GLint(upperMark), aliveMark | upperMark, 0);
    } else if (dying == 1) {
        addWrite(plan, GLint(notDeadMark), aliveMark | notDeadMark, 0);
    }
    const NeighbourCounts births = generationsBirths(rule);
    for (int n = 1; n <= 8; ++n)
        if (births[n])
            addWrite(plan, GLint(n), notDeadMark | countBits, 255);
    addSurvivals(plan, generationsSurvivals(rule), dying > 0 ? 1 : 0);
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
    addWrite(plan, GLint(aliveMark), aliveMark, tail);
    addWrite(plan, GLint(notDeadMark), notDeadMark | upperMark, wire);
    for (int heads = 1; heads <= 2; ++heads)
        addWrite(plan, GLint(upperMark | heads), aliveMark | upperMark | countBits, head);
    return plan;
}

}  // namespace

StatePlan planStates(const StateRule& rule) {
    return rule.kind == StateKind::wireWorld ? planWireWorld() : planGenerations(rule);
}

GLubyte applyStatePlan(const StatePlan& plan, GLubyte alpha, int liveNeighbours) {
    GLuint stencil = GLuint(liveNeighbours);
    for (int i = 0; i < plan.markCount; ++i)
        if (alpha >= plan.marks[i].fromAlpha)
            stencil |= plan.marks[i].bit;
    GLubyte next = alpha;
    for (int i = 0; i < plan.writeCount; ++i) {
        const StateWrite& write = plan.writes[i];
        if ((GLuint(write.reference) & write.mask) != (stencil & write.mask))
            continue;
        next = write.adds ? GLubyte(next + write.alpha) : write.alpha;
    }
    return next;
}
