// The pattern parser. It reads through stdio only and hands its cells to a
// sink, so it runs without a window (the tests and the fuzz target use it).
#include "patterns/pattern.h"

#include "app/text.h"

#include <sys/stat.h>

#include <cstring>

namespace {

// 511 characters and the terminator; a longer line goes on as the next line.
constexpr int lineCapacity = 512;

struct Reading {
    int ox, oy;         // origin in cells
    int width, height;  // the world: cells outside it are dropped
    CellSink sink;
    void* context;
    int px = 0, py = 0;  // offset of the current "#P" block
    // Lines since the last "#P"; wide, so that no file is long enough to
    // overflow it.
    long long row = 0;
};

// Reads one line as fgets does: up to lineCapacity - 1 bytes, stopping after
// a newline. Returns the number of bytes read, NULs included; 0 at the end
// of the file or on an error.
int readLine(std::FILE* file, char* line) {
    int length = 0;
    while (length < lineCapacity - 1) {
        const int c = std::getc(file);
        if (c == EOF)
            break;
        line[length++] = char(c);
        if (c == '\n')
            break;
    }
    line[length] = '\0';
    return length;
}

// The sums are taken in long long: an origin and a saturated offset near
// the int limits must not wrap around into the world.
void plantCell(const Reading& reading, long long i) {
    const long long x = (long long)reading.ox + reading.px + i;
    const long long y = (long long)reading.oy + reading.py + reading.row;
    if (x < 0 || x >= reading.width || y < 0 || y >= reading.height)
        return;
    reading.sink(reading.context, int(x), int(y));
}

// "#P px py": numbers as " %d %d" reads them, saturated at the int limits;
// a missing one stays 0.
void startBlock(Reading& reading, const char* text) {
    reading.px = 0;
    reading.py = 0;
    const char* rest = readInt(text, &reading.px);
    if (rest)
        readInt(rest, &reading.py);
    reading.row = 0;
}

// `text` is NUL-terminated at `length`, the end of the line's text.
void readPictureLine(const Reading& reading, const char* text, int length) {
    for (int i = 0; i < length; ++i)
        if (text[i] == '*')
            plantCell(reading, i);
}

void handleLine(Reading& reading, const char* text, int length) {
    if (text[0] == '#') {
        if (text[1] == 'D' && length > 3)
            std::printf("%s", text + 3);
        else if (text[1] == 'P')
            startBlock(reading, text + 2);
    } else {
        readPictureLine(reading, text, length);
    }
    ++reading.row;
}

}  // namespace

bool readPattern(std::FILE* file, int ox, int oy, int width, int height, CellSink sink,
                 void* context) {
    Reading reading{ox, oy, width, height, sink, context};
    char line[lineCapacity];
    bool first = true;
    while (const int bytes = readLine(file, line)) {
        // A NUL byte ends the line's text, as it would for string functions
        // on an fgets buffer: "#D" output stops there and picture positions
        // behind it are not looked at. The bytes up to the newline still
        // belong to this line, so they can't start a new one.
        const void* nul = std::memchr(line, '\0', bytes);
        const int length = nul ? int(static_cast<const char*>(nul) - line) : bytes;
        handleLine(reading, line, length);
        first = false;
    }
    return !(first && std::ferror(file));
}

void readPatternFile(const char* path, int ox, int oy, int width, int height, CellSink sink,
                     void* context) {
    std::FILE* file = std::fopen(path, "r");
    // Opening a directory for reading succeeds on Linux; reading it doesn't.
    struct stat status;
    const bool directory =
        file && fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode);
    if (!file || directory || !readPattern(file, ox, oy, width, height, sink, context))
        std::printf("Couldn't open pattern file '%s'\n", path);
    if (file)
        std::fclose(file);
    // The descriptions show now, even when stdout is a pipe.
    std::fflush(stdout);
}
