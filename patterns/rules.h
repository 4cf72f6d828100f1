// What a pattern file's rule text means for Tessel: Conway's rule, another
// rule of live and dead cells, or one with more states.
#pragma once

#include <string>
#include <string_view>

enum class RuleKind {
    conway,          // B3/S23 in any spelling, or no rule at all
    otherTwoStates,  // a rule of live and dead cells other than B3/S23
    moreStates,      // a rule whose cells have more than two states
};

// Tells B3/S23 ("B3/S23", "b3/s23", "23/3", "S23/B3", "B3S23", "Life"),
// Generations rules with more than two states ("/2/3", "B2/S/C3") and the
// well-known named multi-state rules apart from every other rule. A '_'
// stands for '/' ("B3_S23"), and a bounded-grid suffix (":T100,100")
// doesn't change the rule. Unknown names count as other two-state rules.
RuleKind classifyRule(std::string_view rule);

// Why a reader of live and dead cells refuses a file of a rule of more
// states: "made for LifeHistory, a rule of more than two states that Tessel
// doesn't run", or without the last words where Tessel runs the rule and
// reads such files with their states (patterns/statepattern.h).
std::string moreStatesProblem(const std::string& rule);
