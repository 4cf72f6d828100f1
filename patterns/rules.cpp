// Classifies the rule text of pattern files.
#include "patterns/rules.h"

#include "rules/staterule.h"
#include "patterns/statepattern.h"

#include <string>
#include <vector>

namespace {

// The rule in lower case, without blanks and without a ":" grid suffix,
// '_' read as '/' as readRule reads it ("B3_S23").
std::string normalised(std::string_view rule) {
    std::string text;
    for (char c : rule) {
        if (c == ':')
            break;
        if (c == '_')
            text += '/';
        else if (c != ' ' && c != '\t')
            text += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return text;
}

// Rules of Golly's collection whose cells have more than two states.
bool isMultiStateName(const std::string& name) {
    static const char* const names[] = {"wireworld", "lifehistory", "lifesuper", "jvn29",
                                        "nobili32",  "hutton32",    "codd",      "devore",
                                        "starwars",  "briansbrain", "langtons-loops"};
    for (const char* known : names)
        if (name == known)
            return true;
    return false;
}

struct Neighbours {
    unsigned births = 0;     // bit n: birth with n live neighbours
    unsigned survivals = 0;  // bit n: survival with n live neighbours
    long states = 2;
    bool valid = true;
};

// Digits 0 to 8 into a bit set; anything else spoils the rule.
unsigned readCounts(const std::string& digits, bool& valid) {
    unsigned counts = 0;
    for (char c : digits) {
        if (c < '0' || c > '8')
            valid = false;
        else
            counts |= 1u << (c - '0');
    }
    return counts;
}

// At most six digits: far more states than any rule has, and no overflow.
long readStates(const std::string& digits, bool& valid) {
    if (digits.empty() || digits.size() > 6) {
        valid = false;
        return 0;  // more digits would overflow the count
    }
    long states = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            valid = false;
        else
            states = states * 10 + (c - '0');
    }
    return states;
}

// "b3/s23", "s23/b3", "b3s23", "b2/s/c3": each part named by its letter.
Neighbours readNamedParts(std::string text) {
    Neighbours rule;
    if (text.find('/') == std::string::npos && text[0] == 'b' && text.find('s') != std::string::npos)
        text.insert(text.find('s'), "/");
    for (const std::string& part : splitAtSlashes(text)) {
        const std::string digits = part.empty() ? "" : part.substr(1);
        if (part.empty())
            rule.valid = false;
        else if (part[0] == 'b')
            rule.births = readCounts(digits, rule.valid);
        else if (part[0] == 's')
            rule.survivals = readCounts(digits, rule.valid);
        else if (part[0] == 'c' || part[0] == 'g')
            rule.states = readStates(digits, rule.valid);
        else
            rule.valid = false;
    }
    return rule;
}

// "23/3" and the Generations form "23/3/4": survivals, births, states.
Neighbours readPlainParts(const std::string& text) {
    Neighbours rule;
    const std::vector<std::string> parts = splitAtSlashes(text);
    if (parts.size() < 2 || parts.size() > 3)
        rule.valid = false;
    else {
        rule.survivals = readCounts(parts[0], rule.valid);
        rule.births = readCounts(parts[1], rule.valid);
        if (parts.size() == 3)
            rule.states = readStates(parts[2], rule.valid);
    }
    return rule;
}

}  // namespace

RuleKind classifyRule(std::string_view rule) {
    const std::string text = normalised(rule);
    if (text.empty() || text == "life" || text == "conway")
        return RuleKind::conway;
    if (isMultiStateName(text))
        return RuleKind::moreStates;
    // Every spelling of a Generations rule the rule reader takes, "345/2/c4"
    // among them, has the states it reads.
    const StateRuleReading states = readStateRule(text);
    if (states.accepted && states.rule.states > 2)
        return RuleKind::moreStates;
    const Neighbours read =
        (text[0] == 'b' || text[0] == 's') ? readNamedParts(text) : readPlainParts(text);
    if (!read.valid)
        return RuleKind::otherTwoStates;
    if (read.states > 2)
        return RuleKind::moreStates;
    const bool conway = read.births == (1u << 3) && read.survivals == ((1u << 2) | (1u << 3));
    return conway ? RuleKind::conway : RuleKind::otherTwoStates;
}

std::string moreStatesProblem(const std::string& rule) {
    const std::string problem = "made for " + rule + ", a rule of more than two states";
    return readStateRule(rule).accepted ? problem : problem + " that Tessel doesn't run";
}

namespace {

// A side of a bounded grid: at most nine digits, above 0.
bool readGridSide(std::string_view digits, long long& side) {
    if (digits.empty() || digits.size() > 9)
        return false;
    side = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        side = side * 10 + (c - '0');
    }
    return side > 0;
}

// ":T800,600" or ":P800,600"; none for any other topology.
std::optional<BoundedGrid> readGrid(std::string_view suffix) {
    if (suffix.empty() || (suffix[0] != 'T' && suffix[0] != 't' && suffix[0] != 'P' &&
                           suffix[0] != 'p'))
        return std::nullopt;
    const std::size_t comma = suffix.find(',');
    BoundedGrid grid;
    grid.wraps = suffix[0] == 'T' || suffix[0] == 't';
    if (comma == std::string_view::npos || !readGridSide(suffix.substr(1, comma - 1), grid.width) ||
        !readGridSide(trimmed(suffix.substr(comma + 1)), grid.height))
        return std::nullopt;
    return grid;
}

}  // namespace

void readDeclaredStateRule(const std::string& declared, StatePatternResult& result) {
    const std::size_t colon = declared.find(':');
    const std::string_view rule = trimmed(std::string_view(declared).substr(0, colon));
    result.grid = colon == std::string::npos
                      ? std::nullopt
                      : readGrid(trimmed(std::string_view(declared).substr(colon + 1)));
    const std::string name = normalised(rule);
    if (name.empty() || name == "life" || name == "conway") {
        result.rule = StateRuleReading{};
        result.rule.accepted = true;
        return;
    }
    result.rule = readStateRule(rule);
}
