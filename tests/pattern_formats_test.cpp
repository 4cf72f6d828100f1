// The readers of RLE, plaintext and Life 1.06 files, without a window: the
// format each file is taken for, the world cells it sets, upright and at
// the documented place, and what it reports.
#include "patterns/pattern.h"
#include "patterns/rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;
using Cells = std::vector<std::pair<int, int>>;

// The cells of a picture whose top row is at world row `top`, its left
// column at `left`; rows go down the screen, "O" alive.
Cells upright(int left, int top, std::vector<std::string> rows) {
    // Characters other than 'O' are dead, and the rows may differ in length. With left 31 and top
    // 33, gliderRows gives (32, 33) from ".O.", (33, 32) from "..O" and (31, 31), (32, 31), (33,
    // 31) from "OOO".
    Cells cells;
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t column = 0; column < rows[row].size(); ++column)
            if (rows[row][column] == 'O')
                cells.push_back({left + int(column), top - int(row)});
    // Pairs sort by x, then by y. read() sorts its cells the same way, so the two lists can be
    // compared with ==. Sorting keeps duplicates, so a cell set twice still differs from one set
    // once. Cell lists written out by hand in the tables must be in this order too.
    std::sort(cells.begin(), cells.end());
    return cells;
}

// The callback that readPatternBytes gets from read(). It stores each call as it comes, with no
// range check and no merging of repeats, so a cell outside the world or one given twice shows up
// in the comparison.
void collectCell(void* context, int x, int y) {
    static_cast<Cells*>(context)->push_back({x, y});
}

// The world a case is read into. The members are in the order the tables' braces fill them: {31,
// 31, 63, 63} is the centre cell (31, 31) in a world of 63 x 63. The default has its centre at
// (32, 32), with columns and rows 0 to 63, y upward.
struct World {
    int ox = 32, oy = 32, width = 64, height = 64;
};

// What one call of read() gave: the cells that arrived through the callback and the reader's own
// report. Tests compare the two, so a count in the report that doesn't match the calls made is
// noticed.
struct Reading {
    Cells cells;  // sorted
    PatternResult result;
};

// Runs the whole path from bytes to cells: the format is found from the content, since no file
// name is passed. Each call starts with an empty list and a fresh result, so cases can't affect
// one another.
Reading read(const std::string& bytes, World world = {}) {
    Reading reading;
    // The address travels as void* and collectCell casts it back to Cells*, so the type of this
    // argument and that cast must change together.
    reading.result = readPatternBytes(bytes, world.ox, world.oy, world.width, world.height,
                                      collectCell, &reading.cells);
    // Puts the cells in the order upright() uses, so that no test depends on the order in which a
    // reader reports them.
    std::sort(reading.cells.begin(), reading.cells.end());
    return reading;
}

// `count` description lines, and `count` lines of prose.
std::string comments(int count) {
    std::string lines;
    for (int i = 1; i <= count; ++i)
        lines += "#C line " + std::to_string(i) + "\n";
    return lines;
}

// These lines start with no '#' or '!' and are no rows of cells, so format detection can neither
// skip them as comments nor take them for a picture. That makes them fit to measure how far it
// searches.
std::string text(int count) {
    std::string lines;
    for (int i = 1; i <= count; ++i)
        lines += "a note, line " + std::to_string(i) + "\n";
    return lines;
}

// A glider as every format writes it, and where it lands when centred on
// (32, 32): its 3 x 3 box from (31, 31) to (33, 33).
const std::vector<std::string> gliderRows = {".O.", "..O", "OOO"};
// The top row is 33, not 31, because y grows upward while the rows are listed downward. This must
// stay below gliderRows: objects at namespace scope in one file are initialised in the order of
// their definitions, and upright() would otherwise read a vector not yet built.
const Cells centredGlider = upright(31, 33, gliderRows);

// One input for detectFormat and the format expected. `bytes` is a std::string, not a char
// pointer, so that it can hold NUL bytes.
struct FormatCase {
    const char* name;
    std::string bytes;
    PatternFormat format;
};

