// A second reading of the pattern formats for the fuzz targets to compare
// with: written for plainness, not speed. Every number is a 128-bit
// integer, lines are split into strings first, and nothing saturates: the
// limits the readers promise (run counts up to INT_MAX, coordinates up to
// farthestCoordinate, "#P" numbers within int) are checked as plain
// comparisons on the wide values.
#pragma once

#include "patterns/pattern.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

using Wide = __int128;

// What the plain reading gives: the world cells in any order, the totals
// and whether it found a problem or refused the file.
struct PlainReading {
    std::vector<std::pair<int, int>> cells;
    Wide set = 0;
    Wide dropped = 0;
    bool problem = false;
    bool refused = false;
    std::string name;                       // the first "#N" line's text, RLE only
    std::vector<std::string> descriptions;  // as they go to stdout, line ends included
    std::string rule;                       // the rule text the file declares
};

// The format `bytes` are told to be by their content, read again plainly.
PatternFormat detectPlainly(std::string_view bytes);

// Whether a rule's text names cells of more than two states, read again
// plainly: a known name, or a Generations count past 2, '_' read as '/'.
bool hasMoreStatesPlainly(const std::string& rule);

// Reads `bytes` as `format` into a width x height world centred on (ox, oy).
PlainReading readPlainly(PatternFormat format, std::string_view bytes, int ox, int oy,
                         int width, int height);
