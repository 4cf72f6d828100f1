// Reading and writing rule notations.
#include "engine/rule.h"

#include <cctype>

// Converts between rule text and the two bit sets of a Rule. readRule trims the text, splits it at
// its single slash, decides which half is birth and which survival, and has readCounts turn each
// half into bits. A failure comes back as a RuleReading whose accepted is still false and whose
// problem quotes the text through printable. formatRule goes the other way and writes one fixed
// form, so S32/B3 read and formatted gives B3/S23.
const NamedRule namedRules[] = {
    {"Life", "B3/S23"},
    {"HighLife", "B36/S23"},
    {"Day & Night", "B3678/S34678"},
    {"Seeds", "B2/S"},
    {"Life without Death", "B3/S012345678"},
    {"Morley", "B368/S245"},
    {"2x2", "B36/S125"},
    {"Maze", "B3/S12345"},
    {"Coral", "B3/S45678"},
    {"Diamoeba", "B35678/S5678"},
};
// Must stay in this file: the header declares the array without a size, so sizeof works only where
// the initializer is visible.
const int namedRuleCount = sizeof namedRules / sizeof namedRules[0];

bool operator==(const Rule& a, const Rule& b) {
    return a.birth == b.birth && a.survival == b.survival;
}

bool operator!=(const Rule& a, const Rule& b) {
    return !(a == b);
}

// The rule's text as it may be printed on one line: control bytes and
// bytes beyond ASCII become '?', and a long text is cut.
static std::string printable(std::string_view text) {
    constexpr size_t longest = 40;
    std::string shown;
    for (size_t i = 0; i < text.size() && i < longest; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        shown += c >= 0x20 && c < 0x7f ? char(c) : '?';
    }
    if (text.size() > longest)
        shown += "...";
    return shown;
}

// Relies on accepted being false by default; the rule stays empty.
static RuleReading refuse(std::string_view text) {
    RuleReading reading;
    reading.problem = "rule \"" + printable(text) +
                      "\" is not one Tessel runs; give the neighbour counts 0 to 8 for birth "
                      "and survival as B3/S23, S23/B3 or 23/3 (survival first), optionally "
                      "ending in M";
    return reading;
}

// Digits 0 to 8, each a neighbour count; repeats are harmless.
static bool readCounts(std::string_view digits, NeighbourCounts* counts) {
    for (char c : digits) {
        if (c < '0' || c > '8')
            return false;
        // A repeat sets the same bit again, so "33" equals "3". Digits before a bad one have
        // already been set when false is returned, so callers must discard the counts then.
        counts->set(size_t(c - '0'));
    }
    return true;
}

static bool startsWith(std::string_view part, char letter) {
    // Only the text is upper-cased, so letter has to be a capital.
    return !part.empty() && std::toupper(static_cast<unsigned char>(part[0])) == letter;
}

RuleReading readRule(std::string_view text) {
    // Surrounding blanks are dropped: RLE headers and shells leave them.
    std::string_view rest = text;
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
        rest.remove_prefix(1);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
        rest.remove_suffix(1);
    // Runs after the trimming, so "B3/S23M " works, while "B3/S23 M" keeps an inner blank that
    // readCounts refuses.
    if (!rest.empty() && (rest.back() == 'M' || rest.back() == 'm'))
        rest.remove_suffix(1);

    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos || rest.find('/', slash + 1) != std::string_view::npos)
        return refuse(text);
    std::string_view first = rest.substr(0, slash);
    std::string_view second = rest.substr(slash + 1);

    // Letters name the sets in either order; bare digits are survival first.
    std::string_view birth, survival;
    if (startsWith(first, 'B') && startsWith(second, 'S')) {
        birth = first.substr(1);
        survival = second.substr(1);
    } else if (startsWith(first, 'S') && startsWith(second, 'B')) {
        survival = first.substr(1);
        birth = second.substr(1);
    } else {
        // A lone letter, as in "B3/23", also lands here and fails in readCounts, since B is no
        // digit.
        survival = first;
        birth = second;
    }

    RuleReading reading;
    if (!readCounts(birth, &reading.rule.birth) || !readCounts(survival, &reading.rule.survival))
        return refuse(text);
    if (reading.rule.birth.test(0)) {
        // Clears the counts already read, so a refused reading carries no B0 rule.
        reading.rule = Rule{};
        reading.problem = "rule \"" + printable(text) +
                          "\" has B0 (birth with no live neighbours), which would bring the "
                          "whole background to life; Tessel runs rules without B0 only";
        return reading;
    }
    reading.accepted = true;
    return reading;
}

std::string formatRule(const Rule& rule) {
    std::string text = "B";
    for (size_t n = 0; n <= 8; ++n)
        if (rule.birth.test(n))
            text += char('0' + n);
    text += "/S";
    for (size_t n = 0; n <= 8; ++n)
        if (rule.survival.test(n))
            text += char('0' + n);
    return text;
}
