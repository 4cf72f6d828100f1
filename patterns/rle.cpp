// The RLE reader: "#" lines (name, comments, author, position, rule), the
// header "x = W, y = H[, rule = R]", then runs "[count]tag" up to "!", where
// the tag is "b" for dead cells, "o" for live ones and "$" for the end of a
// row. Whitespace and line breaks may stand between any two tokens.
// readStateRle takes the letters of multi-state bodies for their states.
#include "patterns/formats.h"
#include "patterns/rules.h"
#include "patterns/statepattern.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// An optionally signed decimal number within int after blanks; `text`
// moves past it. False for none or one out of range.
bool takeInt(std::string_view& text, int& value) {
    text = trimmed(text);
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    if (text.empty() || !isDigit(text[0]))
        return false;
    long long magnitude = 0;
    for (; !text.empty() && isDigit(text[0]); text.remove_prefix(1)) {
        magnitude = magnitude * 10 + (text[0] - '0');
        if (magnitude > (long long)INT_MAX + 1)
            return false;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX)
        return false;
    value = int(signedValue);
    return true;
}

// `text` begins with `prefix` followed by a blank or nothing.
bool takeWord(std::string_view& text, std::string_view word) {
    if (text.substr(0, word.size()) != word)
        return false;
    if (text.size() > word.size() && !isBlank(text[word.size()]))
        return false;
    text.remove_prefix(word.size());
    return true;
}

struct Reading {
    PatternResult result;
    NamedDescriptions described;
    long long cornerX = 0;  // top-left corner of a positioned pattern
    long long cornerY = 0;
    bool sized = false;     // the header gave its width and height
    int width = 0, height = 0;
    long long line = 0;     // the line being read, from 1
    int states = 2;         // the states a cell may have: the rule's, reading states
};

void noteProblem(Reading& reading, const std::string& what) {
    if (reading.result.problem.empty())
        reading.result.problem = problemAt(reading.line, what);
}

void placeCorner(Reading& reading, int x, int y) {
    reading.result.positioned = true;
    reading.cornerX = x;
    reading.cornerY = y;
}

// "#P x y" and "#R x y": the top-left corner relative to the world centre.
// A broken one is reported and the pattern stays unplaced (centred).
void readCorner(Reading& reading, std::string_view text) {
    int x = 0, y = 0;
    if (takeInt(text, x) && takeInt(text, y) && trimmed(text).empty())
        placeCorner(reading, x, y);
    else
        noteProblem(reading, "a position that isn't two whole numbers");
}

// "Gen=g" of "#CXRLE": a generation of at most 18 digits, which the
// counter, stepping on from it, never takes past long long.
void readGeneration(Reading& reading, std::string_view text) {
    std::size_t digits = 0;
    while (digits < text.size() && isDigit(text[digits]))
        ++digits;
    if (digits == 0 || digits > 18 || (digits < text.size() && !isBlank(text[digits])))
        return noteProblem(reading, "a Gen= that isn't a whole number of at most 18 digits");
    long long generation = 0;
    for (char c : text.substr(0, digits))
        generation = generation * 10 + (c - '0');
    reading.result.generation = generation;
}

// "#CXRLE Pos=x,y Gen=g", each part optional.
void readExtendedRle(Reading& reading, std::string_view text) {
    const std::size_t gen = text.find("Gen=");
    if (gen != std::string_view::npos)
        readGeneration(reading, text.substr(gen + 4));
    const std::size_t at = text.find("Pos=");
    if (at == std::string_view::npos)
        return;
    text.remove_prefix(at + 4);
    int x = 0, y = 0;
    if (takeInt(text, x) && !text.empty() && text[0] == ',' && (text.remove_prefix(1), true) &&
        takeInt(text, y) && (text.empty() || isBlank(text[0])))
        placeCorner(reading, x, y);
    else
        noteProblem(reading, "a Pos= that isn't two whole numbers");
}

void readCommentLine(Reading& reading, std::string_view line) {
    std::string_view text = line.substr(1);
    if (takeWord(text, "CXRLE"))
        readExtendedRle(reading, text);
    else if (!text.empty() && (text[0] == 'P' || text[0] == 'R'))
        readCorner(reading, text.substr(1));
    else if (!text.empty() && text[0] == 'r')
        reading.result.rule = std::string(trimmed(text.substr(1)));
    else if (!text.empty() && (text[0] == 'C' || text[0] == 'c' || text[0] == 'O'))
        addDescription(reading.result, reading.described, text.substr(1), false);
    else if (!text.empty() && text[0] == 'N')
        addDescription(reading.result, reading.described, text.substr(1), true);
    // Any other "#" line is a comment for some other program.
}

