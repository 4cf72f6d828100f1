// The MCell reader. Every line is a "#" line: the header's "#GAME",
// "#RULE", "#BOARD" and "#WRAP", "#GOLLY" with the rule the other desktop
// Life program runs the file in, "#D" descriptions, and "#L" lines whose
// runs go on from one line to the next. The header lines are read in a
// first pass, so that the rule bounds the states wherever it stands; the
// "#L" lines in a second, which keeps nothing but the runs' position.
#include "patterns/statepattern.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace {

struct Header {
    std::string game;
    std::string rule;
    std::string golly;
    std::string board;
    bool wraps = false;
};

struct Reading {
    StatePatternResult result;
    long long line = 0;
    bool stopped = false;
};

void noteProblem(Reading& reading, const std::string& what) {
    reading.result.pattern.problem = problemAt(reading.line, what);
    reading.stopped = true;
}

void refuse(Reading& reading, const std::string& why) {
    reading.result.pattern.refused = true;
    reading.result.pattern.problem = why;
    reading.stopped = true;
}

std::string lowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// "#KEY rest": the key up to the first blank, the rest trimmed.
void splitLine(std::string_view line, std::string_view& key, std::string_view& rest) {
    line.remove_prefix(1);
    std::size_t end = 0;
    while (end < line.size() && !isBlank(line[end]))
        ++end;
    key = line.substr(0, end);
    rest = trimmed(line.substr(end));
}

void readHeaderLine(Reading& reading, Header& header, std::string_view key,
                    std::string_view rest, std::string_view line) {
    if (key == "GAME")
        header.game = std::string(rest);
    else if (key == "RULE")
        header.rule = std::string(rest);
    else if (key == "GOLLY")
        header.golly = std::string(rest);
    else if (key == "BOARD")
        header.board = std::string(rest);
    else if (key == "WRAP")
        header.wraps = rest == "1";
    else if (key == "D") {
        std::string_view text = line.substr(2);
        if (!text.empty() && isBlank(text[0]))
            text.remove_prefix(1);
        keepDescription(reading.result.pattern, text, reading.result.pattern.descriptions.size());
    }
    // "#SPEED", "#PALETTE", "#CCOLORS" and the like are for MCell's view.
}

// The first pass: every line but the first a "#" line.
Header readHeader(Reading& reading, std::string_view bytes) {
    Header header;
    LineCursor cursor{bytes};
    std::string_view line;
    takeLine(cursor, line);  // "#MCell 4.20"
    while (takeLine(cursor, line)) {
        reading.line = cursor.number;
        const std::string_view text = trimmed(line);
        if (text.empty())
            continue;
        if (text[0] != '#') {
            noteProblem(reading, describeUnexpected((unsigned char)text[0], "an MCell file, "
                                                                             "whose lines start "
                                                                             "with '#'"));
            return header;
        }
        std::string_view key, rest;
        splitLine(text, key, rest);
        readHeaderLine(reading, header, key, rest, text);
    }
    return header;
}

// A side of at most nine digits, above 0.
bool readSide(std::string_view digits, long long& side) {
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    side = std::stoll(std::string(digits));
    return side > 0;
}

// "800x600" with "#WRAP 1": a torus; without it, or with "#WRAP 0", a
// board of dead edges.
std::optional<BoundedGrid> readBoard(const std::string& board, bool wraps) {
    const std::size_t x = lowered(board).find('x');
    BoundedGrid grid;
    grid.wraps = wraps;
    if (x == std::string::npos ||
        !readSide(trimmed(std::string_view(board).substr(0, x)), grid.width) ||
        !readSide(trimmed(std::string_view(board).substr(x + 1)), grid.height))
        return std::nullopt;
    return grid;
}

constexpr const char* gamesRead =
    "; of MCell's games it reads Life and Generations, and WireWorld named by #GOLLY";

// "#GOLLY" names the rule first, then a "#RULE" WireWorld; otherwise the
// games Life (also with no "#GAME") and Generations give their "#RULE".
void chooseRule(Reading& reading, const Header& header) {
    const std::string game = lowered(trimmed(header.game));
    const bool named = !header.golly.empty();
    const bool wireWorld = lowered(trimmed(header.rule)) == "wireworld";
    if (!named && !wireWorld && !game.empty() && game != "life" && game != "generations")
        return refuse(reading, "an MCell file of the game " + header.game +
                                   ", which Tessel doesn't run" + gamesRead);
    if (!named && game == "generations" && header.rule.empty())
        return refuse(reading, "an MCell file of the game Generations without its #RULE");
    reading.result.pattern.rule = named ? header.golly : header.rule;
    reading.result.rule =
        header.rule.empty() && !named ? StateRuleReading{true, {}, ""}
                                      : readStateRule(named ? header.golly : header.rule);
    if (!reading.result.rule.accepted)
        refuse(reading, "an MCell file whose " + reading.result.rule.problem);
}

