// Reading and writing rules of more than two states.
#include "rules/staterule.h"

#include <algorithm>
#include <cctype>
#include <vector>

// Reads and writes rules of more than two states, and passes those of two on to readRule and
// formatRule. readStateRule makes a lower case copy to recognise the kind of rule, testing names
// first, then the Larger than Life form, then the number of slashes; two slashes lead to
// readGenerations. That function turns digits into masks of counts and has generationsRule build
// the rule from them. formatStateRule chooses the notation by the rule's kind, so the kind has to
// survive reading even where the states are two.
const NamedRule namedStateRules[] = {
    {"Brian's Brain", "/2/3"},
    {"Star Wars", "345/2/4"},
    {"WireWorld", "WireWorld"},
};
const int namedStateRuleCount = sizeof namedStateRules / sizeof namedStateRules[0];

// Works in place and must run once per read: 255 becomes 1, and a second pass would make that 2.
// The highest dying alpha, 254, becomes 255 and still fits the byte.
void turnAlphasIntoStates(std::vector<unsigned char>& cells) {
    for (unsigned char& cell : cells)
        cell = (unsigned char)stateOfAlpha(cell);
}

// The kind counts too: "B3/S23" and "23/3/2" have the same neighbourhoods and two states each, yet
// are different rules here.
bool operator==(const StateRule& a, const StateRule& b) {
    return a.kind == b.kind && a.rule == b.rule && a.states == b.states;
}

bool operator!=(const StateRule& a, const StateRule& b) {
    return !(a == b);
}

// Reducing the neighbourhoods to counts loses nothing for a rule from generationsRule, which fills
// them by whole counts.
NeighbourCounts generationsBirths(const StateRule& rule) {
    return birthCounts(rule.rule);
}

NeighbourCounts generationsSurvivals(const StateRule& rule) {
    return survivalCounts(rule.rule);
}

// Tests neither the range of `states` nor B0; readGenerations does both before it calls this.
StateRule generationsRule(unsigned birthCounts, unsigned survivalCounts, int states) {
    StateRule rule;
    rule.kind = StateKind::generations;
    rule.rule = lifeLikeRule(birthCounts, survivalCounts);
    rule.states = states;
    return rule;
}

