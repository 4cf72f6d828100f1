// Reading and writing rule notations.
#include "rules/rule.h"
#include "rules/hensel.h"
#include "rules/maprule.h"

#include <algorithm>
#include <cctype>

// Turns rule texts into sets of birth and survival neighbourhoods and back, and works out the
// narrowest family a rule fits. readRule trims the text, hands a MAP table to readMapRule and
// other text to readBirthAndSurvival, and tests for B0 last, on both paths. The second reader cuts
// the text into two parts, which readPart and readCount turn into neighbourhoods. formatRule goes
// the other way and has to ask familyOf first, because formatPart suits just those sets that hold
// a letter's neighbourhoods wholly or not at all.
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
    {"Tlife", "B3/S2-i34q"},
    {"Snowflakes", "B2ci3ai4c8/S02ea3ekiqj4iz5ar6i7e"},
    {"Just Friends", "B2-a/S12"},
};
// Worked out from the table, so a new row needs no other edit; the header declares the array
// without a length.
const int namedRuleCount = sizeof namedRules / sizeof namedRules[0];

bool operator==(const Neighbourhoods& a, const Neighbourhoods& b) {
    for (int i = 0; i < 4; ++i)
        if (a.words[i] != b.words[i])
            return false;
    return true;
}

bool operator==(const Rule& a, const Rule& b) {
    return a.birth == b.birth && a.survival == b.survival;
}

bool operator!=(const Rule& a, const Rule& b) {
    return !(a == b);
}

namespace {

// Whether every neighbourhood in `members` is in `set`, or none is.
bool wholly(const Neighbourhoods& set, const Neighbourhoods& members) {
    // Empty `members` leave both counts at 0 and pass; one neighbourhood in and one out is enough
    // to fail.
    int in = 0, out = 0;
    for (int h = 0; h < neighbourhoodCount; ++h)
        if (members.has(h))
            (set.has(h) ? in : out) += 1;
    return in == 0 || out == 0;
}

// Borrows the birth half of a Life-like rule with one count set: 3 gives the mask 8 and so the 56
// neighbourhoods with three live cells.
Neighbourhoods withCount(int count) {
    return lifeLikeRule(1u << count, 0).birth;
}

// A set with some of the 28 neighbourhoods of count 2 but not the rest fails at n = 2.
bool totalistic(const Neighbourhoods& set) {
    for (int n = 0; n <= 8; ++n)
        if (!wholly(set, withCount(n)))
            return false;
    return true;
}

// Counts 0 and 8 are passed over: each has a single neighbourhood, which can't be partly in.
bool isotropic(const Neighbourhoods& set) {
    for (int n = 1; n <= 7; ++n)
        for (const char* letter = henselLetters(n); *letter != '\0'; ++letter)
            if (!wholly(set, henselNeighbourhoods(n, *letter)))
                return false;
    return true;
}

// One neighbourhood is enough to set its count, so the counts describe the set exactly for
// totalistic sets alone: B2-a gives count 2 just as B2 does.
NeighbourCounts countsOf(const Neighbourhoods& set) {
    NeighbourCounts counts;
    for (int h = 0; h < neighbourhoodCount; ++h)
        if (set.has(h))
            counts.set(size_t(liveNeighbours(h)));
    return counts;
}

}  // namespace

// A totalistic set passes the isotropic test too, so the narrower test has to come first. Both
// halves must fit: B3/S2-i34q is isotropic although its births alone are Life-like.
RuleFamily familyOf(const Rule& rule) {
    if (totalistic(rule.birth) && totalistic(rule.survival))
        return RuleFamily::lifeLike;
    if (isotropic(rule.birth) && isotropic(rule.survival))
        return RuleFamily::isotropic;
    return RuleFamily::anyTable;
}

NeighbourCounts birthCounts(const Rule& rule) {
    return countsOf(rule.birth);
}

NeighbourCounts survivalCounts(const Rule& rule) {
    return countsOf(rule.survival);
}

std::string printableRule(std::string_view text) {
    constexpr size_t longest = 40;
    std::string shown;
    for (size_t i = 0; i < text.size() && i < longest; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Bytes are judged singly, so a UTF-8 letter of two bytes shows as two question marks.
        shown += c >= 0x20 && c < 0x7f ? char(c) : '?';
    }
    if (text.size() > longest)
        shown += "...";
    return shown;
}