// Calls detectFormat alone, so a case says nothing about whether the file could then be read.
// Pairs of cases mark the borders: stars and dots alone are Life 1.05, but a '!' line before them
// makes them plaintext. After 63 lines of prose a picture line still counts, after 64 it doesn't,
// while thousands of comment and blank lines don't use up that allowance.
TEST(PatternFormats, AreToldByTheContent) {
    // Entries with a NUL byte need the s suffix. Without it the std::string would be made from a
    // char pointer and end at the first NUL, and the UTF-16 and binary cases would test a shorter
    // input.
    const FormatCase cases[] = {
        {"RLE header first", "x = 3, y = 3\nbo$2bo$3o!\n", PatternFormat::rle},
        {"RLE header after comments", "#N glider\n#C c\n\nx=3,y=3\nbo!\n", PatternFormat::rle},
        {"RLE header indented", "  x = 1, y = 1\no!\n", PatternFormat::rle},
        {"Life 1.06", "#Life 1.06\n0 0\n", PatternFormat::life106},
        {"Life 1.06, CRLF", "#Life 1.06\r\n0 0\r\n", PatternFormat::life106},
        {"plaintext with a ! line", "!Name: glider\n.O.\n", PatternFormat::plaintext},
        {"plaintext of stars after a ! line", "!\n.*.\n***\n", PatternFormat::plaintext},
        {"plaintext rows with O", "...\n.O.\nOO*\n", PatternFormat::plaintext},
        {"Life 1.05 header", "#Life 1.05\n.O.\n", PatternFormat::life105},
        {"stars and dots stay Life 1.05", ".*.\n..*\n***\n", PatternFormat::life105},
        {"Life 1.05 with a description", "#D x = 3\n*\n", PatternFormat::life105},
        {"# lines, then rows with O", "#P 0 0\n.O\n", PatternFormat::plaintext},
        {"a row with other letters", "x\n.O.\n", PatternFormat::life105},
        {"a row with a * among other bytes", "?*?\n", PatternFormat::life105},
        {"empty", "", PatternFormat::life105},
        {"only # lines", "#D a\n#C b\n", PatternFormat::life105},
        {"RLE header after an indented # line", "  #C c\nx = 1, y = 1\no!\n", PatternFormat::rle},
        {"plaintext ! line after a blank line", "\n!Name: g\n.O\n", PatternFormat::plaintext},
        // Long descriptions come before the header of many shared files.
        {"RLE header after 100 comment lines", comments(100) + "x = 3, y = 3\nbo$2bo$3o!\n",
         PatternFormat::rle},
        {"RLE header after 5000 comment and blank lines",
         comments(2500) + std::string(2500, '\n') + "x = 1, y = 1\no!\n", PatternFormat::rle},
        {"RLE header with y first", "y = 3, x = 3\nbo$2bo$3o!\n", PatternFormat::rle},
        {"plaintext rows after 100 comment lines", comments(100) + ".O\n", PatternFormat::plaintext},
        {"64 lines of text, then a picture line", text(64) + "*\n", PatternFormat::unknown},
        {"63 lines of text, then a picture line", text(63) + "*\n", PatternFormat::life105},
        {"MCell", "#MCell 4.20\n#GAME Life\n#L .*\n", PatternFormat::mcell},
        {"macrocell", "[M2] (golly 4.0)\n#R B3/S23\n$$*$.*$\n", PatternFormat::macrocell},
        {"gzip", "\x1f\x8b\x08\x00\x00\x00"s, PatternFormat::gzip},
        {"zip", "PK\x03\x04\x14\x00"s, PatternFormat::zip},
        {"empty zip", "PK\x05\x06\x00\x00"s, PatternFormat::zip},
        {"UTF-16, little end first", "\xff\xfex\x00 \x00=\x00"s, PatternFormat::utf16},
        {"UTF-16, big end first", "\xfe\xff\x00x\x00 \x00="s, PatternFormat::utf16},
        {"text", "A note about gliders.\nNothing else.\n", PatternFormat::unknown},
        {"rows with other bytes", ".O.#\n", PatternFormat::unknown},
        {"binary", "\x01\xff\x00O"s, PatternFormat::unknown},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(detectFormat(c.bytes), c.format) << c.name;
}

// One file that reads without a problem. The last two members may be left out; to give `dropped`
// with the default world, write {} for the world, as in {}, {}, 2 for no cells, default world, two
// dropped.
struct CellCase {
    const char* name;
    std::string bytes;
    Cells cells;
    World world = {};
    // Live cells that fall outside the world. They are counted in the result but must not reach
    // the callback.
    long long dropped = 0;
};

// Every case here reads without a problem.
void expectCells(const CellCase& c) {
    const Reading reading = read(c.bytes, c.world);
    EXPECT_EQ(reading.cells, c.cells) << c.name;
    // The count covers calls, not distinct cells: the Life 1.06 file that names 0 0 twice expects
    // two equal entries and so a count of 2.
    EXPECT_EQ(reading.result.cellsSet, (long long)c.cells.size()) << c.name;
    EXPECT_EQ(reading.result.cellsDropped, c.dropped) << c.name;
    // Dropped cells alone are no problem: cases with `dropped` above 0 must pass this check as
    // well.
    EXPECT_EQ(reading.result.problem, "") << c.name;
    // A file that names no rule passes, since classifyRule takes an empty rule for Conway's.
    EXPECT_NE(classifyRule(reading.result.rule), RuleKind::otherTwoStates) << c.name;
}

// Without a position the pattern is centred: width w starts at column ox - w/2 and height h has
// its top row at oy + (h - 1)/2, in whole numbers, so 2 x 2 starts at (31, 32). A position x, y
// instead puts the top-left corner at column ox + x and, in a world of even height, at row oy - 1
// - y: "#P 5 -3" gives (37, 34). In the 8 x 8 world a row of 20 starts at 4 - 10 = -6, so columns
// 0 to 7 are set and 12 cells dropped.
TEST(RleReader, SetsTheCellsUprightAtTheirPlace) {
    const CellCase cases[] = {
        {"glider, centred", "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n", centredGlider},
        {"even sizes round down", "x = 2, y = 2\n2o$2o!\n", upright(31, 32, {"OO", "OO"})},
        {"a row of five", "x = 5, y = 1\n5o!\n", upright(30, 32, {"OOOOO"})},
        {"a count on $ skips rows", "x = 1, y = 4\no3$o!\n", upright(32, 33, {"O", ".", ".", "O"})},
        {"dead runs inside a row", "x = 7, y = 1\no2b3ob!\n", upright(29, 32, {"O..OOO"})},
        {"#P places the top-left corner", "#P 5 -3\nx = 3, y = 3\nbo$2bo$3o!\n",
         upright(37, 34, gliderRows)},
        {"#R as #P", "#R -2 2\nx = 3, y = 3\nbo$2bo$3o!\n", upright(30, 29, gliderRows)},
        {"#CXRLE Pos=", "#CXRLE Pos=-10,4 Gen=7\nx = 3, y = 3\nbo$2bo$3o!\n",
         upright(22, 27, gliderRows)},
        {"#CXRLE Pos= after the header's comments",
         "#N g\n#C c\n#CXRLE Pos=-10,4\nx = 3, y = 3\nbo$2bo$3o!\n", upright(22, 27, gliderRows)},
        {"a positioned pattern keeps its blank rows", "#P 0 0\nx = 1, y = 3\n2$o!\n",
         upright(32, 29, {"O"})},
        // An even height spans rows -32 to 31 from the top, an odd one -31 to 31.
        {"position 0 in a world of even height", "#CXRLE Pos=0,0\nx = 1, y = 1\no!\n",
         {{32, 31}}},
        {"position 0 in a world of odd height", "#CXRLE Pos=0,0\nx = 1, y = 1\no!\n",
         {{31, 31}}, {31, 31, 63, 63}},
        {"the top row of a world of even height", "#CXRLE Pos=-32,-32\nx = 1, y = 1\no!\n",
         {{0, 63}}},
        {"the top row of a world of odd height", "#CXRLE Pos=-31,-31\nx = 1, y = 1\no!\n",
         {{0, 62}}, {31, 31, 63, 63}},
        {"dead cells written as .", "x = 3, y = 3\n.o$2.o$3o!\n", centredGlider},
        {"y first in the header", "y = 3, x = 3\nbo$2bo$3o!\n", centredGlider},
        {"whitespace and line breaks between tokens",
         "x = 3, y = 3\n b o \n$ 2\r\nb o $3\no !\n", centredGlider},
        {"CR line ends", "#N g\rx = 3, y = 3\rbo$2bo$\r3o!\r", centredGlider},
        {"a byte order mark first", "\xEF\xBB\xBFx = 3, y = 3\nbo$2bo$3o!\n", centredGlider},
        {"text after ! ignored", "x = 3, y = 3\nbo$2bo$3o!3o$3o\nanything\x01\n",
         centredGlider},
        {"other letters are alive", "x = 3, y = 1\nxoA!\n", upright(31, 32, {"OOO"})},
        {"comment lines inside the body", "x = 3, y = 3\nbo$\n#C between\n2bo$3o!\n",
         centredGlider},
        {"header without rule, spaces anywhere", "x=3 ,y= 3\nbo$2bo$3o!", centredGlider},
        {"no cells at all", "x = 0, y = 0\n!\n", {}},
        {"a count of 0 is no cells", "x = 1, y = 1\n0oo!\n", upright(32, 32, {"O"})},
        {"cells outside the world dropped", "x = 20, y = 1\n20o!\n",
         upright(0, 4, {"OOOOOOOO"}), {4, 4, 8, 8}, 12},
        {"far corner dropped whole", "#P 2000000000 0\nx = 3, y = 1\n3o!\n", {}, {}, 3},
        // Placement sums done in int would wrap back into the world here.
        {"sums near the int limits don't wrap", "#P 2147483647 -2147483648\nx = 1, y = 1\no!\n",
         {}, {2147483647, 2147483647, 64, 64}, 1},
    };
    for (const CellCase& c : cases)
        expectCells(c);
}

// Plaintext gives no sizes, so the box of the live cells is what gets centred. In "blanks are
// dead" the two cells in the third column make a box 1 wide and 2 high, which lands at x = 32,
// rows 32 and 31; the dead columns to their left don't shift it. An empty line between live rows
// still counts as a row.
TEST(PlaintextReader, SetsTheCellsUprightAtTheCentre) {
    const CellCase cases[] = {
        {"glider", "!Name: Glider\n!\n.O.\n..O\nOOO\n", centredGlider},
        {"stars", "!\n.*.\n..*\n***\n", centredGlider},
        {"short rows", "!x\nO\n.O\nOOO\n", upright(31, 33, {"O..", ".O.", "OOO"})},
        {"no ! line, rows with O", "..\n.O\nO.\n", upright(31, 32, {".O", "O."})},
        {"empty lines are dead rows", "!\nO\n\nO\n", upright(32, 33, {"O", ".", "O"})},
        {"CRLF", "!c\r\n.O.\r\n..O\r\nOOO\r\n", centredGlider},
        {"no final line end", "!\n.O.\n..O\nOOO", centredGlider},
        {"a byte order mark first", "\xEF\xBB\xBF!\n.O.\n..O\nOOO\n", centredGlider},
        {"blanks are dead", "!\n .O\n\t.O\n", upright(32, 32, {"O", "O"})},
        {"comments after the rows", "!\nOO\n!end\n", upright(31, 32, {"OO"})},
        // Detection passes over "#" and blank lines before the rows.
        {"# lines before the rows", "#C a glider\n  #N g\n\n.O.\n..O\nOOO\n", centredGlider},
        {"a ! line after blank lines", "\n\n!Name: Glider\n.O.\n..O\nOOO\n", centredGlider},
        {"a row wider than the world", "!\n" + std::string(10000000, '.') + "O\nO\n",
         {}, {}, 2},
    };
    for (const CellCase& c : cases)
        expectCells(c);
}

// Coordinates are used as they stand and the pattern is not centred: 10 10 becomes (32 + 10, 31 -
// 10) = (42, 21), as y in the file grows downward. A coordinate of -1099511627776 is still within
// the accepted range, so that cell is dropped rather than reported.
TEST(Life106Reader, SetsTheCellsRelativeToTheCentre) {
    const CellCase cases[] = {
        // Row 0 is the one below the centre in a world of even height.
        {"glider", "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n", upright(31, 32, gliderRows)},
        {"glider in a world of odd height", "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n",
         upright(31, 33, gliderRows), {32, 32, 64, 65}},
        {"not centred: coordinates are positions", "#Life 1.06\n10 10\n", {{42, 21}}},
        {"CRLF, tabs, blank lines", "#Life 1.06\r\n\r\n 1\t-1 \r\n+2 0\r\n", {{33, 32}, {34, 31}}},
        {"comments", "#Life 1.06\n#D glider\n#N x\n0 0\n", {{32, 31}}},
        {"far cells dropped", "#Life 1.06\n0 0\n100 0\n0 -1099511627776\n", {{32, 31}}, {}, 2},
        {"repeated cells given twice", "#Life 1.06\n0 0\n0 0\n", {{32, 31}, {32, 31}}},
    };
    for (const CellCase& c : cases)
        expectCells(c);
}

// One file with a fault: the cells that must survive it and the exact message. Lines in messages
// count from 1 over the whole file, header and comments included.
struct ProblemCase {
    const char* name;
    std::string bytes;
    Cells cells;  // the cells read before the problem
    std::string problem;
    World world = {};
};

// A fault in a header or comment line doesn't stop the body from being read, while a bad byte or
// line among the cells ends the reading there. Cells kept from a cut RLE body are centred by their
// own box, not by the header's sizes: "bo$2bo$3" leaves a 2 x 2 box at (31, 32), although the
// header says 3 x 3.
TEST(PatternReaders, BrokenFilesKeepTheCellsReadSoFar) {
    // Each count here is 2147483647, the largest a single run may have, so only the sum can be
    // refused. 600 of them make 1288490188200 columns or rows, far beyond int.
    std::string sixHundredMaxRuns, sixHundredMaxRows;
    for (int i = 0; i < 600; ++i) {
        sixHundredMaxRuns += "2147483647b";
        sixHundredMaxRows += "2147483647$";
    }
    // Where a literal is split after a \x escape, as in "\xff" "2bo!", the split is needed: a hex
    // escape takes in every hex digit that follows, so the 2 and the b would become part of it. In
    // "Gen= with a letter" the Pos= before the broken part still holds, which puts the cell at
    // (32, 31) and not at the centre (32, 32).
    const ProblemCase cases[] = {
        {"truncated body", "x = 3, y = 3\nbo$2bo$3", upright(31, 32, {"O.", ".O"}),
         "the body ends without its closing '!'"},
        {"missing !", "x = 1, y = 1\no\n", {{32, 32}}, "the body ends without its closing '!'"},
        {"count beyond int", "x = 1, y = 1\no2147483648o!\n", {{32, 32}},
         "line 2: a run count beyond 2147483647"},
        {"run larger than any world", "x = 1, y = 1\n1000000000o!\n",
         upright(0, 32, {std::string(64, 'O')}),
         "line 1: live cells outside the x = 1, y = 1 of its header"},
        {"runs that add up beyond any world", "x = 1, y = 1\no$" + sixHundredMaxRuns + "o!\n",
         {{32, 32}}, "line 2: a row longer than any world"},
        {"rows beyond any world", "x = 1, y = 1\no" + sixHundredMaxRows + "o!\n", {{32, 32}},
         "line 2: rows beyond any world"},
        {"header smaller than the body", "x = 2, y = 1\n3o$o!\n",
         upright(31, 32, {"OOO", "O.."}), "line 1: live cells outside the x = 2, y = 1 of its header"},
        {"binary data", "x = 3, y = 3\nbo$\x01\xff" "2bo!", {{32, 32}},
         "line 2: an unexpected byte 0x01 in the body"},
        {"NUL byte", "x = 3, y = 1\no\0o!"s, {{32, 32}}, "line 2: an unexpected byte 0x00 in the body"},
        {"header without sizes", "x = abc\no!\n", {{32, 32}},
         "line 1: a header that isn't 'x = width, y = height'"},
        {"header part without =", "x = 1, y = 1, rule\no!\n", {{32, 32}},
         "line 1: a header part without '='"},
        {"position with one number", "#P 3\nx = 1, y = 1\no!\n", {{32, 32}},
         "line 1: a position that isn't two whole numbers"},
        {"position beyond int", "#P 99999999999 0\nx = 1, y = 1\no!\n", {{32, 32}},
         "line 1: a position that isn't two whole numbers"},
        {"broken Pos=", "#CXRLE Pos=1;2\nx = 1, y = 1\no!\n", {{32, 32}},
         "line 1: a Pos= that isn't two whole numbers"},
        {"Gen= of 19 digits", "#CXRLE Gen=1000000000000000000\nx = 1, y = 1\no!\n", {{32, 32}},
         "line 1: a Gen= that isn't a whole number of at most 18 digits"},
        {"Gen= with a letter", "#CXRLE Pos=0,0 Gen=12x\nx = 1, y = 1\no!\n", {{32, 31}},
         "line 1: a Gen= that isn't a whole number of at most 18 digits"},
        {"negative Gen=", "#CXRLE Gen=-3\nx = 1, y = 1\no!\n", {{32, 32}},
         "line 1: a Gen= that isn't a whole number of at most 18 digits"},
        {"10^7-character comment line", "#C " + std::string(10000000, 'c') + "\nx = 3, y = 3\nbo$2bo$3o",
         centredGlider, "the body ends without its closing '!'"},
        {"plaintext, a stray letter", "!\n.O\n.X\nOO\n", {{32, 32}},
         "line 3: an unexpected 'X' in a row"},
        {"plaintext, NUL", "!\nO\0O\n"s, {{32, 32}}, "line 2: an unexpected byte 0x00 in a row"},
        {"Life 1.06, a word", "#Life 1.06\n1 2\nfoo\n3 4\n", {{33, 29}},
         "line 3: a line that isn't two whole numbers within 1099511627776"},
        {"Life 1.06, one number", "#Life 1.06\n1\n", {},
         "line 2: a line that isn't two whole numbers within 1099511627776"},
        {"Life 1.06, beyond the range", "#Life 1.06\n0 0\n1099511627777 0\n", {{32, 31}},
         "line 3: a line that isn't two whole numbers within 1099511627776"},
        {"Life 1.06, count beyond long long", "#Life 1.06\n99999999999999999999999 1\n", {},
         "line 2: a line that isn't two whole numbers within 1099511627776"},
    };
    for (const ProblemCase& c : cases) {
        const Reading reading = read(c.bytes, c.world);
        // Cells and message are checked separately, so a failure shows whether the reader kept the
        // wrong cells or only worded its report differently.
        EXPECT_EQ(reading.cells, c.cells) << c.name;
        EXPECT_EQ(reading.result.problem, c.problem) << c.name;
    }
}

// The optional keeps apart a file without a generation (nullopt) and one that states generation 0.
struct GenerationCase {
    const char* name;
    std::string bytes;
    std::optional<long long> generation;
};

// Only a #CXRLE line counts, with Gen= before or after Pos= or alone. The limit of 18 digits keeps
// the value inside long long, whose largest value has 19. A broken Gen= gives nullopt here; its
// message is checked in BrokenFilesKeepTheCellsReadSoFar.
TEST(RleReader, GivesTheGenerationOfGen) {
    const GenerationCase cases[] = {
        {"after Pos=", "#CXRLE Pos=-1,-1 Gen=41\nx = 1, y = 1\no!\n", 41},
        {"before Pos=", "#CXRLE Gen=7 Pos=0,0\nx = 1, y = 1\no!\n", 7},
        {"without Pos=", "#CXRLE Gen=0\nx = 1, y = 1\no!\n", 0},
        {"18 digits", "#CXRLE Gen=999999999999999999\nx = 1, y = 1\no!\n",
         999999999999999999LL},
        {"no Gen=", "#CXRLE Pos=0,0\nx = 1, y = 1\no!\n", std::nullopt},
        {"Gen= on a plain comment", "#C Gen=5\nx = 1, y = 1\no!\n", std::nullopt},
        {"broken Gen=", "#CXRLE Gen=5y\nx = 1, y = 1\no!\n", std::nullopt},
    };
    for (const GenerationCase& c : cases)
        EXPECT_EQ(read(c.bytes).result.generation, c.generation) << c.name;
}

// A rule as text and the kind it belongs to. The text is tested without a file around it, so a
// failure here lies in the classification and not in a reader.
struct RuleCase {
    const char* rule;
    RuleKind kind;
};

// Letter case, blanks, the order of the digits and of the B and S parts, and a ':' suffix don't
// matter. Without letters survival comes first: 23/3 is Conway's rule and 23/36 isn't. A third
// part is the number of states, so C2 stays Conway's and C3 means more states. A name such as
// HighLife falls under other two-state rules, and so does a state count too large to hold.
TEST(PatternRules, AreToldApartInAnySpelling) {
    const RuleCase cases[] = {
        {"", RuleKind::conway},
        {"B3/S23", RuleKind::conway},
        {"b3/s23", RuleKind::conway},
        {"23/3", RuleKind::conway},
        {"S23/B3", RuleKind::conway},
        {"B3S23", RuleKind::conway},
        {"B3/S32", RuleKind::conway},
        {" B3 / S23 ", RuleKind::conway},
        {"Life", RuleKind::conway},
        {"B3/S23:T100,50", RuleKind::conway},
        {"B3_S23", RuleKind::conway},  // '_' for '/', as file names write it
        {"s23_b3", RuleKind::conway},
        {"23_3", RuleKind::conway},
        {"B36_S23", RuleKind::otherTwoStates},
        {"B3_S23-a4ei6", RuleKind::otherTwoStates},
        {"B2_S_C3", RuleKind::moreStates},
        {"_2_3", RuleKind::moreStates},
        {"B36/S23", RuleKind::otherTwoStates},
        {"B3/S2", RuleKind::otherTwoStates},
        {"23/36", RuleKind::otherTwoStates},
        {"B3/S239", RuleKind::otherTwoStates},
        {"HighLife", RuleKind::otherTwoStates},
        {"B3/S23/C2", RuleKind::conway},
        {"B2/S/C3", RuleKind::moreStates},
        {"/2/3", RuleKind::moreStates},
        {"345/2/4", RuleKind::moreStates},
        {"345/2/c4", RuleKind::moreStates},  // the count named, as the rule reader takes it
        {"B2/S345/G4", RuleKind::moreStates},
        {"B3/S/3", RuleKind::moreStates},
        {"B0/S/3", RuleKind::otherTwoStates},  // refused by every reader: B0
        {"WireWorld", RuleKind::moreStates},
        {"LifeHistory", RuleKind::moreStates},
        // A state count of twenty digits overflowed long while it was read.
        {"B3/S23/C88888888888888888888", RuleKind::otherTwoStates},
        {"23/3/88888888888888888888", RuleKind::otherTwoStates},
    };
    for (const RuleCase& c : cases)
        EXPECT_EQ(classifyRule(c.rule), c.kind) << c.rule;
}

// `otherRule` and `refused` are independent. B2/S/C3 is refused but is no other two-state rule;
// Evoloop counts as one by its name and is refused only when its body holds further states.
struct RuleFileCase {
    const char* name;
    std::string bytes;
    std::string rule;
    bool otherRule;
    bool refused;
};

// The rule is reported as the file spells it, so b3/s23 keeps its small letters and a torus suffix
// stays. If both a #r line and a later header name a rule, the header's is the one reported.
TEST(RleReader, ReportsTheRuleItWasMadeFor) {
    const RuleFileCase cases[] = {
        {"header rule", "x = 1, y = 1, rule = B36/S23\no!\n", "B36/S23", true, false},
        {"#r rule", "#r 23/36\nx = 1, y = 1\no!\n", "23/36", true, false},
        {"header after #r wins", "#r B36/S23\nx = 1, y = 1, rule = b3/s23\no!\n", "b3/s23", false,
         false},
        {"torus suffix kept in the text", "x = 1, y = 1, rule = B3/S23:T8,8\no!\n",
         "B3/S23:T8,8", false, false},
        {"three states refused", "x = 3, y = 1, rule = B2/S/C3\nABA!\n", "B2/S/C3", false, true},
        {"three states with '_' refused", "x = 3, y = 1, rule = B2_S_C3\nABA!\n", "B2_S_C3",
         false, true},
        {"WireWorld refused", "x = 3, y = 1, rule = WireWorld\n3A!\n", "WireWorld", false, true},
        // Told by the body whatever the rule's name.
        {"states B to X refused", "x = 3, y = 2, rule = Evoloop\n.A$2.B!\n", "Evoloop", true,
         true},
        {"states past 24 refused", "x = 2, y = 1, rule = Perrier\nAyA!\n", "Perrier", true, true},
        {"state A and . alone are live and dead", "x = 3, y = 1, rule = Evoloop\nA.A!\n",
         "Evoloop", true, false},
        {"x before a state letter is no state", "x = 2, y = 1\nxo!\n", "", false, false},
    };
    for (const RuleFileCase& c : cases) {
        const Reading reading = read(c.bytes);
        EXPECT_EQ(reading.result.rule, c.rule) << c.name;
        // Compares with this one kind, so both Conway's rule and rules with more states give
        // false.
        EXPECT_EQ(classifyRule(reading.result.rule) == RuleKind::otherTwoStates, c.otherRule)
            << c.name;
        EXPECT_EQ(reading.result.refused, c.refused) << c.name;
        // Another two-state rule is still shown; more states aren't.
        EXPECT_EQ(reading.cells.empty(), c.refused) << c.name;
    }
}

// The expected lines in the order they are to be shown, each with its '\n'.
struct DescriptionCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> descriptions;
};

