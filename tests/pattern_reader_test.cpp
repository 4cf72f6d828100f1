// The pattern parser on files of its own, without a window: the cells it
// hands to its sink, its description output and its messages.
#include "patterns/pattern.h"
#include "tests/fixtures/patternfiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <future>
#include <thread>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;
using Cells = std::vector<std::pair<int, int>>;

// The sink for readPatternFile, which takes a plain function and a context pointer. Cells are kept
// in the order they arrive, and a cell reported twice would be in the list twice.
void collectCell(void* context, int x, int y) {
    // The cast isn't checked: the context handed over together with this function must point to a
    // Cells.
    static_cast<Cells*>(context)->push_back({x, y});
}

// What one run of the parser leaves behind, so that a test can check cells and messages of the
// same read.
struct Reader {
    // Sorted by x and then y once readFile() returns, not in the order of the file.
    Cells cells;
    std::string out;  // what went to stdout
};

// Reads the file at `path` into a width x height world with origin (ox, oy).
Reader readFile(const std::string& path, int ox, int oy, int width, int height) {
    Reader reader;
    ::testing::internal::CaptureStdout();
    // The world exists just as numbers here; no grid is allocated. That is why cases can use a
    // width of 1024 or an origin of INT_MAX at no cost.
    readPatternFile(path.c_str(), ox, oy, width, height, collectCell, &reader.cells);
    // Pushes text still waiting in stdio's buffer out while the capture is on, so that it counts
    // as output of this read.
    std::fflush(stdout);
    reader.out = ::testing::internal::GetCapturedStdout();
    // Makes the result independent of the order in which the parser reports cells. Expected lists
    // have to be sorted the same way, by x first; duplicates are not removed and would fail the
    // comparison.
    std::sort(reader.cells.begin(), reader.cells.end());
    return reader;
}