namespace {

RuleReading refuse(std::string_view text, const char* why) {
    RuleReading reading;
    reading.problem = "rule \"" + printableRule(text) + "\" " + why;
    return reading;
}

// These texts follow the quoted rule and a space, so they begin with a verb.
// tests/arguments_test.cpp compares this one and bZero word for word.
constexpr const char* notRun =
    "is not one Tessel runs; give the neighbour counts 0 to 8 for birth and survival as "
    "B3/S23, S23/B3 or 23/3 (survival first), optionally with letters as in B2-a/S12 and "
    "ending in M, or MAP and 86 base64 characters";
// readStateRule keeps texts with exactly two slashes for its own reader, so of the texts it passes
// on, those with three or more get this answer.
constexpr const char* thirdPart =
    "has a third part, as Generations rules do for their number of states; Tessel runs "
    "rules of live and dead cells, written with two parts such as B3/S23";
constexpr const char* bZero =
    "has B0 (birth with no live neighbours), which would bring the whole background to "
    "life; Tessel runs rules without B0 only";

// One count's neighbourhoods: the digit alone, digit and letters, or digit,
// '-' and the letters left out.
bool readCount(int count, std::string_view letters, bool without, Neighbourhoods* set) {
    if (letters.empty()) {
        if (without)
            return false;  // a '-' needs letters after it
        for (int h = 0; h < neighbourhoodCount; ++h)
            if (liveNeighbours(h) == count)
                set->add(h);
        return true;
    }
    // The letters are gathered before anything goes into `set`, because with '-' the
    // neighbourhoods to add are known only after the last letter.
    Neighbourhoods named;
    for (char letter : letters) {
        const Neighbourhoods images = henselNeighbourhoods(count, letter);
        // An empty set means that the count has no arrangement of that letter.
        if (images == Neighbourhoods{})
            return false;
        for (int h = 0; h < neighbourhoodCount; ++h)
            if (images.has(h))
                named.add(h);
    }
    // Without '-' this adds the named neighbourhoods, with '-' the others. The test of the count
    // is needed for the second case, as neighbourhoods of other counts aren't in `named` either.
    for (int h = 0; h < neighbourhoodCount; ++h)
        if (liveNeighbours(h) == count && named.has(h) != without)
            set->add(h);
    return true;
}

// A part's counts one after the other, such as "2-a34q"; repeats add up.
bool readPart(std::string_view part, Neighbourhoods* set) {
    size_t i = 0;
    // "2-a34q" takes three turns: 2 without a, the whole of 3, then 4 with q. An empty part takes
    // none and is accepted, so "B2/S" lets no cell survive.
    while (i < part.size()) {
        if (part[i] < '0' || part[i] > '8')
            return false;
        const int count = part[i++] - '0';
        const bool without = i < part.size() && part[i] == '-';
        if (without)
            ++i;
        const size_t start = i;
        // Upper case letters end the run and are then refused as the next count, so "B2A" isn't
        // read as "B2a".
        while (i < part.size() && std::islower(static_cast<unsigned char>(part[i])))
            ++i;
        if (!readCount(count, part.substr(start, i - start), without, set))
            return false;
    }
    return true;
}

// `letter` must be upper case, since only the text's side is raised. The cast is there because
// toupper is undefined for negative values other than EOF.
bool startsWith(std::string_view part, char letter) {
    return !part.empty() && std::toupper(static_cast<unsigned char>(part[0])) == letter;
}

// "B36S23" and "S23B3": the second part starts at the other letter.
size_t partBoundary(std::string_view rest) {
    // In "B36S23" the other letter is S, found at index 3. Bare digits have no other letter, so
    // "233" gives npos: nothing tells where survivals end.
    const char other = startsWith(rest, 'B') ? 'S' : startsWith(rest, 'S') ? 'B' : '\0';
    for (size_t i = 1; other != '\0' && i < rest.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(rest[i])) == other)
            return i;
    return std::string_view::npos;
}

// A trailing "M" names the Moore neighbourhood, the one Tessel runs. A
// lower case "m" does only in a rule written in lower case ("b3/s23m"):
// after an upper case "B" or "S" it is text behind the rule ("B3/S23m").
bool endsInMoore(std::string_view rest) {
    if (rest.empty() || (rest.back() != 'M' && rest.back() != 'm'))
        return false;
    // The 'm' of "B3/S23m" therefore stays in the text, where readPart takes it for a letter of
    // count 3 and the rule is refused.
    return rest.back() == 'M' || std::none_of(rest.begin(), rest.end(), [](char c) {
               return std::isupper(static_cast<unsigned char>(c));
           });
}