// "x = W, y = H, rule = R" in any order, each part optional; the rule runs
// to the end of the line, since a bounded grid ":T10,20" holds a comma.
void readHeader(Reading& reading, std::string_view text) {
    bool haveWidth = false, haveHeight = false;
    for (;;) {
        text = trimmed(text);
        if (text.empty())
            break;
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos)
            return noteProblem(reading, "a header part without '='");
        const std::string_view key = trimmed(text.substr(0, equals));
        text.remove_prefix(equals + 1);
        if (key == "rule") {
            reading.result.rule = std::string(trimmed(text));
            break;
        }
        int value = 0;
        if ((key != "x" && key != "y") || !takeInt(text, value) || value < 0)
            return noteProblem(reading, "a header that isn't 'x = width, y = height'");
        (key == "x" ? haveWidth : haveHeight) = true;
        (key == "x" ? reading.width : reading.height) = value;
        text = trimmed(text);
        if (!text.empty() && text[0] != ',')
            return noteProblem(reading, "a header that isn't 'x = width, y = height'");
        if (!text.empty())
            text.remove_prefix(1);
    }
    reading.sized = haveWidth && haveHeight;
}

// Where the runs stand while the body is read.
struct Body {
    RunSink sink;
    void* context;
    StateRunSink stateSink;  // when reading states, instead of `sink`
    long long cornerX, cornerY;
    long long x = 0, y = 0;  // the next cell, relative to the corner
    long long right = 0;     // one past the rightmost live cell
    long long bottom = 0;    // one past the lowest row with a live cell
};

// Multi-state bodies write state 0 as ".", states 1 to 24 as "A" to "X"
// and higher ones as one of "p" to "y" before such a letter. State 1 is a
// live cell, and "x" or "A" alone are what older two-state writers used
// for one; "B" to "X", or a letter from "p" to "y" with one of "A" to "X"
// behind it, names a state that can't be shown.
bool isStateLetter(char c) {
    return c >= 'A' && c <= 'X';
}

bool isHigherState(std::string_view bytes, std::size_t position) {
    const char c = bytes[position];
    if (c >= 'B' && c <= 'X')
        return true;
    return c >= 'p' && c <= 'y' && position + 1 < bytes.size() &&
           isStateLetter(bytes[position + 1]);
}

// The state of the letter or pair at `position`, which moves to the pair's
// second letter; false and a problem for a state past the rule's.
bool takeState(Reading& reading, std::string_view bytes, std::size_t& position, int& state) {
    const char c = bytes[position];
    const bool pair = c >= 'p' && c <= 'y';
    const std::string written(bytes.substr(position, pair ? 2 : 1));
    if (pair)
        ++position;
    state = (pair ? 24 * (c - 'p' + 1) : 0) + (bytes[position] - 'A' + 1);
    if (state > highestFileState) {
        noteProblem(reading, "a state beyond 255 ('" + written + "')");
        return false;
    }
    if (state >= reading.states) {
        noteProblem(reading, "state " + std::to_string(state) + " ('" + written +
                                 "') in a rule of " + std::to_string(reading.states) + " states");
        return false;
    }
    return true;
}

void refuseStates(Reading& reading, std::string_view state) {
    reading.result.refused = true;
    reading.result.problem = "written in more than two cell states ('" + std::string(state) +
                             "' on line " + std::to_string(reading.line) +
                             ") without a rule that has them";
}

