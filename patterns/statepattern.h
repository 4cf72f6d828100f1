// Pattern files whose cells have more states than live and dead, and the
// rules and grids they name: multi-state RLE, MCell and multi-state
// macrocell files, read without GL. The readers give the cells of two-state
// files too, each of state 1, so a loader of states reads every format
// through readStatePatternBytes.
#pragma once

#include "patterns/formats.h"
#include "patterns/macrocell.h"
#include "rules/staterule.h"

#include <optional>
#include <string>
#include <string_view>

// Receives `length` cells of `state`, 1 or more, from (x, y) to the right,
// file coordinates.
using StateRunSink = void (*)(void* context, long long x, long long y, long long length,
                              int state);

// Receives one cell of `state`, 1 or more, already known to lie inside the
// world.
using StateSink = void (*)(void* context, int x, int y, int state);

// The highest state a file may write, "yO" in RLE.
constexpr int highestFileState = 255;

// A world of a size of its own that a file names: ":T800,600" after an RLE
// rule, "#BOARD 800x600" with "#WRAP 1" in MCell.
struct BoundedGrid {
    long long width = 0, height = 0;
    bool wraps = false;  // a torus; otherwise the cells past the edges are dead
};

// What reading a file of states gave: the cells' account as for two-state
// files, the rule the file declares and the grid it names.
struct StatePatternResult {
    PatternResult pattern;
    // The declared rule as readStateRule reads it; accepted Conway's for a
    // file that declares none.
    StateRuleReading rule;
    std::optional<BoundedGrid> grid;  // none for a file that names no grid
};

// Reads a rule as a file declares it, a bounded grid after a ':' (":T800,600"
// a torus, ":P800,600" a plane with dead edges; other topologies give none),
// into the result. No text is Conway's rule.
void readDeclaredStateRule(const std::string& declared, StatePatternResult& result);

// The RLE reader for states: cells as readRle reads them ("b" and "." dead,
// "o" and the other lone letters state 1), and "B" to "X" for states 2 to
// 24, "pA" to "yO" for 25 to 255. A state the declared rule doesn't have
// ends the reading with a problem, as a broken body does; the rule is not
// refused here, but read into the result for the caller to judge.
StatePatternResult readStateRle(std::string_view bytes, StateRunSink sink, void* context);

// The MCell reader: "#MCell", "#GAME", "#RULE", "#GOLLY", "#BOARD", "#WRAP",
// "#D" and the "#L" lines whose runs, together, picture the pattern from its
// top-left corner: "." state 0, "*" and "A" to "X" states 1 to 24, "a" to
// "j" before such a letter adding 24 to 240, a count before any of them,
// "$" the end of a row. Games Life, Generations and (by "#GOLLY
// WireWorld") WireWorld are read; any other game is refused with a line
// naming it. "#BOARD WxH" with "#WRAP 1" names a W x H torus, without it
// (or with "#WRAP 0") a W x H grid of dead edges. The rule as written is
// the "#GOLLY" line's, else the "#RULE" line's.
StatePatternResult readMCell(std::string_view bytes, StateRunSink sink, void* context);

// The macrocell reader for states: files whose leaves are level 1 nodes,
// "1 a b c d", the children the states of the four cells, as files of a
// rule of more than two states are written; the others as readMacrocell
// reads them, each cell of state 1. Positioned, measured and windowed as
// readMacrocell is.
StatePatternResult readStateMacrocell(std::string_view bytes, const FileWindow& window,
                                      StateRunSink sink, void* context);

// readPatternBytes for cells of states: the format told by content, gzip
// inflated, every cell inside the width x height world centred on (ox, oy)
// given with its state; the rule and the grid the file names besides.
StatePatternResult readStatePatternBytes(std::string_view bytes, int ox, int oy, int width,
                                         int height, StateSink sink, void* context);

// One line saying why the readers of live and dead cells don't take an
// MCell file, with its rule: "an MCell file of the Generations rule
// 345/2/4, a rule with more than two states"; for readPatternAs.
std::string describeMCellFile(std::string_view bytes);

// Whether Tessel loads what `read` read with its cells' states: an MCell
// file of a game it runs, or a file of a rule of more than two states that
// it runs. Other files load as live and dead cells, or are refused as such.
bool loadsStates(const StatePatternResult& read);

// readPatternFile for a world of states, with the same lines: a file of
// live and dead cells gives its cells to `liveSink` exactly as
// readPatternFile does; a file loadsStates takes gives each cell with its
// state to `stateSink` instead. A file of a rule of more than two states
// that Tessel doesn't run is refused as readPatternFile refuses it. The
// result's rule is the declared one as readDeclaredStateRule reads it.
StatePatternResult readStatePatternFile(const char* path, int ox, int oy, int width, int height,
                                        CellSink liveSink, StateSink stateSink, void* context);
