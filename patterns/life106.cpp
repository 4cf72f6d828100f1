// The Life 1.06 reader: the line "#Life 1.06", then one line per live cell
// with its x and y, y growing downward, relative to the world centre.
#include "patterns/formats.h"

namespace {

// A signed decimal within farthestCoordinate after blanks; `text` moves on.
bool takeCoordinate(std::string_view& text, long long& value) {
    while (!text.empty() && isBlank(text[0]))
        text.remove_prefix(1);
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    long long magnitude = 0;
    for (; !text.empty() && text[0] >= '0' && text[0] <= '9'; text.remove_prefix(1)) {
        magnitude = magnitude * 10 + (text[0] - '0');
        if (magnitude > farthestCoordinate)
            return false;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

bool isBlankLine(std::string_view text) {
    for (char c : text)
        if (!isBlank(c))
            return false;
    return true;
}

}  // namespace

PatternResult readLife106(std::string_view bytes, RunSink sink, void* context) {
    PatternResult result;
    result.positioned = true;
    LineCursor cursor{bytes};
    std::string_view line;
    while (takeLine(cursor, line)) {
        if (!line.empty() && line[0] == '#') {
            // "#Life 1.06" itself and other tools' comments; "#D" text is
            // shown as in Life 1.05.
            if (line.size() > 3 && line[1] == 'D')
                keepDescription(result, line.substr(3), result.descriptions.size());
            continue;
        }
        if (isBlankLine(line))
            continue;
        long long x = 0, y = 0;
        std::string_view text = line;
        if (!takeCoordinate(text, x) || !takeCoordinate(text, y) || !isBlankLine(text)) {
            result.problem = problemAt(cursor.number, "a line that isn't two whole numbers "
                                                      "within 1099511627776");
            break;
        }
        sink(context, x, y, 1);
    }
    return result;
}