// Gives each test a folder of its own and removes it afterwards, so files of one test can't be
// seen by another.
class PatternReader : public ::testing::Test {
protected:
    void SetUp() override {
        folder = makeTempFolder();
        // A fatal failure here keeps the test body from running. With an empty folder, paths such
        // as folder + "/missing.lif" would point to the root directory.
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The defaults put the origin in the middle of a 64 x 64 world, so an offset of 0 gives 32 and
    // cells can fall off at each edge. Each call writes the same file name again.
    Reader read(const std::string& bytes, int ox = 32, int oy = 32, int width = 64,
                int height = 64) {
        return readFile(writePatternFile(folder, "pattern.lif", bytes), ox, oy, width, height);
    }

    std::string folder;
};

// A line of `length` dots with stars at the given positions.
std::string lineWithStars(int length, std::vector<int> stars) {
    // Positions count from 0 and must be below `length`, since the index isn't checked.
    std::string line(length, '.');
    for (int i : stars)
        line[i] = '*';
    return line;
}

// One Life 1.05 file with the cells it must give. The world can be left out, since most cases fit
// the default one.
struct CellCase {
    const char* name;
    // Cases with a NUL inside need the s suffix on their literal; a plain literal would be cut at
    // the NUL on its way into the string.
    std::string bytes;
    Cells cells;  // sorted
    int ox = 32, oy = 32, width = 64, height = 64;
};

// For these files x = origin + block offset + column, and y = origin + block offset + lines since
// the block began, the #P line included. "#P 3 -4" with a star below it gives x = 32 + 3 = 35 and
// y = 32 - 4 + 1 = 29. Before the first #P the count starts at the top of the file, so three
// header lines put a star at y = 35.
TEST_F(PatternReader, SetsTheCellsOfEachFile) {
    // The long-line cases rest on a line being read in pieces of at most 511 characters, each
    // counted as a row. Of 600 characters, 0 to 510 form row 0; character 511 becomes column 0 of
    // row 1, and 599 becomes column 599 - 511 = 88. A line of exactly 511 leaves its newline as an
    // empty row, so the next star is in row 2.
    const CellCase cases[] = {
        {"header, block at 0 0, one star", "#Life 1.05\n#P 0 0\n.*.\n", {{33, 33}}},
        {"two picture lines, no header", "**\n*.\n", {{32, 32}, {32, 33}, {33, 32}}},
        {"one number gives the x offset", "#P -5\n*\n", {{27, 33}}},
        {"both offsets", "#P 3 -4\n*\n", {{35, 29}}},
        {"offsets without a space", "#P-3-4\n*\n", {{29, 29}}},
        {"no numbers give 0 0", "#P x 7\n*\n", {{32, 33}}},
        {"header lines move the picture up", "#N name\n#C comment\n#D text\n*\n", {{32, 35}}},
        {"several blocks", "#P 0 0\n*\n#P 10 -3\n**\n#P -2 5\n\n*\n",
         {{30, 39}, {32, 33}, {42, 30}, {43, 30}}},
        {"CRLF line ends", "#P 1 1\r\n*.*\r\n.*\r\n", {{33, 34}, {35, 34}, {34, 35}}},
        {"no final newline", "*.*", {{32, 32}, {34, 32}}},
        {"empty file", "", {}},
        {"a byte order mark is picture text", "\xEF\xBB\xBF*\n", {{35, 32}}},
        {"only newlines", "\n\n\n", {}},
        {"cells beyond the upper edges dropped", "#P 31 29\n*.*\n*..*\n*\n",
         {{63, 62}, {63, 63}}},
        {"cells beyond the lower edges dropped", "#P -33 -34\n*\n.*\n*\n", {{0, 0}}},
        {"offset beyond int saturates outside", "#P 99999999999 0\n*\n#P 0 0\n*\n", {{32, 33}}},
        {"huge negative offsets saturate outside", "#P -99999999999 -99999999999\n*\n", {}},
        // With int sums 2147483647 + 2147483647 + 2 would wrap to x = 0.
        {"sums don't wrap into the world", "#P 2147483647 -1\n..*\n", {}, INT_MAX, 0},
        {"row sum doesn't wrap either", "#P 0 2147483647\n\n*\n", {}, 0, INT_MAX},
        // A NUL ends the line's text; what follows it up to the newline is
        // neither read nor a line of its own.
        {"NUL ends a picture line", "*\0*\n*\n"s, {{32, 32}, {32, 33}}},
        {"NUL hides a block line behind it", "*\0#P 9 9\n*\n"s, {{32, 32}, {32, 33}}},
        {"NUL ends the block numbers", "#P 1\0 5\n*\n"s, {{33, 33}}},
        {"NUL first is an empty picture line", "\0**\n*\n"s, {{32, 33}}},
        {"600 characters are two lines",
         lineWithStars(600, {0, 510, 511, 599}) + "\n", {{0, 0}, {0, 1}, {88, 1}, {510, 0}},
         0, 0, 1024, 16},
        {"511 characters leave the newline as a line",
         lineWithStars(511, {0, 510}) + "\n*\n", {{0, 0}, {0, 2}, {510, 0}}, 0, 0, 1024, 16},
        {"a cut long line goes on at the block's x", "#P 5 0\n" + std::string(512, '*') + "\n",
         {{5, 1}, {6, 1}, {5, 2}}, 0, 0, 7, 16},
        {"a cut header line's rest is a picture line", "#C" + std::string(509, '.') + "..*\n",
         {{34, 33}}},
    };
    for (const CellCase& c : cases) {
        Cells expected = c.cells;
        // Some cases list their cells row by row as in the picture, the CRLF one for example, so a
        // copy is sorted to match readFile().
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(read(c.bytes, c.ox, c.oy, c.width, c.height).cells, expected) << c.name;
    }
}

// A file and all it may print. The whole output is compared, so an extra message fails a case as
// much as a missing one.
struct OutputCase {
    const char* name;
    std::string bytes;
    std::string out;  // with PATH for the file's path
};

// Follows the descriptions when a file is read to its end without a live cell. Cases below that
// contain a star do so partly to keep this line away.
const std::string noLiveCell = "Pattern file 'PATH' holds no live cell\n";

// The text starts after three characters, whether or not the third is a space: "#Dxy" gives "y".
// The line's own newline is printed with it, so a text cut by a NUL runs into the next: "a" and
// "c" come out as "ac". The long description keeps 511 - 3 = 508 characters, as its line is cut
// after 511.
TEST_F(PatternReader, WritesDescriptionsFromTheirFourthCharacter) {
    const OutputCase cases[] = {
        {"plain", "#D A glider\n", "A glider\n" + noLiveCell},
        {"formats are data", "#D %s %n %d %%\n", "%s %n %d %%\n" + noLiveCell},
        {"three characters or fewer write nothing", "#D\n#D", noLiveCell},
        {"four characters write the newline", "#Dx\n", "\n" + noLiveCell},
        {"no separating space needed", "#Dxy\n", "y\n" + noLiveCell},
        {"several, in order, among other lines",
         "#D one\n#N name\n*\n#D two\n#P 0 0\n#D three\n", "one\ntwo\nthree\n"},
        {"no final newline", "*\n#D last", "last"},
        {"CRLF kept", "#D crlf\r\n", "crlf\r\n" + noLiveCell},
        {"NUL ends the text", "#D a\0b\n#D c\n"s, "ac\n" + noLiveCell},
        {"other lines write nothing", "#P 1 2\n#N x\n**\nD\n", ""},
        {"a long description is cut", "*\n#D " + std::string(600, 'x') + "\n",
         std::string(508, 'x')},
    };
    for (const OutputCase& c : cases) {
        // Must be the file that read() writes, because the messages quote its path.
        const std::string path = folder + "/pattern.lif";
        EXPECT_EQ(read(c.bytes).out, withPath(c.out, path)) << c.name;
    }
}

TEST_F(PatternReader, BinaryDataGivesOnlyCellsInsideTheWorld) {
    // 37 is odd, so b * 37 modulo 256 takes each value once as b runs from 0 to 255. Each round
    // thus holds each byte, with NUL, newline, '#' and '*' among them, and the 11 shifts where the
    // round starts.
    std::string bytes;
    for (int round = 0; round < 40; ++round)
        for (int b = 0; b < 256; ++b)
            bytes += char((b * 37 + round * 11) & 0xFF);
    // A block across the right edge after it: the reading goes on.
    bytes += "\n#P -10 -10\n" + std::string(100, '*') + "\n";
    // The newline before "#P" ends the noise, so the block line begins a line of its own.
    const Reader reader = read(bytes, 32, 32, 64, 64);
    // The block starts at x = 32 - 10 = 22, so of its 100 stars those at 22 to 63 fit: 42 cells.
    // The noise may add more, hence "at least".
    EXPECT_GE(reader.cells.size(), 42u);
    for (auto [x, y] : reader.cells) {
        // The parser has to drop outside cells before it calls the sink; a sink that writes
        // straight into a grid could not take them.
        EXPECT_TRUE(x >= 0 && x < 64 && y >= 0 && y < 64) << x << ", " << y;
    }
}

// Every file that can't be read gives the message with its path, no cells.
void expectCouldNotOpen(const std::string& path) {
    // Comparing the whole output also shows that no second message, such as the one about no live
    // cell, follows.
    const Reader reader = readFile(path, 32, 32, 64, 64);
    EXPECT_EQ(reader.out, "Couldn't open pattern file '" + path + "'\n");
    EXPECT_TRUE(reader.cells.empty()) << path;
}

TEST_F(PatternReader, MissingFileGivesTheMessage) {
    expectCouldNotOpen(folder + "/missing.lif");
}

// Used as a printf format, this path would make %s read and %n write through arguments that aren't
// there. It has to appear in the message unchanged.
TEST_F(PatternReader, PathIsWrittenAsData) {
    expectCouldNotOpen(folder + "/%s%n%d.lif");
}

// A directory gets the same message as a missing file, not the one about files that are not
// regular.
TEST_F(PatternReader, DirectoryGivesTheMessage) {
    expectCouldNotOpen(folder);
}

// The kernel presents this entry as a regular file, so a check of the file's kind lets it through
// and the failure comes from the read itself.
TEST_F(PatternReader, FileThatFailsToReadGivesTheMessage) {
    // Opens fine, but reading at offset 0 fails: page 0 is never mapped.
    expectCouldNotOpen("/proc/self/mem");
}

TEST_F(PatternReader, EmptyPathGivesTheMessage) {
    expectCouldNotOpen("");
}

// Reads `path` on a thread of its own and gives what it printed, or fails
// when that takes longer than a few seconds.
std::string readWithinSeconds(const std::string& path) {
    // Shared with the thread, which holds its own pointer and its own copy of the path. If the
    // wait below gives up, this function returns while the thread may still use both.
    auto reading = std::make_shared<std::promise<Reader>>();
    // The future of a promise doesn't wait in its destructor, whereas one from std::async would
    // and would bring the hang back.
    std::future<Reader> done = reading->get_future();
    // Detached: a reader that hangs must not hang the test with it.
    std::thread([path, reading] { reading->set_value(readFile(path, 32, 32, 64, 64)); }).detach();
    // A reader that finishes wakes this at once; the five seconds are spent just when it hangs.
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << path << " still being read after 5 s";
        // Differs from the message the caller expects, so its comparison fails too.
        return "";
    }
    const Reader reader = done.get();
    EXPECT_TRUE(reader.cells.empty()) << path;
    return reader.out;
}

