// Pattern files: Life 1.05, Life 1.06, RLE, plaintext and macrocell, each
// also compressed with gzip.
//
// Reading needs no GL. Each format's reader turns bytes into live cells; the
// placement puts them into a width x height world around its centre
// (ox, oy) and hands every cell that lies inside the world to a cell sink.
// loadPattern connects that to the engine, writing the cells in one draw.
#pragma once

#include "ground/text.h"
#include "rules/rule.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Receives one live cell, already known to lie inside the world.
using CellSink = void (*)(void* context, int x, int y);

// The formats, told apart by content alone (detectFormat): the four that
// Tessel reads, then macrocell, which it reads too, and those it knows only
// to say what a file looks like.
enum class PatternFormat {
    life105,
    life106,
    rle,
    plaintext,
    mcell,      // first line "#MCell"
    macrocell,  // first line "[M2]"
    zip,        // "PK" and 3, 4 (or 5, 6 for an empty archive)
    gzip,       // 1F 8B
    utf16,      // a UTF-16 byte order mark
    unknown,    // text with no line of any pattern format
};

// The largest pattern file Tessel reads, 4 GiB: a world of the largest
// size, 16384 x 16384, full of live cells takes at most 3.5 GB in every
// format (Life 1.06 with CRLF line ends, 13 bytes a cell, takes the most).
constexpr long long largestPatternFile = 4LL << 30;

// The description text a reading keeps: lines past either bound are
// counted in descriptionsLeftOut, not stored.
constexpr std::size_t descriptionBytesKept = 256 * 1024;
constexpr std::size_t descriptionLinesKept = 4096;

// Whether one of Tessel's readers takes `format`; the others are only told.
bool isReadable(PatternFormat format);

// The live cells' bounding box as the readers place it around the world
// centre (cx, cy): cells from (cx + left, cy + bottom) to (cx + right,
// cy + top), both included, y upward. It is the same for every world size,
// as unpositioned patterns are centred by integer halves of their box;
// only positioned cells lie one row lower in a world of even height, whose
// row 0 of positions is the one below the centre.
struct PatternBox {
    long long left, bottom, right, top;
};

// What reading a pattern gave, for the caller to print and the tests and the
// fuzz targets to compare.
struct PatternResult {
    PatternFormat format = PatternFormat::life105;
    long long cellsSet = 0;      // live cells handed to the sink
    long long cellsDropped = 0;  // live cells that fell outside the world
    std::string problem;         // what is wrong with a broken file; empty when nothing is
    std::string rule;            // the rule the file declares, as written; empty for none
    bool refused = false;        // the file can't be shown at all (more than two states,
                                 // or a format Tessel doesn't read)
    bool positioned = false;     // the file places its cells relative to the world centre
    std::string name;            // the first "#N" line's text; empty for none
    // The generation the file says its cells are (RLE "Gen=", macrocell
    // "#G"); none when it says none.
    std::optional<long long> generation;
    // Where the live cells lie around the centre; none for a file without
    // live cells, one refused, and Life 1.05, which places cells itself.
    std::optional<PatternBox> box;
    // Name, author and comment lines as they go to stdout, line ends
    // included, name first; not yet made harmless (see harmlessText). At
    // most descriptionLinesKept lines of descriptionBytesKept bytes in all.
    std::vector<std::string> descriptions;
    std::size_t descriptionBytes = 0;    // in `descriptions`
    long long descriptionsLeftOut = 0;  // lines past the bounds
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

// The box readPatternBytes would place the live cells of `bytes` in; none
// for a pattern without live cells or one refused. Reads without placing a
// cell, so it needs no world and takes as long as reading.
std::optional<PatternBox> measurePatternBytes(std::string_view bytes);

// measurePatternBytes for the file at `path`; none when it can't be read.
// Prints nothing: the loading that follows tells the user.
std::optional<PatternBox> measurePatternFile(const char* path);

// What opening the file at `path` would give, found by reading it once
// without a world (files of states too, as readStatePatternFile reads
// them, their cells of every state but 0 counted as live): the box of its
// live cells, or, for a file that gives
// none, the one line readPatternFile would print about it ("Couldn't open
// pattern file 'PATH'", "... is not a regular file", "... holds no live
// cell", a refused format's or a broken file's line). Prints nothing.
struct PatternCheck {
    std::optional<PatternBox> box;
    std::string refusal;  // empty when the file gives live cells
    std::string rule;     // the rule the file declares, as written; empty for none
    // A bounded grid the file names apart from its rule, as a rule's suffix
    // writes it: an MCell board of 800 x 600 that wraps is ":T800,600", one
    // that doesn't ":P800,600"; empty for none. readGrid(rule + grid) reads
    // the grid of every file.
    std::string grid;
};
PatternCheck checkPatternFile(const char* path);

// A world size in cells, wide enough for any box a file can give.
struct WorldSize {
    long long width, height;
};

// The smallest world, no smaller than 256 x 256, whose centre holds `box`
// with a margin on every side: at least 32 cells and a quarter of the
// box's side, room for a gun's first gliders and a puffer's first
// generations.
WorldSize worldSizeHolding(const PatternBox& box);

// Reads the file at `path` with readPatternBytes and prints what the user
// should see on stdout: the descriptions (and how many more there are),
// then one line for each of a
// problem and dropped cells, the latter with the -size that would hold every
// cell (loadPattern tells about the rule). A path that can't be opened or
// read (a directory included) prints "Couldn't open pattern file '...'", one
// that is no regular file (a FIFO, a device) prints that it is not one;
// neither gives cells. Never blocks on a FIFO or reads a device forever. A
// file larger than largestPatternFile, or one that needs more memory than
// is free, gives one line and no cells.
PatternResult readPatternFile(const char* path, int ox, int oy, int width, int height,
                              CellSink sink, void* context);

// The rule a pattern's text declares, as readRule reads it: "Life", "B3S23"
// and the like are Conway's, a third part ("23/3/2") is refused as -rule
// refuses it, and a bounded-grid suffix (":T100,100") is left out, since the
// world's own size and edges hold.
RuleReading readDeclaredRule(const std::string& declared);
