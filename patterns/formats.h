// The readers of the pattern formats, one per file, and what they share.
//
// Except for Life 1.05, whose reader places its cells itself, a reader gives
// its live cells in the file's own coordinates: x to the right, y downward,
// (0, 0) the pattern's top-left corner, or the world centre for a file that
// states positions (it then sets `positioned`). placePattern puts them into
// the world.
#pragma once

#include "patterns/pattern.h"

#include <cstddef>
#include <string>
#include <string_view>

// Receives `length` live cells from (x, y) to the right, file coordinates.
using RunSink = void (*)(void* context, long long x, long long y, long long length);

// No file coordinate may go past this distance from 0, nor a run count past
// INT_MAX: beyond any world, and small enough that every sum of them and of
// an int stays far inside long long. A file that goes past them stops there.
constexpr long long farthestCoordinate = 1LL << 40;

// The Life 1.05 reader: "#D", "#P" and "*" lines, placed at (ox, oy) with
// its picture mirrored top to bottom; every cell inside the world goes to
// the sink.
PatternResult readLife105(std::string_view bytes, int ox, int oy, int width, int height,
                          CellSink sink, void* context);

// "#Life 1.06", then one "x y" line per live cell.
PatternResult readLife106(std::string_view bytes, RunSink sink, void* context);

// Run-length encoded: "#" lines, the "x = W, y = H" header, runs up to "!".
PatternResult readRle(std::string_view bytes, RunSink sink, void* context);

// "!" comment lines, then rows in which "O" or "*" is alive.
PatternResult readPlaintext(std::string_view bytes, RunSink sink, void* context);

// What a file of an unreadable format looks like, and what Tessel reads,
// for "Pattern file '...' is ...".
std::string describeUnreadable(PatternFormat format);

// Adds a description line, `text` and `lineEnd`, at position `at` of the
// result's descriptions, or counts it as left out when it would pass the
// bounds descriptionLinesKept and descriptionBytesKept. True when kept.
bool keepDescription(PatternResult& result, std::string_view text, std::size_t at,
                     std::string_view lineEnd = "\n");

// The "#N" names and the other description lines of a reader that takes
// both: the names go to the front of the descriptions, in their order, and
// the first one (up to longestName bytes, not cut inside a UTF-8 sequence)
// is the pattern's name.
struct NamedDescriptions {
    std::size_t names = 0;  // names at the front of the descriptions
    bool named = false;     // the first name gave the pattern's name
};
constexpr std::size_t longestName = 1024;  // what a save writes back as a name

// Adds `text`, after the marker and one blank, as a name or a description.
void addDescription(PatternResult& result, NamedDescriptions& kept, std::string_view text,
                    bool name);

// Splits bytes into lines that end in LF, CRLF or CR (the last one may end
// in nothing).
struct LineCursor {
    std::string_view bytes;
    std::size_t position = 0;  // of the next line's first byte
    long long number = 0;      // of the line last taken, from 1
};

// The next line without its end; false when the bytes are used up.
bool takeLine(LineCursor& cursor, std::string_view& line);

// "line N: what" for a reader's problem.
std::string problemAt(long long line, const std::string& what);

// "an unexpected 'c' in WHERE", or the byte in hex when it isn't printable.
std::string describeUnexpected(unsigned char c, const char* where);

inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// `text` without blanks at either end.
std::string_view trimmed(std::string_view text);