// A FIFO without a writer used to hang in open(), /dev/zero to read forever.
TEST_F(PatternReader, FileThatIsNoRegularFileGivesTheMessageAtOnce) {
    const std::string fifo = folder + "/pattern.fifo";
    // The owner may read the FIFO, so what turns it down is its kind and not its permissions.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The four paths behave differently when read: the FIFO blocks without a writer, zero and
    // urandom never end, and null ends at once. All must be told apart from a regular file before
    // reading starts.
    for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/dev/urandom"),
                                   std::string("/dev/null")})
        EXPECT_EQ(readWithinSeconds(path), "Pattern file '" + path + "' is not a regular file\n");
}

// The same shape as OutputCase, for files of the other formats; several tests below use it.
struct MessageCase {
    const char* name;
    std::string bytes;
    std::string out;  // with PATH for the file's path
};

TEST_F(PatternReader, PrintsDescriptionsThenOneLinePerFinding) {
    // A row of 100 cells in a world 64 wide loses 100 - 64 = 36. "every finding" gives the same 36
    // although its header says x = 1, so the centring goes by the cells found in the body. Among
    // control characters, tab and CR stay as they are, while escape, bell and delete each become
    // '?'.
    const MessageCase cases[] = {
        {"RLE, name first", "#C made by hand\n#N Glider\nx = 3, y = 3\nbo$2bo$3o!\n",
         "Glider\nmade by hand\n"},
        {"broken RLE", "#N Glider\nx = 3, y = 3\nbo$2bo$3o",
         "Glider\nPattern file 'PATH' is broken, the body ends without its closing '!'\n"},
        {"broken plaintext", "!\nO\nX\n", "\nPattern file 'PATH' is broken, line 3: an "
                                         "unexpected 'X' in a row\n"},
        {"more states", "x = 3, y = 1, rule = WireWorld\n3A!\n",
         "Pattern file 'PATH' is made for WireWorld, a rule of more than two states\n"},
        {"dropped cells", "x = 100, y = 1\n100o!\n",
         "Pattern file 'PATH': 36 cells lie outside the world and were dropped; -size 256 256 "
         "would hold every cell\n"},
        // 300 cells and margins of 75.
        {"dropped cells of a wide box", "x = 300, y = 1\n300o!\n",
         "Pattern file 'PATH': 236 cells lie outside the world and were dropped; -size 450 256 "
         "would hold every cell\n"},
        // 2001 rows down from the centre, and a margin of 501 rows on both sides.
        {"dropped positioned cells", "#Life 1.06\n0 0\n0 2000\n",
         "Pattern file 'PATH': 1 cell lies outside the world and was dropped; -size 256 5002 "
         "would hold every cell\n"},
        {"dropped cells too far apart", "#Life 1.06\n0 0\n100000 0\n",
         "Pattern file 'PATH': 1 cell lies outside the world and was dropped; they lie too far "
         "apart for any world size\n"},
        {"Life 1.05 drops quietly", "#P 60 0\n********\n", ""},
        {"every finding", "x = 1, y = 1\n100o",
         "Pattern file 'PATH' is broken, the body ends without its closing '!'\n"
         "Pattern file 'PATH': 36 cells lie outside the world and were dropped; -size 256 256 "
         "would hold every cell\n"},
        // Escape sequences could set the terminal's title or clear it.
        {"Life 1.05 control characters", "#D \033]0;X\007 \x7f\ttab\r\n",
         "?]0;X? ?\ttab\r\n" + noLiveCell},
        {"RLE control characters", "#C a\x1b[2Jb\x7f\nx = 1, y = 1\no!\n", "a?[2Jb?\n"},
        {"plaintext control characters", "!\abell\nO\n", "?bell\n"},
    };
    for (const MessageCase& c : cases) {
        // The file has no extension, so nothing but the contents can tell the format.
        const std::string path = writePatternFile(folder, "pattern", c.bytes);
        std::string out = c.out;
        // Replaces until no PATH is left, so the path itself must not contain that word. A case
        // without it leaves the loop at once.
        for (std::size_t at; (at = out.find("PATH")) != std::string::npos;)
            out.replace(at, 4, path);
        EXPECT_EQ(readFile(path, 32, 32, 64, 64).out, out) << c.name;
    }
}

