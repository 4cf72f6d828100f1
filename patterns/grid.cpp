/*
 * Turns the part of a rule from its first ':' on into a grid reading: a torus or plane with two
 * sides, a refusal with its reason, or a default reading when no grid is given. readGrid goes left
 * to right through letter, width, comma and height, with readSide moving a shared position past
 * the digits. The first check that fails decides the reason.
 */
#include "patterns/grid.h"

#include "ground/text.h"

#include <cctype>

namespace {

// A side of digits at `at`, at most seven of them; -1 when there are none.
long long readSide(std::string_view text, std::size_t* at) {
    long long side = 0;
    std::size_t digits = 0;
    // The digit cap keeps `side` far inside long long; a digit left over fails the caller's check
    // for ',' or the end.
    while (*at < text.size() && std::isdigit(static_cast<unsigned char>(text[*at])) &&
           digits < 8) {
        side = side * 10 + (text[*at] - '0');
        ++*at;
        ++digits;
    }
    return digits == 0 ? -1 : side;
}

const char* topologyName(char letter) {
    switch (letter) {
    case 'K': return "a Klein bottle";
    case 'C': return "a cross-surface";
    case 'S': return "a sphere";
    default: return nullptr;
    }
}

GridReading refused(const std::string& what, std::string_view suffix) {
    GridReading reading;
    reading.kind = GridKind::refused;
    // Quotes at most 40 bytes of the suffix, so a long rule can't swell the message.
    reading.problem = what + " (" + harmlessText(std::string(suffix.substr(0, 40))) + ")";
    return reading;
}

}  // namespace

GridReading readGrid(std::string_view rule, int largestSide) {
    const std::size_t colon = rule.find(':');
    if (colon == std::string_view::npos)
        return {};
    const std::string_view suffix = rule.substr(colon);
    const std::string_view text = rule.substr(colon + 1);
    if (text.empty())
        return refused("a bounded grid Tessel can't read", suffix);
    const char letter = char(std::toupper(static_cast<unsigned char>(text[0])));
    if (const char* name = topologyName(letter))
        return refused(name, suffix);
    if (letter != 'T' && letter != 'P')
        return refused("a bounded grid Tessel can't read", suffix);
    // For "T30,20" the width 30 leaves `at` at 3, on the comma; the height 20 leaves it at 6, the
    // end.
    std::size_t at = 1;
    const long long width = readSide(text, &at);
    // Tested before the general check, which would refuse a sign here with a vaguer reason.
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        return refused("a shifted torus", suffix);
    if (width < 0 || at >= text.size() || text[at] != ',')
        return refused("a bounded grid Tessel can't read", suffix);
    ++at;
    const long long height = readSide(text, &at);
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        return refused("a shifted torus", suffix);
    if (height < 0 || at != text.size())
        return refused("a bounded grid Tessel can't read", suffix);
    // "T0,0" reads like a rule without a suffix; this must precede the test for one zero side.
    if (width == 0 && height == 0)
        return {};
    if (width == 0 || height == 0)
        return refused(letter == 'T' ? "a tube, bounded on one side only"
                                     : "a strip, bounded on one side only",
                       suffix);
    // Compared as long long, so both sides fit an int when narrowed below.
    if (width > largestSide || height > largestSide)
        return refused("a grid larger than the largest world Tessel makes", suffix);
    GridReading reading;
    reading.kind = letter == 'T' ? GridKind::torus : GridKind::plane;
    reading.width = int(width);
    reading.height = int(height);
    return reading;
}
