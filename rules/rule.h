// Rules of live and dead cells on the eight surrounding cells: which
// arrangements of live neighbours bring a dead cell to life and which keep
// a live one alive, and their usual notations. GL-free.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A set of neighbour counts, 0 to 8: bit n stands for n live neighbours.
using NeighbourCounts = std::bitset<9>;

// A neighbourhood is the eight neighbours as one number, a bit per live
// neighbour: NW 128, N 64, NE 32, W 16, E 8, SW 4, S 2, SE 1, north up as
// a pattern is drawn.
constexpr int neighbourhoodCount = 256;

constexpr int liveNeighbours(int neighbourhood) {
    int count = 0;
    for (int bits = neighbourhood; bits != 0; bits &= bits - 1)
        ++count;
    return count;
}

// A set of neighbourhoods: bit h stands for neighbourhood h.
struct Neighbourhoods {
    std::uint64_t words[4] = {};

    constexpr bool has(int neighbourhood) const {
        return (words[neighbourhood >> 6] >> (neighbourhood & 63)) & 1u;
    }
    constexpr void add(int neighbourhood) {
        words[neighbourhood >> 6] |= std::uint64_t(1) << (neighbourhood & 63);
    }
};

bool operator==(const Neighbourhoods& a, const Neighbourhoods& b);

// Any rule of two states on the eight surrounding cells.
struct Rule {
    Neighbourhoods birth;     // a dead cell with one of these comes alive
    Neighbourhoods survival;  // a live cell with one of these stays alive
};

bool operator==(const Rule& a, const Rule& b);
bool operator!=(const Rule& a, const Rule& b);

// The rule whose neighbourhoods are those with the given counts (bit n of
// each: n live neighbours).
constexpr Rule lifeLikeRule(unsigned birthCounts, unsigned survivalCounts) {
    Rule rule;
    for (int h = 0; h < neighbourhoodCount; ++h) {
        if (birthCounts >> liveNeighbours(h) & 1u)
            rule.birth.add(h);
        if (survivalCounts >> liveNeighbours(h) & 1u)
            rule.survival.add(h);
    }
    return rule;
}

// Conway's B3/S23, the rule Tessel starts with.
constexpr Rule conwayRule = lifeLikeRule(1u << 3, 1u << 2 | 1u << 3);

// How much of the neighbourhood a rule looks at; each family is written in
// its own notation, and the step has a method for each.
enum class RuleFamily {
    lifeLike,   // the number of live neighbours only: "B36/S23"
    isotropic,  // their arrangement up to turns and mirror images: "B2-a/S12"
    anyTable,   // the arrangement itself: "MAP" and the table in base64
};

// The narrowest family the rule belongs to.
RuleFamily familyOf(const Rule& rule);

// The counts of a Life-like rule: bit n set when n live neighbours give
// birth (survival). Meaningful for the lifeLike family only.
NeighbourCounts birthCounts(const Rule& rule);
NeighbourCounts survivalCounts(const Rule& rule);

// What reading a rule text gives: the rule, or why it was refused.
struct RuleReading {
    bool accepted = false;
    Rule rule{};          // valid when accepted
    std::string problem;  // one line without a newline when refused
};

// Reads a rule in any of these notations, blanks around it dropped:
// - Life-like: "B3/S23", "S23/B3", "B3S23", "23/3" (survival first), in
//   either case, "_" for "/" as file names write it ("B3_S23"), optionally
//   ending in "M" (the Moore neighbourhood; "m" in a rule without upper
//   case letters, "b3/s23m");
// - isotropic non-totalistic (Hensel): a count may take letters, which
//   name arrangements of its neighbours, or "-" and the letters left out:
//   "B2-a/S12", "B3/S2-i34q";
// - "MAP" and 86 base64 characters, optionally ending in "==".
// Refuses anything else (other neighbourhoods, Generations and their third
// number, letters a count doesn't have, the digit 9, text after the rule
// such as "B3/S23m") and every rule in which a dead cell with no live
// neighbour comes alive (B0).
RuleReading readRule(std::string_view text);

// A rule's text as a refusal may quote it on one line: control bytes and
// bytes beyond ASCII become '?', and a long text is cut after 40 bytes.
std::string printableRule(std::string_view text);

// The rule in the notation of its family: "B36/S23", "B2-a/S12" (letters
// in the notation's order, the shorter of the two forms of each count) or
// "MAP..." without padding; what readRule reads back.
std::string formatRule(const Rule& rule);

// `text` cut at each '/', every part kept: "b2//3" gives "b2", "", "3".
std::vector<std::string> splitAtSlashes(const std::string& text);

// The rules offered by name; the menu lists them in this order.
struct NamedRule {
    const char* name;
    const char* notation;
};
extern const NamedRule namedRules[];
extern const int namedRuleCount;