// `count` description lines "#C line N" and what they print.
std::string commentLines(int count, std::string* printed) {
    // Text is appended to *printed and never cleared, so the caller should hand over an empty
    // string.
    std::string lines;
    for (int i = 1; i <= count; ++i) {
        lines += "#C line " + std::to_string(i) + "\n";
        *printed += "line " + std::to_string(i) + "\n";
    }
    return lines;
}

// Like MessageCase, with the cells checked as well, so a case can demand that a refused file gives
// none.
struct FaultCase {
    const char* name;
    std::string bytes;
    Cells cells;      // in a 64 x 64 world around (32, 32), sorted
    std::string out;  // with PATH for the file's path
};

// Files of the kinds that shared collections hold and that each used to be
// read wrong: their cells, or the one line that says why there are none.
TEST_F(PatternReader, EachFormerFaultsFileGivesItsCellsOrItsLine) {
    // Sorted by x first, as readFile() returns them, and upright: the tip of the first row is at
    // (32, 33).
    const Cells glider = {{31, 31}, {32, 31}, {32, 33}, {33, 31}, {33, 32}};
    std::string hundredPrinted;
    // Has to come before the table, whose first case copies the text this call fills in.
    const std::string hundred = commentLines(100, &hundredPrinted);
    // The common end of the messages for files in a format that isn't read.
    const std::string tail = "; Tessel reads RLE, plaintext, macrocell, Life 1.05 and Life 1.06 "
                             "files, in ASCII or UTF-8, compressed with gzip or not\n";
    // "one cell dropped" places row r at y = 31 - r, so 0 40 lands at y = -9, outside. In the C1
    // case the two bytes c2 9b are one character and give one '?', a lone 9b also gives one, and
    // c3 a9 is a printable letter and stays. Literals are split after \x9b because the escape
    // would otherwise take the next digit as its own.
    const FaultCase cases[] = {
        {"a glider after 100 comment lines", hundred + "x = 3, y = 3\nbo$2bo$3o!\n", glider,
         hundredPrinted},
        {"a header with y first", "y = 3, x = 3\nbo$2bo$3o!\n", glider, ""},
        {"dead cells written as .", "x = 3, y = 3\n.o$2.o$3o!\n", glider, ""},
        {"a multi-state body under an unknown rule name",
         "#N Loop\nx = 4, y = 2, rule = Evoloop\n.2A$A.BC!\n", {},
         "Loop\nPattern file 'PATH' is written in more than two cell states ('B' on line 3) "
         "without a rule that has them\n"},
        {"a state past 24", "x = 2, y = 1, rule = Perrier\nArB!\n", {},
         "Pattern file 'PATH' is written in more than two cell states ('rB' on line 2) without "
         "a rule that has them\n"},
        {"one cell dropped", "#Life 1.06\n0 0\n0 40\n", {{32, 31}},
         "Pattern file 'PATH': 1 cell lies outside the world and was dropped; -size 256 256 "
         "would hold every cell\n"},
        {"C1 controls in the name and a comment", "#N a\xc2\x9b" "2Jb\n#C c\x9b" "2Jd\xc3\xa9\nx=1,y=1\no!\n",
         {{32, 32}}, "a?2Jb\nc?2Jd\xc3\xa9\n"},
        {"an MCell file", "#MCell 4.20\n#GAME Life\n#L .*$..*$***\n", {},
         "Pattern file 'PATH' is an MCell file of the rule B3/S23" + tail},
        {"an MCell file of a Generations rule",
         "#MCell 4.20\n#GAME Generations\n#RULE 345/2/4\n#L .A$..B$CAA\n", {},
         "Pattern file 'PATH' is an MCell file of the Generations rule 345/2/4, a rule with "
         "more than two states\n"},
        {"an MCell file of WireWorld",
         "#MCell 4.20\n#GAME Rules table\n#RULE 1,0,0,0\n#GOLLY WireWorld\n#L ACCCB\n", {},
         "Pattern file 'PATH' is an MCell file of WireWorld, a rule with more than two "
         "states\n"},
        {"an MCell file of another game", "#MCell 4.20\n#GAME Weighted Life\n#L A\n", {},
         "Pattern file 'PATH' is an MCell file of the game Weighted Life, which Tessel doesn't "
         "run; of MCell's games it reads Life and Generations, and WireWorld named by #GOLLY\n"},
        {"a broken MCell file", "#MCell 4.20\n#GAME Life\n#L .*$%\n", {},
         "Pattern file 'PATH' is a broken MCell file, line 3: an unexpected '%' in an #L line\n"},
        // One leaf as the root: x from -4 to 3, y from -3 to 4.
        {"a macrocell file", "[M2] (golly 4.0)\n#R B3/S23\n$$$$$.*$..*$***$\n",
         {{28, 27}, {29, 27}, {29, 29}, {30, 27}, {30, 28}}, ""},
        {"a zip archive", "PK\x03\x04\x14\x00\x00\x00glider.rle"s, {},
         "Pattern file 'PATH' is a zip archive" + tail},
        {"a gzip file cut after its header", "\x1f\x8b\x08\x00\x00\x00\x00\x00"s, {},
         "Pattern file 'PATH' is broken, its gzip data stops short after 0 bytes of text\n"},
        {"UTF-16 text", "\xff\xfex\x00 \x00=\x00 \x001\x00"s, {},
         "Pattern file 'PATH' is UTF-16 text" + tail},
        {"no line of any format", "Gliders move diagonally.\nThey are small.\n", {},
         "Pattern file 'PATH' is in no pattern format Tessel knows" + tail},
    };
    for (const FaultCase& c : cases) {
        const std::string path = writePatternFile(folder, "pattern", c.bytes);
        std::string out = c.out;
        for (std::size_t at; (at = out.find("PATH")) != std::string::npos;)
            out.replace(at, 4, path);
        const Reader reader = readFile(path, 32, 32, 64, 64);
        EXPECT_EQ(reader.cells, c.cells) << c.name;
        // Checked together with the cells: a file that loads must also do so without a stray
        // message.
        EXPECT_EQ(reader.out, out) << c.name;
    }
}