// In RLE the #N lines come first, in file order, then the other text lines in file order: C first,
// N Name, O Author, c second, N more gives Name, more, first, Author, second. #P and #r lines are
// left out, and CRLF ends become '\n'. In plaintext a bare '!' gives an empty line, and lines
// after the rows count too. In Life 1.06 only the #D line is given here, not the #N line.
TEST(PatternReaders, GiveTheirDescriptionsNameFirst) {
    const DescriptionCase cases[] = {
        {"RLE", "#C first\n#N Name\n#O Author\n#c second\n#N more\n#P 0 0\n#r B3/S23\nx=1,y=1\no!",
         {"Name\n", "more\n", "first\n", "Author\n", "second\n"}},
        {"RLE, CRLF and no blank", "#CText\r\nx=1,y=1\r\no!\r\n", {"Text\n"}},
        {"RLE, comments in the body aren't shown", "x=1,y=1\n#C hidden\no!", {}},
        {"plaintext", "!Name: g\n!\n.O\n!end\n", {"Name: g\n", "\n", "end\n"}},
        {"Life 1.06", "#Life 1.06\n#D text\n#N x\n0 0\n", {"text\n"}},
    };
    for (const DescriptionCase& c : cases)
        EXPECT_EQ(read(c.bytes).result.descriptions, c.descriptions) << c.name;
}