// The runs from `position` to the "!". Counts stay within INT_MAX and
// coordinates within farthestCoordinate, so no sum can overflow.
void readBody(Reading& reading, Body& body, std::string_view bytes, std::size_t position) {
    long long count = -1;  // the count read so far, -1 for none
    bool lineStart = true;
    for (; position < bytes.size(); ++position) {
        const char c = bytes[position];
        if (isDigit(c)) {
            count = (count < 0 ? 0 : count * 10) + (c - '0');
            if (count > INT_MAX)
                return noteProblem(reading, "a run count beyond 2147483647");
            lineStart = false;
            continue;
        }
        if (c == '\n' || c == '\r') {
            if (c == '\r' && position + 1 < bytes.size() && bytes[position + 1] == '\n')
                ++position;
            ++reading.line;
            lineStart = true;
            continue;
        }
        // Some writers put comment lines between the body's lines.
        if (c == '#' && lineStart) {
            while (position + 1 < bytes.size() && bytes[position + 1] != '\n' &&
                   bytes[position + 1] != '\r')
                ++position;
            continue;
        }
        lineStart = false;
        if (isBlank(c))
            continue;
        if (c == '!')
            return;
        const long long run = count < 0 ? 1 : count;
        count = -1;
        if (c == '$') {
            body.y += run;
            body.x = 0;
            if (body.cornerY + body.y > farthestCoordinate)
                return noteProblem(reading, "rows beyond any world");
            continue;
        }
        if (!isLetter(c) && c != '.')
            return noteProblem(reading, describeUnexpected((unsigned char)c, "the body"));
        // "b" and "." are dead; any other letter is alive, since older
        // writers use "x" or "A" for live cells.
        int state = c != 'b' && c != '.';
        if (isHigherState(bytes, position) && !body.stateSink)
            return refuseStates(reading, bytes.substr(position, c >= 'p' ? 2 : 1));
        if (isHigherState(bytes, position) && !takeState(reading, bytes, position, state))
            return;
        if (body.cornerX + body.x + run > farthestCoordinate)
            return noteProblem(reading, "a row longer than any world");
        if (state != 0 && run > 0) {
            if (body.stateSink)
                body.stateSink(body.context, body.cornerX + body.x, body.cornerY + body.y, run,
                               state);
            else
                body.sink(body.context, body.cornerX + body.x, body.cornerY + body.y, run);
            body.right = std::max(body.right, body.x + run);
            body.bottom = std::max(body.bottom, body.y + 1);
        }
        body.x += run;
    }
    if (reading.result.problem.empty())
        reading.result.problem = "the body ends without its closing '!'";
}

// Any rule of live and dead cells can be shown; one with more states is
// read again by the readers of states, which take those Tessel runs.
void checkRule(Reading& reading) {
    const std::string& rule = reading.result.rule;
    if (classifyRule(rule) != RuleKind::moreStates)
        return;
    reading.result.refused = true;
    reading.result.problem = moreStatesProblem(rule);
}

// The "#" lines and the header; the header's line number, 0 for none.
long long readHeaderLines(Reading& reading, LineCursor& cursor) {
    std::string_view line;
    long long headerLine = 0;
    while (headerLine == 0 && takeLine(cursor, line)) {
        reading.line = cursor.number;
        const std::string_view text = trimmed(line);
        if (text.empty())
            continue;
        if (text[0] == '#') {
            readCommentLine(reading, text);
        } else {
            headerLine = cursor.number;
            readHeader(reading, text);
        }
    }
    if (headerLine == 0)
        noteProblem(reading, "no 'x = width, y = height' header");
    return headerLine;
}

// The body after the header, checked against the header's size.
void readRuns(Reading& reading, Body& body, std::string_view bytes, const LineCursor& cursor,
              long long headerLine) {
    // The body starts on the line after the header.
    reading.line = cursor.number + 1;
    readBody(reading, body, bytes, cursor.position);
    reading.line = headerLine;
    if (reading.sized && (body.right > reading.width || body.bottom > reading.height))
        noteProblem(reading, "live cells outside the x = " + std::to_string(reading.width) +
                                 ", y = " + std::to_string(reading.height) + " of its header");
}

}  // namespace

StatePatternResult readStateRle(std::string_view bytes, StateRunSink sink, void* context) {
    Reading reading;
    LineCursor cursor{bytes};
    const long long headerLine = readHeaderLines(reading, cursor);
    StatePatternResult result;
    readDeclaredStateRule(reading.result.rule, result);
    // A rule that can't be read bounds the states by what a file can write.
    reading.states = result.rule.accepted ? result.rule.rule.states : highestFileState + 1;
    if (headerLine != 0) {
        Body body{nullptr, context, sink, reading.cornerX, reading.cornerY};
        readRuns(reading, body, bytes, cursor, headerLine);
    }
    result.pattern = std::move(reading.result);
    result.pattern.format = PatternFormat::rle;
    return result;
}

PatternResult readRle(std::string_view bytes, RunSink sink, void* context) {
    Reading reading;
    LineCursor cursor{bytes};
    const long long headerLine = readHeaderLines(reading, cursor);
    if (headerLine == 0)
        return reading.result;
    checkRule(reading);
    if (reading.result.refused)
        return reading.result;
    Body body{sink, context, nullptr, reading.cornerX, reading.cornerY};
    readRuns(reading, body, bytes, cursor, headerLine);
    return reading.result;
}
