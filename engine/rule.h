// Life-like rules: which neighbour counts bring a dead cell to life and
// which keep a live one alive, and their usual notations. GL-free.
#pragma once

#include <bitset>
#include <string>
#include <string_view>

// A set of neighbour counts, 0 to 8: bit n stands for n live neighbours.
using NeighbourCounts = std::bitset<9>;

// An outer-totalistic rule on the eight surrounding cells.
struct Rule {
    NeighbourCounts birth;     // a dead cell with one of these counts comes alive
    NeighbourCounts survival;  // a live cell with one of these counts stays alive
};

bool operator==(const Rule& a, const Rule& b);
bool operator!=(const Rule& a, const Rule& b);

// Conway's B3/S23, the rule Tessel starts with.
constexpr Rule conwayRule{NeighbourCounts(1u << 3), NeighbourCounts(1u << 2 | 1u << 3)};

// What reading a rule text gives: the rule, or why it was refused.
struct RuleReading {
    bool accepted = false;
    Rule rule{};          // valid when accepted
    std::string problem;  // one line without a newline when refused
};

// Reads "B3/S23", "S23/B3" or "23/3" (survival first), in either case,
// optionally ending in "M" (the Moore neighbourhood, the only one counted).
// Refuses anything else (other neighbourhoods, Generations, letters of
// non-totalistic rules, the digit 9) and rules with B0.
RuleReading readRule(std::string_view text);

// The rule as "B36/S23", counts ascending; what readRule reads back.
std::string formatRule(const Rule& rule);

// The rules offered by name; the menu lists them in this order.
struct NamedRule {
    const char* name;
    const char* notation;
};
extern const NamedRule namedRules[];
extern const int namedRuleCount;