// A file read to its end without a live cell used to open an empty world
// without a word; one that breaks off may hold cells past its fault, and
// Life 1.05 drops cells outside the world quietly.
TEST_F(PatternReader, FileWithoutALiveCellSaysSo) {
    // The cases with "!" end properly, so their emptiness is certain; the RLE without it is
    // reported as broken and nothing more. In the last case the star is character 10 of the first
    // line, which gives x = 32 + 10 = 42 and y = 32.
    const FaultCase cases[] = {
        {"an empty file", "", {}, noLiveCell},
        {"only line ends", "\n\r\n\n", {}, noLiveCell},
        {"only comments", "#C made by hand\n#N nothing\n", {}, noLiveCell},
        {"Life 1.05, header alone", "#Life 1.05\n", {}, noLiveCell},
        {"Life 1.05, dead cells only", "#Life 1.05\n#D none\n...\n", {}, "none\n" + noLiveCell},
        {"Life 1.05, a description without a line end", "#D last", {}, "last\n" + noLiveCell},
        {"Life 1.06, header alone", "#Life 1.06\n", {}, noLiveCell},
        {"Life 1.06, a description", "#Life 1.06\n#D empty\n", {}, "empty\n" + noLiveCell},
        {"RLE of no size", "x = 0, y = 0\n!\n", {}, noLiveCell},
        {"RLE, dead cells only", "#N Empty\nx = 3, y = 2, rule = B36/S23\n3b$3b!\n", {},
         "Empty\n" + noLiveCell},
        {"plaintext, dead cells only", "!Name: empty\n...\n.\n", {}, "Name: empty\n" + noLiveCell},
        {"RLE cut short says only that", "x = 0, y = 0\n", {},
         "Pattern file 'PATH' is broken, the body ends without its closing '!'\n"},
        {"Life 1.05 dropping every cell", "#P 60 0\n**\n", {}, ""},
        // Any text is Life 1.05; a '*' in it is a live cell.
        {"notes with a star", "Remember: * marks a live cell\n", {{42, 32}}, ""},
    };
    for (const FaultCase& c : cases) {
        const std::string path = writePatternFile(folder, "pattern", c.bytes);
        const Reader reader = readFile(path, 32, 32, 64, 64);
        EXPECT_EQ(reader.cells, c.cells) << c.name;
        EXPECT_EQ(reader.out, withPath(c.out, path)) << c.name;
    }
}