// Where the runs of the "#L" lines stand.
struct Runs {
    StateRunSink sink;
    void* context;
    long long x = 0, y = 0;
    long long count = -1;  // the count read so far, -1 for none
    int high = 0;          // 24 times "a" to "j" before a letter, else 0
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// One state letter (or "*") with the count before it.
void giveCells(Reading& reading, Runs& runs, int state) {
    const long long run = runs.count < 0 ? 1 : runs.count;
    runs.count = -1;
    if (state >= reading.result.rule.rule.states)
        return noteProblem(reading, "state " + std::to_string(state) + " in a rule of " +
                                        std::to_string(reading.result.rule.rule.states) +
                                        " states");
    if (runs.x + run > farthestCoordinate)
        return noteProblem(reading, "a row longer than any world");
    if (state > 0 && run > 0)
        runs.sink(runs.context, runs.x, runs.y, run, state);
    runs.x += run;
}

void readRuns(Reading& reading, Runs& runs, std::string_view text) {
    for (std::size_t i = 0; i < text.size() && !reading.stopped; ++i) {
        const char c = text[i];
        const bool afterHigh = runs.high > 0;
        if (afterHigh && !(c >= 'A' && c <= 'X'))
            return noteProblem(reading, "a state letter missing after its 'a' to 'j'");
        if (isDigit(c)) {
            runs.count = (runs.count < 0 ? 0 : runs.count * 10) + (c - '0');
            if (runs.count > INT_MAX)
                return noteProblem(reading, "a run count beyond 2147483647");
        } else if (c == '$') {
            runs.y += runs.count < 0 ? 1 : runs.count;
            runs.x = 0;
            runs.count = -1;
            if (runs.y > farthestCoordinate)
                return noteProblem(reading, "rows beyond any world");
        } else if (c == '.') {
            giveCells(reading, runs, 0);
        } else if (c == '*') {
            giveCells(reading, runs, 1);
        } else if (c >= 'A' && c <= 'X') {
            const int state = runs.high + (c - 'A' + 1);
            runs.high = 0;
            giveCells(reading, runs, state);
        } else if (c >= 'a' && c <= 'j') {
            runs.high = 24 * (c - 'a' + 1);
        } else if (!isBlank(c)) {
            return noteProblem(reading, describeUnexpected((unsigned char)c, "an #L line"));
        }
    }
}

// The second pass: the "#L" lines' runs, in order.
void readPicture(Reading& reading, std::string_view bytes, StateRunSink sink, void* context) {
    Runs runs{sink, context};
    LineCursor cursor{bytes};
    std::string_view line;
    takeLine(cursor, line);
    while (!reading.stopped && takeLine(cursor, line)) {
        reading.line = cursor.number;
        std::string_view key, rest;
        const std::string_view text = trimmed(line);
        if (text.empty())
            continue;
        splitLine(text, key, rest);
        if (key == "L")
            readRuns(reading, runs, rest);
    }
    if (!reading.stopped && runs.high > 0)
        noteProblem(reading, "a state letter missing after its 'a' to 'j'");
}

}  // namespace

StatePatternResult readMCell(std::string_view bytes, StateRunSink sink, void* context) {
    Reading reading;
    reading.result.pattern.format = PatternFormat::mcell;
    const Header header = readHeader(reading, bytes);
    if (!reading.stopped)
        chooseRule(reading, header);
    if (!reading.stopped) {
        reading.result.grid = readBoard(header.board, header.wraps);
        readPicture(reading, bytes, sink, context);
    }
    return reading.result;
}

namespace {

void ignoreRun(void*, long long, long long, long long, int) {}

}  // namespace

std::string describeMCellFile(std::string_view bytes) {
    const StatePatternResult read = readMCell(bytes, ignoreRun, nullptr);
    if (read.pattern.refused)
        return read.pattern.problem;
    if (!read.pattern.problem.empty())
        return "a broken MCell file, " + read.pattern.problem;
    const StateRule& rule = read.rule.rule;
    switch (rule.kind) {
    case StateKind::twoStates:
        // What Tessel reads instead, as for the other formats it doesn't.
        return "an MCell file of the rule " + formatStateRule(rule) +
               describeUnreadable(PatternFormat::mcell).substr(std::strlen("an MCell file"));
    case StateKind::generations:
        return "an MCell file of the Generations rule " + formatStateRule(rule) +
               ", a rule with more than two states";
    case StateKind::wireWorld: break;
    }
    return "an MCell file of WireWorld, a rule with more than two states";
}
