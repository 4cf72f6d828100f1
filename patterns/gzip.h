// gzip-compressed pattern files: their text inflated through zlib, then
// read as the text itself would be, whatever the file's name.
#pragma once

#include "patterns/pattern.h"

#include <string>
#include <string_view>

// How inflating gzip data went.
enum class Inflation {
    whole,     // every member inflated to its end
    cut,       // the data stops inside a member: the text up to there
    damaged,   // a member's data is wrong: the text before the damage
    tooLarge,  // the text would pass largestPatternFile: no text
};

// Whether `bytes` begin as gzip data does, with 1F 8B.
bool isGzip(std::string_view bytes);

// Inflates every member of the gzip data `bytes` into `text`. A first pass
// only counts the text's bytes, so that data inflating past
// largestPatternFile is refused before any memory is taken for it.
Inflation inflateGzip(std::string_view bytes, std::string& text);

// readPatternBytes for gzip data: the text it inflates to, read in its own
// format. Data that inflates past the size limit, or to gzip data again,
// is refused; a cut or damaged stream gives the text before the fault and
// says where it stopped.
PatternResult readGzipBytes(std::string_view bytes, int ox, int oy, int width, int height,
                            CellSink sink, void* context);

// measurePatternBytes for gzip data; none when it is refused.
std::optional<PatternBox> measureGzipBytes(std::string_view bytes);