// A control character becomes one '?', except a tab, the final '\n' and a '\r' right before it.
// The text has to be taken as UTF-8, not byte by byte: \xc2\x9b is one control character and gives
// one '?', while the bytes \x80 and \x94 inside the dash \xe2\x80\x94 belong to a printable
// character and stay. Bytes that form no control character, such as a lone \xc2 or \xff, pass
// unchanged.
TEST(PatternText, ControlCharactersBecomeHarmless) {
    // "\x9b" "2J" is written in two pieces because the hex escape would otherwise take in the 2 as
    // a further digit.
    const std::pair<std::string, std::string> cases[] = {
        {"\033]0;X\007\n", "?]0;X?\n"},
        {"a\tb\x7f\x01\x1f c\r\n", "a\tb??? c\r\n"},
        {"cr\rin the middle\n", "cr?in the middle\n"},
        {"no line end\r", "no line end?"},
        {"bytes above 127 stay \xc3\xa9\xff\n", "bytes above 127 stay \xc3\xa9\xff\n"},
        // C1 controls: 8-bit CSI as a byte of its own and as U+009B in UTF-8.
        {"\x9b" "2J \x80 \x9f\n", "?2J ? ?\n"},
        {"\xc2\x9b" "2J \xc2\x80\xc2\x9f\n", "?2J ??\n"},
        {"U+00A0 \xc2\xa0, a dash \xe2\x80\x94 and \xf0\x9f\x98\x80 stay\n",
         "U+00A0 \xc2\xa0, a dash \xe2\x80\x94 and \xf0\x9f\x98\x80 stay\n"},
        {"a cut sequence \xc2", "a cut sequence \xc2"},
        {"\0\n"s, "?\n"},
        {"\n", "\n"},
        {"", ""},
    };
    // Inside this loop `text` is the input string and hides the helper function of the same name.
    for (const auto& [text, harmless] : cases)
        EXPECT_EQ(harmlessText(text), harmless) << text;
}

}  // namespace
