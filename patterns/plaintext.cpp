// The plaintext reader: "!" comment lines, then one row of cells per line,
// "O" (or "*") alive and "." dead; rows may be shorter than the widest.
#include "patterns/formats.h"


namespace {

bool isAlive(char c) {
    return c == 'O' || c == '*';
}

// Leniency: blanks count as dead cells, so rows indented or padded by an
// editor still read.
bool isDead(char c) {
    return c == '.' || c == ' ' || c == '\t';
}

// Hands each run of live cells of the row on; false at a byte that is no cell.
bool readRow(std::string_view row, long long y, RunSink sink, void* context,
             std::size_t& bad) {
    std::size_t x = 0;
    while (x < row.size()) {
        if (isDead(row[x])) {
            ++x;
            continue;
        }
        if (!isAlive(row[x])) {
            bad = x;
            return false;
        }
        const std::size_t start = x;
        while (x < row.size() && isAlive(row[x]))
            ++x;
        sink(context, (long long)start, y, (long long)(x - start));
    }
    return true;
}

}  // namespace

PatternResult readPlaintext(std::string_view bytes, RunSink sink, void* context) {
    PatternResult result;
    LineCursor cursor{bytes};
    std::string_view line;
    long long y = 0;
    bool rowsBegun = false;
    while (takeLine(cursor, line)) {
        // Comments may follow the rows as well.
        if (!line.empty() && line[0] == '!') {
            keepDescription(result, line.substr(1), result.descriptions.size());
            continue;
        }
        // "#" lines before the first row, which format detection passes
        // over, are some other program's comments.
        const std::string_view text = trimmed(line);
        if (!rowsBegun && !text.empty() && text[0] == '#')
            continue;
        rowsBegun = rowsBegun || !text.empty();
        std::size_t bad = 0;
        if (!readRow(line, y, sink, context, bad)) {
            result.problem = problemAt(cursor.number, describeUnexpected((unsigned char)line[bad], "a row"));
            break;
        }
        // Lines are at most as many as the bytes, far below farthestCoordinate.
        ++y;
    }
    return result;
}