// Every message that names the file shows its control bytes as '?'.
TEST_F(PatternReader, ControlBytesInThePathAreHarmless) {
    // The literal is split because \x9b followed by b would be read as one longer hex escape.
    const std::string name = "a\x1b]0;x\x07\xc2\x9b" "b";
    // Escape and bell become one '?' each, and the two bytes c2 9b together become one. The rest
    // of the name stays readable.
    const std::string shown = folder + "/a?]0;x??b";
    const MessageCase cases[] = {
        {"broken", "x = 1, y = 1\no", "Pattern file 'PATH' is broken, the body ends without its "
                                       "closing '!'\n"},
        {"refused", "x = 1, y = 1, rule = WireWorld\nA!\n",
         "Pattern file 'PATH' is made for WireWorld, a rule of more than two states\n"},
    };
    for (const MessageCase& c : cases) {
        writePatternFile(folder, name, c.bytes);
        std::string out = c.out;
        // One replacement is enough, as each message names the file once. The text put in is the
        // shown form, not the path that is opened.
        out.replace(out.find("PATH"), 4, shown);
        EXPECT_EQ(readFile(folder + "/" + name, 32, 32, 64, 64).out, out) << c.name;
    }
    // The file doesn't exist, so this covers the message from a failed open, which must treat the
    // path the same way.
    EXPECT_EQ(readFile(folder + "/missing\x1b[2J", 32, 32, 64, 64).out,
              "Couldn't open pattern file '" + folder + "/missing?[2J'\n");
}

