// Which reader a file needs, told by its content alone, whatever its name;
// and what a file Tessel can't read looks like.
#include "patterns/formats.h"

namespace {

// How many lines that are neither blank nor "#" lines detection looks at.
// Comment lines are skipped however many there are: long "#C" descriptions
// come before the header of many RLE files.
constexpr int contentLinesToLookAt = 64;

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// "x = ..." or "y = ...", with or without blanks; the reader takes the
// header's parts in either order.
bool isRleHeader(std::string_view line) {
    const std::string_view text = trimmed(line);
    return !text.empty() && (text[0] == 'x' || text[0] == 'y') &&
           trimmed(text.substr(1)).substr(0, 1) == "=";
}

// A row of a plaintext picture, told apart from a Life 1.05 row by "O".
bool isPlaintextRow(std::string_view line, bool& live) {
    for (char c : line) {
        if (c == 'O')
            live = true;
        else if (c != '.' && c != '*' && !isBlank(c))
            return false;
    }
    return true;
}

// A line some reader takes for cells: a Life 1.05 row has a "*" in it.
bool isPictureLine(std::string_view line) {
    bool live = false;
    return line.find('*') != std::string_view::npos || isPlaintextRow(line, live);
}

// Indented "#" lines too: the RLE reader takes them as comments.
bool isCommentOrBlank(std::string_view line) {
    const std::string_view text = trimmed(line);
    return text.empty() || text[0] == '#';
}

// Formats known by their first bytes or their first line that no reader
// of Tessel's can take.
bool findForeignFormat(std::string_view bytes, std::string_view first, PatternFormat& format) {
    if (startsWith(bytes, "\x1F\x8B"))
        format = PatternFormat::gzip;
    else if (startsWith(bytes, "PK\x03\x04") || startsWith(bytes, "PK\x05\x06"))
        format = PatternFormat::zip;
    else if (startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF"))
        format = PatternFormat::utf16;
    else if (startsWith(first, "#MCell"))
        format = PatternFormat::mcell;
    else if (startsWith(first, "[M2]"))
        format = PatternFormat::macrocell;
    else
        return false;
    return true;
}

// Plaintext: from the first content line on, rows of ".", "*", "O" and
// blanks (a blank line is an empty row), one with an "O" among the first
// contentLinesToLookAt before any other line.
bool startsPlaintextPicture(LineCursor cursor) {
    std::string_view line;
    bool live = false;
    for (int looked = 0; looked < contentLinesToLookAt && takeLine(cursor, line); ++looked) {
        if (!isPlaintextRow(line, live))
            return false;
        if (live)
            return true;
    }
    return false;
}

// Life 1.05: a picture line among the first contentLinesToLookAt lines
// that are neither blank nor "#" lines.
bool holdsPictureLine(LineCursor cursor) {
    std::string_view line;
    int looked = 0;
    while (looked < contentLinesToLookAt && takeLine(cursor, line)) {
        if (isCommentOrBlank(line))
            continue;
        if (isPictureLine(line))
            return true;
        ++looked;
    }
    return false;
}

// After the "#" and blank lines: an RLE header, a plaintext "!" line or
// rows, any picture line for Life 1.05, or nothing Tessel reads. Only "#"
// and blank lines give Life 1.05 without cells, as they always did.
PatternFormat detectByContentLines(LineCursor cursor) {
    std::string_view line;
    for (LineCursor next = cursor;; cursor = next) {
        if (!takeLine(next, line))
            return PatternFormat::life105;
        if (!isCommentOrBlank(line))
            break;
    }
    if (isRleHeader(line))
        return PatternFormat::rle;
    // A plaintext file's "!" name line after blank lines.
    if (trimmed(line)[0] == '!')
        return PatternFormat::plaintext;
    if (startsPlaintextPicture(cursor))
        return PatternFormat::plaintext;
    return holdsPictureLine(cursor) ? PatternFormat::life105 : PatternFormat::unknown;
}

}  // namespace

PatternFormat detectFormat(std::string_view bytes) {
    LineCursor cursor{bytes};
    std::string_view line;
    if (!takeLine(cursor, line))
        return PatternFormat::life105;
    const std::string_view first = trimmed(line);
    PatternFormat foreign;
    if (findForeignFormat(bytes, first, foreign))
        return foreign;
    if (first == "#Life 1.06")
        return PatternFormat::life106;
    if (first == "#Life 1.05")
        return PatternFormat::life105;
    if (!first.empty() && first[0] == '!')
        return PatternFormat::plaintext;
    return detectByContentLines(LineCursor{bytes});
}

bool isReadable(PatternFormat format) {
    switch (format) {
    case PatternFormat::life105:
    case PatternFormat::life106:
    case PatternFormat::rle:
    case PatternFormat::plaintext:
    case PatternFormat::macrocell: return true;
    default: return false;
    }
}

std::string describeUnreadable(PatternFormat format) {
    const char* looks = "in no pattern format Tessel knows";
    switch (format) {
    case PatternFormat::mcell: looks = "an MCell file"; break;
    case PatternFormat::zip: looks = "a zip archive"; break;
    case PatternFormat::gzip: looks = "compressed with gzip"; break;
    case PatternFormat::utf16: looks = "UTF-16 text"; break;
    default: break;
    }
    return std::string(looks) +
           "; Tessel reads RLE, plaintext, macrocell, Life 1.05 and Life 1.06 files, in ASCII or "
           "UTF-8, compressed with gzip or not";
}
