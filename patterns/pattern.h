// Pattern files: Life 1.05, Life 1.06, RLE and plaintext.
//
// Reading needs no GL. Each format's reader turns bytes into live cells; the
// placement puts them into a width x height world around its centre
// (ox, oy) and hands every cell that lies inside the world to a cell sink.
// loadPattern connects that to the engine, writing the cells in one draw.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Receives one live cell, already known to lie inside the world.
using CellSink = void (*)(void* context, int x, int y);

// The formats, told apart by content alone (detectFormat).
enum class PatternFormat { life105, life106, rle, plaintext };

// What reading a pattern gave, for the caller to print and the tests and the
// fuzz targets to compare.
struct PatternResult {
    PatternFormat format = PatternFormat::life105;
    long long cellsSet = 0;      // live cells handed to the sink
    long long cellsDropped = 0;  // live cells that fell outside the world
    std::string problem;         // what is wrong with a broken file; empty when nothing is
    std::string rule;            // the rule the file declares, as written; empty for none
    bool refused = false;        // the file can't be shown at all (more than two states)
    bool positioned = false;     // the file places its cells relative to the world centre
    std::string name;            // the first "#N" line's text; empty for none
    // Name, author and comment lines as they go to stdout, line ends
    // included, name first; not yet made harmless (see harmlessText).
    std::vector<std::string> descriptions;
};

// Which reader `bytes` are for; only the first lines are looked at.
PatternFormat detectFormat(std::string_view bytes);

// Reads `bytes` as `format` into a width x height world whose centre is
// (ox, oy), as readPatternBytes does (the fuzz targets force each format).
PatternResult readPatternAs(PatternFormat format, std::string_view bytes, int ox, int oy,
                            int width, int height, CellSink sink, void* context);

// Reads `bytes` in the format they have into a width x height world whose
// centre is (ox, oy): positioned patterns relative to it, the others with
// their bounding box centred on it. Prints nothing.
PatternResult readPatternBytes(std::string_view bytes, int ox, int oy, int width, int height,
                               CellSink sink, void* context);

// Reads the file at `path` with readPatternBytes and prints what the user
// should see on stdout: the descriptions, then one line for each of a
// problem and dropped cells (loadPattern tells about the rule). A path that can't be opened or
// read (a directory included) prints "Couldn't open pattern file '...'", one
// that is no regular file (a FIFO, a device) prints that it is not one;
// neither gives cells. Never blocks on a FIFO or reads a device forever.
PatternResult readPatternFile(const char* path, int ox, int oy, int width, int height,
                              CellSink sink, void* context);

// `text` with every byte below 32 other than tab, and 127, replaced by '?',
// except a final "\n" or "\r\n": pattern text can't drive the terminal.
std::string harmlessText(std::string_view text);

// Reads the pattern file into the world around (ox, oy), the world centre
// for every caller, and writes all its cells in one draw (a few for a huge
// file); it only sets cells, it never clears any. A rule the file declares
// comes into force with the next step (unless -rule fixed the rule); a rule
// other than B3/S23, or one Tessel can't run, is told in one line on stdout.
// A file without a rule keeps the rule in force.
void loadPattern(const std::string& path, int ox, int oy);
