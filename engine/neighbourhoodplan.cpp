// The write passes for a rule on whole neighbourhoods. The stencil holds
// the neighbourhood, all eight bits; a pass may also keep to dead or to
// live cells, told by the snapshot's alpha. So there are 512 cases, a
// neighbourhood with a dead or with a live cell, each wanting one state.
//
// As for the counts, a plan read backwards peels cases off: the last pass
// may cover only cases that want its state, the one before it only those
// not yet decided by a later pass. A case whose cell already is in the
// state it wants may stay uncovered. The sets are too many for a search of
// every plan, so each step peels the test that settles the most cases still
// needing a write, among masked equality (every cube of bit patterns), its
// opposite, and masked ranges. A single neighbourhood of dead or of live
// cells is always a candidate, so the peeling always ends.
#include "engine/stepplan.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

namespace {

// Bit (alive ? 256 : 0) + neighbourhood: the cases of one pass or of a plan.
using Cases = std::bitset<2 * neighbourhoodCount>;

struct Test {
    GLenum func;
    GLint reference;
    GLuint mask;
    Cases dead;  // the cases with a dead cell it passes on
};

std::vector<Test> candidateTests() {
    std::vector<Test> tests;
    const auto add = [&tests](GLenum func, GLint reference, GLuint mask) {
        Test test{func, reference, mask, {}};
        for (int h = 0; h < neighbourhoodCount; ++h)
            if (stencilTestPasses(func, reference, mask, h))
                test.dead.set(size_t(h));
        tests.push_back(test);
    };
    // Plainest first, so that ties go to them: everything, then cubes with
    // the fewest fixed bits.
    add(GL_ALWAYS, 0, 255);
    for (int fixed = 1; fixed <= 8; ++fixed)
        for (GLuint mask = 1; mask < 256; ++mask) {
            if (int(std::bitset<8>(mask).count()) != fixed)
                continue;
            // Every reference within the mask: its subsets. With one bit, the
            // opposite and the ranges are equalities already.
            for (GLuint reference = mask;; reference = (reference - 1) & mask) {
                add(GL_EQUAL, GLint(reference), mask);
                if (fixed > 1)
                    add(GL_NOTEQUAL, GLint(reference), mask);
                if (fixed > 1 && reference != 0 && reference != mask) {
                    add(GL_LESS, GLint(reference), mask);     // masked values above it
                    add(GL_GREATER, GLint(reference), mask);  // masked values below it
                }
                if (reference == 0)
                    break;
            }
        }
    return tests;
}

const std::vector<Test>& tests() {
    static const std::vector<Test> all = candidateTests();
    return all;
}

struct Wants {
    Cases alive;    // cases whose next state is alive
    Cases written;  // cases whose next state differs from the cell's: a pass must cover them
};

Wants wantsOf(const Rule& rule) {
    Wants wants;
    for (int h = 0; h < neighbourhoodCount; ++h) {
        const size_t dead = size_t(h), live = size_t(h + neighbourhoodCount);
        wants.alive[dead] = rule.birth.has(h);
        wants.alive[live] = rule.survival.has(h);
        wants.written[dead] = rule.birth.has(h);
        wants.written[live] = !rule.survival.has(h);
    }
    return wants;
}

Cases casesOf(const Test& test, PassCells cells) {
    const Cases live = test.dead << neighbourhoodCount;
    switch (cells) {
    case PassCells::dead: return test.dead;
    case PassCells::live: return live;
    default: return test.dead | live;
    }
}

struct Choice {
    const Test* test = nullptr;
    PassCells cells = PassCells::every;
    bool alive = false;
    size_t settled = 0;  // cases needing a write that it settles
    Cases covered;       // undecided cases it covers
};

// The pass that settles the most undecided cases needing a write; the
// untextured pass on every cell before the ones that keep to dead or live.
Choice bestPeel(const Cases& undecided, const Wants& wants) {
    Choice best;
    const Cases needing = undecided & wants.written;
    for (const Test& test : tests())
        for (PassCells cells : {PassCells::every, PassCells::dead, PassCells::live}) {
            const Cases covered = casesOf(test, cells) & undecided;
            const size_t settled = (covered & needing).count();
            if (settled <= best.settled)
                continue;
            for (bool alive : {true, false}) {
                const Cases refused = alive ? ~wants.alive : wants.alive;
                if ((covered & refused).none()) {
                    best = Choice{&test, cells, alive, settled, covered};
                    break;
                }
            }
        }
    return best;
}

}  // namespace

StepPlan planNeighbourhoodPasses(const Rule& rule) {
    const Wants wants = wantsOf(rule);
    Cases undecided;
    undecided.set();
    std::vector<StencilPass> peeled;
    while ((undecided & wants.written).any()) {
        const Choice choice = bestPeel(undecided, wants);
        peeled.push_back({choice.test->func, choice.test->reference, choice.test->mask,
                          choice.alive, choice.cells});
        undecided &= ~choice.covered;
    }
    StepPlan plan;
    plan.method = StepMethod::neighbourhoods;
    for (auto pass = peeled.rbegin(); pass != peeled.rend(); ++pass)
        plan.passes[plan.passCount++] = *pass;
    return plan;
}
