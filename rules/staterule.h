// Rules whose cells have more states than live and dead: Generations rules,
// in which a cell that dies passes through dying states before it is dead,
// and WireWorld; beside them every rule of two states. GL-free.
#pragma once

#include "rules/rule.h"

#include <string>
#include <string_view>
#include <vector>

// Which kind of rule a StateRule is, each with its own step.
enum class StateKind {
    twoStates,    // live and dead cells: any Rule readRule reads
    generations,  // Life-like births and survivals, then C - 2 dying states
    wireWorld,    // empty, electron head, electron tail and wire
};

// The fewest and the most states a Generations rule has.
constexpr int fewestGenerationsStates = 2;
constexpr int mostGenerationsStates = 256;

// WireWorld's states as its files number them.
enum class WireWorldState { empty = 0, head = 1, tail = 2, wire = 3 };
constexpr int wireWorldStates = 4;

// A rule of two states or more. States are numbered as files write them:
// 0 dead (empty), 1 alive (a Generations cell born or surviving, an
// electron head), then a Generations cell's dying states 2 to states - 1,
// the last one before death highest.
struct StateRule {
    StateRule() = default;
    // Any two-state rule stands for itself.
    StateRule(const Rule& twoStateRule) : rule(twoStateRule) {}

    StateKind kind = StateKind::twoStates;
    // Two states: the rule. Generations: the Life-like rule of its birth
    // and survival counts. WireWorld: unused, Conway's.
    Rule rule = conwayRule;
    int states = 2;  // 2 for two states, C for Generations, 4 for WireWorld
};

// Whether two rules are of the same kind, rule and number of states.
bool operator==(const StateRule& a, const StateRule& b);
bool operator!=(const StateRule& a, const StateRule& b);

// What reading a rule text of any number of states gives.
struct StateRuleReading {
    bool accepted = false;
    StateRule rule;       // valid when accepted
    std::string problem;  // one line without a newline when refused
};

// Reads every rule readRule reads, as a two-state rule with the same
// refusals, and besides those, blanks around them dropped:
// - Generations rules as "S/B/C", survivals, births and the number of
//   states ("345/2/4", "/2/3"), and as "B/S/C", the parts named by their
//   letters in either order and the count with or without a "C" or "G"
//   before it ("B2/S345/4", "B2/S345/C4", "b2/s345/g4"); C from 2 to 256,
//   counts without letters, no B0; "_" for "/" ("345_2_4");
// - "WireWorld" in any case.
// Refuses other rules of more than two states (rule tables, Larger than
// Life, LifeHistory) with a line naming what they are.
StateRuleReading readStateRule(std::string_view text);

// The rule as the other desktop Life program reads it: a two-state rule as
// formatRule writes it, a Generations rule as "S/B/C" ("345/2/4", "/2/3"),
// WireWorld as "WireWorld". What readStateRule reads back.
std::string formatStateRule(const StateRule& rule);

// The survival and birth counts of a Generations rule.
NeighbourCounts generationsBirths(const StateRule& rule);
NeighbourCounts generationsSurvivals(const StateRule& rule);

// The Generations rule of the given counts (bit n: n live neighbours) and
// number of states.
StateRule generationsRule(unsigned birthCounts, unsigned survivalCounts, int states);

// The states every rule has.
constexpr int deadState = 0;
constexpr int aliveState = 1;

// A cell's state as the world on the graphics card holds it, in the alpha
// byte: dead 0 and alive 255, the only value the neighbour count counts, so
// that counting stays Conway's whatever the rule; every other state s as
// s - 1 (a Generations cell's dying states 1 to 254, WireWorld's tail 1 and
// wire 2).
constexpr unsigned char alphaOfState(int cellState) {
    return cellState == aliveState ? 255 : (cellState == deadState ? 0 : (unsigned char)(cellState - 1));
}

// The state an alpha byte of the world holds.
constexpr int stateOfAlpha(unsigned char alpha) {
    return alpha == 255 ? aliveState : (alpha == 0 ? deadState : alpha + 1);
}

// Each alpha byte of cells read back from the world made the state it holds.
void turnAlphasIntoStates(std::vector<unsigned char>& cells);

// The rules of more than two states offered by name, after namedRules in
// the Rule submenu: Brian's Brain, Star Wars and WireWorld.
extern const NamedRule namedStateRules[];
extern const int namedStateRuleCount;

// The state a cell of `rule` may have at most.
inline int highestState(const StateRule& rule) {
    return rule.states - 1;
}

// Whether cells of `rule` have states beyond dead and alive: WireWorld or
// a Generations rule of three states or more. One of two states has cells
// of 0 and 255 only and steps and shows as the Life-like rule it is.
inline bool hasMoreStates(const StateRule& rule) {
    return rule.states > 2;
}
