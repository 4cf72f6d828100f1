// Finding the shortest list of write passes for a rule.
//
// Each stencil value a pixel can hold wants one outcome: alive, dead, or
// kept as it is. A pass writes one state wherever its test passes, and the
// last pass that covers a pixel decides it. Read backwards, a plan peels
// values off: the last pass must cover only values that want its state, the
// one before it only values not yet decided by a later pass, and so on; no
// pass may cover a value that must be kept. The search runs breadth first
// over the sets of values still undecided, so the plan it finds is as short
// as any made of the candidate tests below.
#include "engine/stepplan.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace {

// Sets of stencil values 0 to 31: bit v stands for value v. Counts and the
// mark fit in five bits.
using ValueSet = std::uint32_t;
constexpr int valueCount = 32;

struct Wants {
    ValueSet alive = 0;
    ValueSet dead = 0;
    ValueSet kept = 0;
};

bool testPasses(GLenum func, GLint reference, GLuint mask, int value) {
    return stencilTestPasses(func, reference, mask, value);
}

struct Candidate {
    StencilPass test;  // the state is filled in when the pass is chosen
    ValueSet covers;   // the wanted values it covers
};

// Every distinct test on the values that matter, the plainest form of each
// first: no mask before masks, equality before ranges.
std::vector<Candidate> candidateTests(const Wants& wants) {
    const ValueSet relevant = wants.alive | wants.dead | wants.kept;
    const GLenum funcs[] = {GL_ALWAYS, GL_EQUAL,   GL_NOTEQUAL, GL_LEQUAL,
                            GL_GEQUAL, GL_LESS, GL_GREATER};
    std::vector<Candidate> candidates;
    std::unordered_set<ValueSet> seen;
    for (GLuint mask = valueCount - 1; mask >= 1; --mask)
        for (GLenum func : funcs)
            for (GLint reference = 0; reference < valueCount; ++reference) {
                if ((GLuint(reference) & ~mask) != 0 || (func == GL_ALWAYS && reference != 0))
                    continue;
                ValueSet covers = 0;
                for (int v = 0; v < valueCount; ++v)
                    if (testPasses(func, reference, mask, v))
                        covers |= ValueSet(1) << v;
                covers &= relevant;
                if (covers == 0 || (covers & wants.kept) != 0 || !seen.insert(covers).second)
                    continue;
                const GLuint shownMask = mask == valueCount - 1 ? 255u : mask;
                candidates.push_back({{func, reference, shownMask, false}, covers});
            }
    return candidates;
}

// The values still to decide, renumbered densely so that every set of them
// indexes a table: bit i of a dense set stands for the i-th such value.
struct DenseValues {
    int values[valueCount];
    int count = 0;

    explicit DenseValues(ValueSet set) {
        for (int v = 0; v < valueCount; ++v)
            if (set & (ValueSet(1) << v))
                values[count++] = v;
    }
    ValueSet pack(ValueSet set) const {
        ValueSet dense = 0;
        for (int i = 0; i < count; ++i)
            if (set & (ValueSet(1) << values[i]))
                dense |= ValueSet(1) << i;
        return dense;
    }
};

// Breadth first from "everything undecided" to "nothing undecided".
StepPlan shortestPlan(const Wants& wants, bool marksLiveCells) {
    const std::vector<Candidate> candidates = candidateTests(wants);
    const DenseValues dense(wants.alive | wants.dead);
    const ValueSet alive = dense.pack(wants.alive);
    const ValueSet dead = dense.pack(wants.dead);
    std::vector<ValueSet> covers;
    for (const Candidate& candidate : candidates)
        covers.push_back(dense.pack(candidate.covers));

    // For every undecided set reached: the set it was peeled from and the
    // candidate that peeled it; unreached sets hold noCandidate.
    constexpr int noCandidate = -1;
    const ValueSet start = alive | dead;
    std::vector<ValueSet> before(size_t(start) + 1);
    std::vector<int> through(size_t(start) + 1, noCandidate);
    std::vector<ValueSet> frontier{start};
    bool done = start == 0;
    while (!done && !frontier.empty()) {
        std::vector<ValueSet> next;
        for (size_t f = 0; f < frontier.size() && !done; ++f) {
            const ValueSet undecided = frontier[f];
            for (size_t i = 0; i < covers.size(); ++i) {
                const ValueSet peeled = covers[i] & undecided;
                if (peeled == 0 || ((peeled & alive) != 0 && (peeled & dead) != 0))
                    continue;
                const ValueSet left = undecided & ~peeled;
                if (through[left] != noCandidate || left == start)
                    continue;
                before[left] = undecided;
                through[left] = int(i);
                next.push_back(left);
                if (left == 0) {
                    done = true;
                    break;
                }
            }
        }
        frontier.swap(next);
    }

    // Walking back from "nothing undecided" gives the passes in drawing order.
    StepPlan plan;
    plan.marksLiveCells = marksLiveCells;
    for (ValueSet at = 0; at != start; at = before[at]) {
        StencilPass pass = candidates[size_t(through[at])].test;
        pass.alive = (covers[size_t(through[at])] & before[at] & alive) != 0;
        plan.passes[plan.passCount++] = pass;
    }
    return plan;
}