// A sparse file costs no disk: only its size is over the limit.
std::string sparseFile(const std::string& folder, const std::string& name, long long size) {
    // Starts with a complete one-cell RLE pattern, so a reader that ignored the size would report
    // a cell.
    const std::string path = writePatternFile(folder, name, "x = 1, y = 1\no!\n");
    // truncate() also lengthens a file; the part added reads as zeros.
    EXPECT_EQ(truncate(path.c_str(), off_t(size)), 0);
    return path;
}

// Reading a file whole used to end Tessel with std::bad_alloc when it was
// larger than free memory; now it is refused before a byte is read.
TEST_F(PatternReader, FileOverTheSizeLimitIsRefusedWithOneLine) {
    // The first size is one byte over the limit, the smallest that must be refused. The second is
    // far beyond it and would not fit into most memories.
    for (const long long size : {largestPatternFile + 1, 64LL << 30}) {
        const std::string path = sparseFile(folder, "huge-" + std::to_string(size) + ".rle", size);
        const Reader reader = readFile(path, 32, 32, 64, 64);
        EXPECT_EQ(reader.out, "Pattern file '" + path + "' is larger than 4 GiB, the most Tessel reads\n");
        EXPECT_TRUE(reader.cells.empty());
        // Measuring a file has to refuse it too, not just reading it.
        EXPECT_FALSE(measurePatternFile(path.c_str()));
    }
}