namespace {

constexpr const char* notGenerations =
    "is not a Generations rule Tessel reads; give survivals, births and the number of "
    "states as 345/2/4 or B2/S345/C4, with neighbour counts 0 to 8 and 2 to 256 states";
// Kept apart from notGenerations for a text that is well formed but for the size of its number,
// such as "345/2/257".
constexpr const char* statesOutOfRange =
    "has a number of states outside 2 to 256, the states a Generations rule may have";
constexpr const char* generationsBZero =
    "has B0 (birth with no live neighbours), which would bring the whole background to "
    "life; Tessel reads Generations rules without B0 only";
constexpr const char* largerThanLife =
    "is a Larger than Life rule, which Tessel doesn't run; of the rules of more than two "
    "states it reads Generations rules (345/2/4, B2/S345/C4) and WireWorld";
constexpr const char* otherStates =
    "names a rule of more than two states that Tessel doesn't run; of those it reads "
    "Generations rules (345/2/4, B2/S345/C4) and WireWorld";

StateRuleReading refuse(std::string_view text, const char* why) {
    StateRuleReading reading;
    reading.problem = "rule \"" + printableRule(text) + "\" " + why;
    return reading;
}

// The result is a view into the caller's characters and is valid as long as they are.
std::string_view withoutBlanks(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Lower case, '_' read as '/' as file names write it.
std::string normalised(std::string_view text) {
    // The copy is for recognising notations. It can't serve for a MAP table, whose base64 tells
    // upper from lower case and may hold '/' itself.
    std::string lower;
    for (char c : text)
        lower += c == '_' ? '/' : char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Rules of more than two states known by name, the rule tables of the
// other desktop Life program's collection among them.
bool isOtherStatesName(const std::string& name) {
    static const char* const names[] = {
        "lifehistory", "lifesuper", "jvn29",  "nobili32", "hutton32",       "codd",
        "codd2",       "devore",    "byl",    "evoloop",  "langtons-loops", "perrier",
        "sdsr-loop",   "chou-reggia-1",       "chou-reggia-2",              "starwars",
        "briansbrain", "langtons-ant"};
    // The whole name has to match. "starwars" and "briansbrain" are refused as names, while their
    // rules are read as 345/2/4 and /2/3.
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// "R2,C0,M1,S2..3,B3..3,NM": a range, then a comma.
bool isLargerThanLife(const std::string& lower) {
    return lower.size() > 2 && lower[0] == 'r' &&
           std::isdigit(static_cast<unsigned char>(lower[1])) &&
           lower.find(',') != std::string::npos;
}

// Digits 0 to 8 into a set of counts; false for anything else.
bool readCounts(const std::string& digits, unsigned* counts) {
    // Bits are added to what `counts` holds, so the caller starts it at 0. "345" gives 8 + 16 + 32
    // = 56, a repeated digit changes nothing, and no digits mean no counts, as in "/2/3".
    for (char c : digits) {
        if (c < '0' || c > '8')
            return false;
        *counts |= 1u << (c - '0');
    }
    return true;
}

// The number of states, "4", "c4" or "g4"; -1 when it isn't a number of
// at most four digits, 0 when it is one out of range.
int readStateCount(std::string part) {
    if (!part.empty() && (part[0] == 'c' || part[0] == 'g'))
        part.erase(0, 1);
    // Allowing four digits at most keeps std::stoi from throwing on a number too large for an int,
    // and the test for digits keeps it from throwing on other text.
    if (part.empty() || part.size() > 4 ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    const int states = std::stoi(part);
    // 0 is free to mark a number out of range, since the range starts at 2: "257" gives 0, "12345"
    // gives -1.
    return states >= fewestGenerationsStates && states <= mostGenerationsStates ? states : 0;
}

bool named(const std::string& part, char letter) {
    return !part.empty() && part[0] == letter;
}

// "345/2/4" (survivals first), "B2/S345/C4" or "S345/B2/4".
StateRuleReading readGenerations(std::string_view text, const std::string& lower) {
    // The caller has counted exactly two slashes, so parts[0] to parts[2] exist.
    const std::vector<std::string> parts = splitAtSlashes(lower);
    // Survivals first is the order without letters. If just one part has its letter, as in
    // "b2/345/4", neither branch below applies and readCounts refuses the b.
    std::string survival = parts[0], birth = parts[1];
    if (named(parts[0], 'b') && named(parts[1], 's')) {
        birth = parts[0].substr(1);
        survival = parts[1].substr(1);
    } else if (named(parts[0], 's') && named(parts[1], 'b')) {
        survival = parts[0].substr(1);
        birth = parts[1].substr(1);
    }
    unsigned births = 0, survivals = 0;
    if (!readCounts(birth, &births) || !readCounts(survival, &survivals))
        return refuse(text, notGenerations);
    const int states = readStateCount(parts[2]);
    // The order of these tests decides which reason is given: a malformed number first, then one
    // out of range, then B0.
    if (states < 0)
        return refuse(text, notGenerations);
    if (states == 0)
        return refuse(text, statesOutOfRange);
    // Bit 0 stands for a birth with no live neighbours.
    if (births & 1u)
        return refuse(text, generationsBZero);
    StateRuleReading reading;
    reading.accepted = true;
    reading.rule = generationsRule(births, survivals, states);
    return reading;
}

}  // namespace

StateRuleReading readStateRule(std::string_view text) {
    const std::string lower = normalised(withoutBlanks(text));
    // The rule inside stays at its default, Conway's; the kind and the four states are what mark
    // WireWorld.
    if (lower == "wireworld") {
        StateRuleReading reading;
        reading.accepted = true;
        reading.rule.kind = StateKind::wireWorld;
        reading.rule.states = wireWorldStates;
        return reading;
    }
    // This test and the next choose a more telling refusal; without them such texts would be
    // refused further down in more general words.
    if (isOtherStatesName(lower))
        return refuse(text, otherStates);
    if (isLargerThanLife(lower))
        return refuse(text, largerThanLife);
    // A MAP rule's base64 may hold any number of '/'.
    const bool map = lower.compare(0, 3, "map") == 0;
    // Exactly two slashes make a Generations rule. Texts with none, one or more than two go on to
    // readRule.
    if (!map && std::count(lower.begin(), lower.end(), '/') == 2)
        return readGenerations(text, lower);
    // Reads the caller's text and not `lower`, because the case matters for base64 and for a final
    // M. The kind keeps its default, twoStates.
    const RuleReading twoStates = readRule(text);
    StateRuleReading reading;
    reading.accepted = twoStates.accepted;
    reading.rule.rule = twoStates.rule;
    reading.problem = twoStates.problem;
    return reading;
}

namespace {

std::string digitsOf(const NeighbourCounts& counts) {
    std::string digits;
    for (int n = 0; n <= 8; ++n)
        if (counts.test(size_t(n)))
            digits += char('0' + n);
    return digits;
}

}  // namespace

std::string formatStateRule(const StateRule& rule) {
    switch (rule.kind) {
    case StateKind::twoStates: return formatRule(rule.rule);
    case StateKind::wireWorld: return "WireWorld";
    case StateKind::generations: break;
    }
    // The number of states is written even when it is 2: "23/3" would be read back as a rule of
    // two states, "23/3/2" is read back as Generations.
    return digitsOf(generationsSurvivals(rule)) + "/" + digitsOf(generationsBirths(rule)) + "/" +
           std::to_string(rule.states);
}