// Without the mark the stencil holds the count alone: each count wants
// what both a dead and a live cell with that count want, or to be kept.
bool countsSuffice(const NeighbourCounts& birth, const NeighbourCounts& survival, Wants* wants) {
    for (int n = 0; n <= 8; ++n) {
        const ValueSet value = ValueSet(1) << n;
        const bool born = birth.test(size_t(n));
        const bool survives = survival.test(size_t(n));
        if (born && !survives)
            return false;
        if (born)
            wants->alive |= value;
        else if (survives)
            wants->kept |= value;
        else
            wants->dead |= value;
    }
    return true;
}

Wants markedWants(const NeighbourCounts& birth, const NeighbourCounts& survival) {
    Wants wants;
    for (int n = 0; n <= 8; ++n) {
        const ValueSet dead = ValueSet(1) << n;
        const ValueSet live = ValueSet(1) << (n + liveMark);
        (birth.test(size_t(n)) ? wants.alive : wants.dead) |= dead;
        (survival.test(size_t(n)) ? wants.alive : wants.dead) |= live;
    }
    return wants;
}

StepPlan planCounts(const NeighbourCounts& birth, const NeighbourCounts& survival) {
    const StepPlan marked = shortestPlan(markedWants(birth, survival), true);
    Wants unmarked;
    if (!countsSuffice(birth, survival, &unmarked))
        return marked;
    const StepPlan plain = shortestPlan(unmarked, false);
    // The mark costs a pass of its own.
    return plain.passCount <= marked.passCount + 1 ? plain : marked;
}

}  // namespace

StepPlan planStep(const Rule& rule) {
    if (rule == conwayRule) {
        StepPlan plan;
        plan.method = StepMethod::conway;
        return plan;
    }
    if (familyOf(rule) == RuleFamily::lifeLike)
        return planCounts(birthCounts(rule), survivalCounts(rule));
    return planNeighbourhoodPasses(rule);
}

StepPlan planLookup(const Rule& rule) {
    StepPlan plan;
    plan.method = StepMethod::lookup;
    for (int h = 0; h < neighbourhoodCount; ++h)
        plan.codes[h] = LookupCode(int(rule.birth.has(h)) | int(rule.survival.has(h)) << 1);
    return plan;
}

bool applyPlan(const StepPlan& plan, bool alive, int neighbourhood) {
    if (plan.method == StepMethod::lookup) {
        switch (plan.codes[neighbourhood]) {
        case LookupCode::dies: return false;
        case LookupCode::flips: return !alive;
        case LookupCode::keeps: return alive;
        case LookupCode::lives: return true;
        }
    }
    const int neighbours = liveNeighbours(neighbourhood);
    if (plan.method == StepMethod::conway)
        return neighbours == 3 || (alive && neighbours == 2);
    const bool counted = plan.method == StepMethod::counts;
    const int value = counted ? neighbours + (plan.marksLiveCells && alive ? liveMark : 0)
                              : neighbourhood;
    bool next = alive;
    for (int i = 0; i < plan.passCount; ++i) {
        const StencilPass& pass = plan.passes[i];
        const bool writes = pass.cells == PassCells::every ||
                            (pass.cells == PassCells::live) == alive;
        if (writes && testPasses(pass.func, pass.reference, pass.mask, value))
            next = pass.alive;
    }
    return next;
}

bool stencilTestPasses(GLenum func, GLint reference, GLuint mask, int value) {
    const GLuint r = GLuint(reference) & mask;
    const GLuint v = GLuint(value) & mask;
    switch (func) {
    case GL_ALWAYS: return true;
    case GL_EQUAL: return r == v;
    case GL_NOTEQUAL: return r != v;
    case GL_LESS: return r < v;
    case GL_LEQUAL: return r <= v;
    case GL_GREATER: return r > v;
    case GL_GEQUAL: return r >= v;
    default: return false;
    }
}