// Descriptions past the kept amount are counted, not stored.
TEST_F(PatternReader, LongDescriptionsAreKeptUpToABoundAndTheRestCounted) {
    // Needed as an argument; the expectation uses firstPrinted, which stops at the lines that are
    // kept.
    std::string manyPrinted;
    // 904 lines more than are kept, the number the message must give.
    const std::string many = commentLines(int(descriptionLinesKept) + 904, &manyPrinted);
    std::string firstPrinted;
    // Called for the printed text alone; the returned lines aren't needed.
    commentLines(int(descriptionLinesKept), &firstPrinted);
    // As long as the whole allowance for description text, so it can't fit once "short" has been
    // kept. It is left out as a whole and uses nothing up, which is why "after" still appears.
    const std::string longLine(descriptionBytesKept, 'c');
    std::string lifeDescriptions = "#Life 1.06\n", lifePrinted;
    // Runs one past the last line kept (<=), so the file has exactly one description too many,
    // while lifePrinted stops at the limit.
    for (std::size_t i = 0; i <= descriptionLinesKept; ++i) {
        lifeDescriptions += "#D d\n";
        lifePrinted += i < descriptionLinesKept ? "d\n" : "";
    }
    const MessageCase cases[] = {
        {"more lines than are kept", many + "x = 1, y = 1\no!\n",
         firstPrinted + "Pattern file 'PATH': 904 more description lines not shown\n"},
        {"one line longer than all that is kept", "#C short\n#C " + longLine + "\n#C after\nx=1,y=1\no!",
         "short\nafter\nPattern file 'PATH': 1 more description line not shown\n"},
        {"Life 1.06 alike", lifeDescriptions + "0 0\n",
         lifePrinted + "Pattern file 'PATH': 1 more description line not shown\n"},
    };
    for (const MessageCase& c : cases) {
        const std::string path = writePatternFile(folder, "described", c.bytes);
        std::string out = c.out;
        out.replace(out.find("PATH"), 4, path);
        const Reader reader = readFile(path, 32, 32, 64, 64);
        EXPECT_EQ(reader.out, out) << c.name;
        // Each file has its cell behind the descriptions, so this shows that reading goes on after
        // the limit is reached.
        EXPECT_EQ(reader.cells.size(), 1u) << c.name;
    }
}

TEST_F(PatternReader, FileWithoutReadPermissionGivesTheMessage) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files without read permission";
    const std::string path = writePatternFile(folder, "locked.lif", "*\n");
    // Done after the file is written, since writing needs the permission. Removing it in TearDown
    // still works: deleting a file takes rights on the folder, not on the file.
    chmod(path.c_str(), 0);
    expectCouldNotOpen(path);
}

}  // namespace
