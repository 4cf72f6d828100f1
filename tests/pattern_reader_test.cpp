// The pattern parser on files of its own, without a window: the cells it
// hands to its sink, its description output and its messages.
#include "patterns/pattern.h"
#include "tests/fixtures/patternfiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;
using Cells = std::vector<std::pair<int, int>>;

void collectCell(void* context, int x, int y) {
    static_cast<Cells*>(context)->push_back({x, y});
}

struct Reader {
    Cells cells;
    std::string out;  // what went to stdout
};

// Reads the file at `path` into a width x height world with origin (ox, oy).
Reader readFile(const std::string& path, int ox, int oy, int width, int height) {
    Reader reader;
    ::testing::internal::CaptureStdout();
    readPatternFile(path.c_str(), ox, oy, width, height, collectCell, &reader.cells);
    std::fflush(stdout);
    reader.out = ::testing::internal::GetCapturedStdout();
    std::sort(reader.cells.begin(), reader.cells.end());
    return reader;
}

class PatternReader : public ::testing::Test {
protected:
    void SetUp() override {
        folder = makeTempFolder();
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    Reader read(const std::string& bytes, int ox = 32, int oy = 32, int width = 64,
                int height = 64) {
        return readFile(writePatternFile(folder, "pattern.lif", bytes), ox, oy, width, height);
    }

    std::string folder;
};

// A line of `length` dots with stars at the given positions.
std::string lineWithStars(int length, std::vector<int> stars) {
    std::string line(length, '.');
    for (int i : stars)
        line[i] = '*';
    return line;
}

struct CellCase {
    const char* name;
    std::string bytes;
    Cells cells;  // sorted
    int ox = 32, oy = 32, width = 64, height = 64;
};

TEST_F(PatternReader, SetsTheCellsOfEachFile) {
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
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(read(c.bytes, c.ox, c.oy, c.width, c.height).cells, expected) << c.name;
    }
}

struct OutputCase {
    const char* name;
    std::string bytes;
    std::string out;
};

TEST_F(PatternReader, WritesDescriptionsFromTheirFourthCharacter) {
    const OutputCase cases[] = {
        {"plain", "#D A glider\n", "A glider\n"},
        {"formats are data", "#D %s %n %d %%\n", "%s %n %d %%\n"},
        {"three characters or fewer write nothing", "#D\n#D", ""},
        {"four characters write the newline", "#Dx\n", "\n"},
        {"no separating space needed", "#Dxy\n", "y\n"},
        {"several, in order, among other lines",
         "#D one\n#N name\n*\n#D two\n#P 0 0\n#D three\n", "one\ntwo\nthree\n"},
        {"no final newline", "#D last", "last"},
        {"CRLF kept", "#D crlf\r\n", "crlf\r\n"},
        {"NUL ends the text", "#D a\0b\n#D c\n"s, "ac\n"},
        {"other lines write nothing", "#P 1 2\n#N x\n**\nD\n", ""},
        {"a long description is cut", "#D " + std::string(600, 'x') + "\n",
         std::string(508, 'x')},
    };
    for (const OutputCase& c : cases)
        EXPECT_EQ(read(c.bytes).out, c.out) << c.name;
}

TEST_F(PatternReader, BinaryDataGivesOnlyCellsInsideTheWorld) {
    std::string bytes;
    for (int round = 0; round < 40; ++round)
        for (int b = 0; b < 256; ++b)
            bytes += char((b * 37 + round * 11) & 0xFF);
    // A block across the right edge after it: the reading goes on.
    bytes += "\n#P -10 -10\n" + std::string(100, '*') + "\n";
    const Reader reader = read(bytes, 32, 32, 64, 64);
    EXPECT_GE(reader.cells.size(), 42u);
    for (auto [x, y] : reader.cells) {
        EXPECT_TRUE(x >= 0 && x < 64 && y >= 0 && y < 64) << x << ", " << y;
    }
}

// Every file that can't be read gives the message with its path, no cells.
void expectCouldNotOpen(const std::string& path) {
    const Reader reader = readFile(path, 32, 32, 64, 64);
    EXPECT_EQ(reader.out, "Couldn't open pattern file '" + path + "'\n");
    EXPECT_TRUE(reader.cells.empty()) << path;
}

TEST_F(PatternReader, MissingFileGivesTheMessage) {
    expectCouldNotOpen(folder + "/missing.lif");
}

TEST_F(PatternReader, PathIsWrittenAsData) {
    expectCouldNotOpen(folder + "/%s%n%d.lif");
}

TEST_F(PatternReader, DirectoryGivesTheMessage) {
    expectCouldNotOpen(folder);
}

TEST_F(PatternReader, FileThatFailsToReadGivesTheMessage) {
    // Opens fine, but reading at offset 0 fails: page 0 is never mapped.
    expectCouldNotOpen("/proc/self/mem");
}

TEST_F(PatternReader, FileWithoutReadPermissionGivesTheMessage) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files without read permission";
    const std::string path = writePatternFile(folder, "locked.lif", "*\n");
    chmod(path.c_str(), 0);
    expectCouldNotOpen(path);
}

}  // namespace
