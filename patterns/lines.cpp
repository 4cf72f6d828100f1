// Text helpers shared by the readers.
#include "patterns/formats.h"

#include <algorithm>
#include <cstdio>

// Ends a line at LF, CR or CR LF, so "a\r\nb" gives "a", then "b". A last line without an end
// still counts, and an end at the very end of the bytes adds no empty line after it. `line` views
// the cursor's bytes.
bool takeLine(LineCursor& cursor, std::string_view& line) {
    const std::string_view bytes = cursor.bytes;
    std::size_t start = cursor.position;
    if (start >= bytes.size())
        return false;
    std::size_t end = start;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
        ++end;
    line = bytes.substr(start, end - start);
    // Taken as two ends, CR LF would give an extra empty line and put `number` off in problem
    // messages.
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
        bytes[end + 1] == '\n')
        ++end;
    cursor.position = end < bytes.size() ? end + 1 : end;
    ++cursor.number;
    return true;
}

std::string problemAt(long long line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

std::string describeUnexpected(unsigned char c, const char* where) {
    char text[64];
    if (c > ' ' && c < 127)
        std::snprintf(text, sizeof text, "an unexpected '%c' in %s", c, where);
    else
        std::snprintf(text, sizeof text, "an unexpected byte 0x%02X in %s", c, where);
    return text;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}


bool keepDescription(PatternResult& result, std::string_view text, std::size_t at,
                     std::string_view lineEnd) {
    const std::size_t bytes = text.size() + lineEnd.size();
    // Compared with the room left; the total grows below only by bytes that fit, so the
    // subtraction stays at 0 or above.
    if (result.descriptions.size() >= descriptionLinesKept ||
        bytes > descriptionBytesKept - result.descriptionBytes) {
        ++result.descriptionsLeftOut;
        return false;
    }
    std::string line;
    line.reserve(bytes);
    line.append(text).append(lineEnd);
    result.descriptions.insert(result.descriptions.begin() + std::ptrdiff_t(at), std::move(line));
    result.descriptionBytes += bytes;
    return true;
}

// Names go ahead of other text, each group in file order: text "a", name "n", text "b", name "m"
// are kept as n, m, a, b.
void addDescription(PatternResult& result, NamedDescriptions& kept, std::string_view text,
                    bool name) {
    if (!text.empty() && isBlank(text[0]))
        text.remove_prefix(1);
    const std::size_t at = name ? kept.names : result.descriptions.size();
    if (keepDescription(result, text, at) && name)
        ++kept.names;
    // The first name counts even when its description was left out.
    if (name && !kept.named) {
        kept.named = true;
        std::size_t length = std::min(text.size(), longestName);
        // If the first byte cut off continues a UTF-8 character, back up to that character's lead
        // byte and drop it whole.
        while (length < text.size() && length > 0 && ((unsigned char)text[length] & 0xC0) == 0x80)
            --length;
        result.name = std::string(text.substr(0, length));
    }
}
