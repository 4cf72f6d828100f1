// The Life 1.05 reader, kept exactly as the program has always read these
// files: lines of at most 511 bytes, "#D" text from its fourth character,
// "#P" blocks whose row counter every line moves on, "*" for a live cell, and
// the picture mirrored top to bottom because later lines land higher up.
// "#R" and "#N" name the rule, which comes into force as an RLE header's.
#include "patterns/formats.h"

#include "ground/text.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// 511 bytes; a longer line goes on as the next line.
constexpr std::size_t lineCapacity = 511;

struct Reading {
    int ox, oy;         // origin in cells
    int width, height;  // the world: cells outside it are dropped
    CellSink sink;
    void* context;
    PatternResult& result;
    int px = 0, py = 0;  // offset of the current "#P" block
    // Lines since the last "#P"; wide, so that no file is long enough to
    // overflow it.
    long long row = 0;
};

// The next line as fgets would give it: up to lineCapacity bytes, stopping
// after a newline.
std::string_view takeFgetsLine(std::string_view bytes, std::size_t& position) {
    std::size_t length = 0;
    const std::size_t left = bytes.size() - position;
    while (length < lineCapacity && length < left && bytes[position + length++] != '\n') {
    }
    const std::string_view line = bytes.substr(position, length);
    position += length;
    return line;
}

// The sums are taken in long long: an origin and a saturated offset near
// the int limits must not wrap around into the world.
void plantCell(const Reading& reading, long long i) {
    const long long x = (long long)reading.ox + reading.px + i;
    const long long y = (long long)reading.oy + reading.py + reading.row;
    if (x < 0 || x >= reading.width || y < 0 || y >= reading.height) {
        ++reading.result.cellsDropped;
        return;
    }
    reading.sink(reading.context, int(x), int(y));
    ++reading.result.cellsSet;
}

// "#P px py": numbers as " %d %d" reads them, saturated at the int limits;
// a missing one stays 0. `text` ends in a NUL.
void startBlock(Reading& reading, const char* text) {
    reading.px = 0;
    reading.py = 0;
    const char* rest = readInt(text, &reading.px);
    if (rest)
        readInt(rest, &reading.py);
    reading.row = 0;
}

void readPictureLine(const Reading& reading, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '*')
            plantCell(reading, (long long)i);
}

// "#R B234" or "#R 23/3": the rule, as an RLE header gives it. A rule of
// births alone has no survival ("B234" is B234/S). "#N" is Conway's rule.
std::string ruleOfLine(std::string_view text) {
    std::size_t start = 0, end = text.size();
    while (start < end && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    std::string rule(text.substr(start, end - start));
    const bool birthsAlone = !rule.empty() && (rule[0] == 'B' || rule[0] == 'b') &&
                             rule.find_first_of("/Ss") == std::string::npos;
    return birthsAlone ? rule + "/S" : rule;
}

void handleLine(Reading& reading, std::string_view text) {
    if (!text.empty() && text[0] == '#') {
        if (text.size() > 1 && text[1] == 'D' && text.size() > 3)
            keepDescription(reading.result, text.substr(3), reading.result.descriptions.size(),
                            "");
        else if (text.size() > 1 && text[1] == 'P')
            startBlock(reading, std::string(text.substr(2)).c_str());
        else if (text.size() > 1 && text[1] == 'R')
            reading.result.rule = ruleOfLine(text.substr(2));
        else if (text.size() > 1 && text[1] == 'N')
            reading.result.rule = "B3/S23";
    } else {
        readPictureLine(reading, text);
    }
    ++reading.row;
}

}  // namespace

PatternResult readLife105(std::string_view bytes, int ox, int oy, int width, int height,
                          CellSink sink, void* context) {
    PatternResult result;
    Reading reading{ox, oy, width, height, sink, context, result};
    std::size_t position = 0;
    while (position < bytes.size()) {
        // A NUL byte ends the line's text, as it would for string functions
        // on an fgets buffer: "#D" output stops there and picture positions
        // behind it are not looked at. The bytes up to the newline still
        // belong to this line, so they can't start a new one.
        const std::string_view line = takeFgetsLine(bytes, position);
        handleLine(reading, line.substr(0, line.find('\0')));
    }
    return result;
}