// Letters name the parts in either order; bare digits are survival first.
// A '_' stands for '/', as in rules named in file names ("B3_S23").
RuleReading readBirthAndSurvival(std::string_view text, std::string_view written) {
    // `rest`, `first`, `last` and both parts are views into this string, so it has to outlive
    // them.
    std::string slashed(written);
    std::replace(slashed.begin(), slashed.end(), '_', '/');
    std::string_view rest = slashed;
    if (endsInMoore(rest))
        rest.remove_suffix(1);
    size_t slash = rest.find('/');
    if (slash != std::string_view::npos && rest.find('/', slash + 1) != std::string_view::npos)
        return refuse(text, thirdPart);
    // "B3/S23" has its slash at 2 and its second part at 3; "B3S23" has no slash and its second
    // part at 2. Either way the parts are "B3" and "S23".
    const size_t second = slash != std::string_view::npos ? slash + 1 : partBoundary(rest);
    if (second == std::string_view::npos)
        return refuse(text, notRun);
    std::string_view first = rest.substr(0, slash != std::string_view::npos ? slash : second);
    std::string_view last = rest.substr(second);

    std::string_view birth, survival;
    if (startsWith(first, 'B') && startsWith(last, 'S')) {
        birth = first.substr(1);
        survival = last.substr(1);
    } else if (startsWith(first, 'S') && startsWith(last, 'B')) {
        survival = first.substr(1);
        birth = last.substr(1);
    } else if (slash != std::string_view::npos) {
        // A text with one letter missing also comes here: "B3/23" makes "B3" the survivals, and
        // readPart refuses the B.
        survival = first;
        birth = last;
    } else {
        return refuse(text, notRun);
    }
    RuleReading reading;
    if (!readPart(birth, &reading.rule.birth) || !readPart(survival, &reading.rule.survival))
        return refuse(text, notRun);
    reading.accepted = true;
    return reading;
}

RuleReading readMapRule(std::string_view text, std::string_view table) {
    // The padding is dropped only at the full length of 88, so a short table can't pass by means
    // of its "==".
    if (table.size() == size_t(mapCharacterCount) + 2 && table.substr(table.size() - 2) == "==")
        table.remove_suffix(2);
    RuleReading reading;
    reading.accepted = decodeMapTable(table, &reading.rule);
    return reading.accepted ? reading : refuse(text, notRun);
}

bool isMapRule(std::string_view rest) {
    return rest.size() >= 3 && startsWith(rest, 'M') && startsWith(rest.substr(1), 'A') &&
           startsWith(rest.substr(2), 'P');
}

}  // namespace

RuleReading readRule(std::string_view text) {
    // Surrounding blanks are dropped: RLE headers and shells leave them.
    std::string_view rest = text;
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
        rest.remove_prefix(1);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
        rest.remove_suffix(1);
    RuleReading reading =
        isMapRule(rest) ? readMapRule(text, rest.substr(3)) : readBirthAndSurvival(text, rest);
    // Neighbourhood 0 is the one without live neighbours. Testing the finished set catches a B0 in
    // a MAP table as well as a written one.
    if (reading.accepted && reading.rule.birth.has(0))
        return refuse(text, bZero);
    return reading;
}

namespace {

// Whether the members of a letter, all in or all out of `set`, are in.
bool includes(const Neighbourhoods& set, const Neighbourhoods& members) {
    // The first member answers for the rest, which holds only once familyOf has found the rule
    // Life-like or isotropic.
    for (int h = 0; h < neighbourhoodCount; ++h)
        if (members.has(h))
            return set.has(h);
    return false;
}

// Counts ascending, each as the digit alone, with its letters, or with '-'
// and the letters it leaves out, whichever is shorter.
std::string formatPart(const Neighbourhoods& set) {
    std::string text;
    for (int n = 0; n <= 8; ++n) {
        std::string in, out;
        for (const char* letter = henselLetters(n); *letter != '\0'; ++letter)
            (includes(set, henselNeighbourhoods(n, *letter)) ? in : out) += *letter;
        // Counts 0 and 8 are looked up by their one neighbourhood, 0 or 255, instead of by
        // letters. For the others, no letter left out means the bare digit; with equally many in
        // and out, the form without '-' is written.
        const bool every = n == 0 || n == 8 ? set.has(n == 0 ? 0 : 255) : out.empty();
        if (every)
            text += char('0' + n);
        else if (!in.empty())
            text += char('0' + n) + (in.size() <= out.size() ? in : "-" + out);
    }
    return text;
}

}  // namespace

std::string formatRule(const Rule& rule) {
    if (familyOf(rule) == RuleFamily::anyTable)
        return "MAP" + encodeMapTable(rule);
    return "B" + formatPart(rule.birth) + "/S" + formatPart(rule.survival);
}

std::vector<std::string> splitAtSlashes(const std::string& text) {
    // Starting with one part makes n slashes give n + 1 parts, and an empty text one empty part.
    // readGenerations counts on this when it takes three.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '/')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}
