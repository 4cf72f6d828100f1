// gzip-compressed pattern files, without a window: each opens as its text
// would, whatever its name, and a broken or oversized stream gives one line.
#include "patterns/pattern.h"
#include "tests/fixtures/gzipped.h"
#include "tests/fixtures/patternfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;
using Cells = std::vector<std::pair<int, int>>;

// Callback for readPatternFile: context must be the Cells vector that was passed along with it,
// since the cast is unchecked. Cells are appended in the order they are reported, duplicates
// included.
void collectCell(void* context, int x, int y) {
    static_cast<Cells*>(context)->push_back({x, y});
}

// What one reading gave, in a form that can be compared between files of different names.
struct Reader {
    Cells cells;      // sorted
    std::string out;  // what went to stdout, the file's path as PATH
};

class CompressedPattern : public ::testing::Test {
protected:
    void SetUp() override {
        folder = makeTempFolder();
        ASSERT_FALSE(folder.empty());
    }
    // Removes every file the test wrote, so tests can reuse names such as "pattern.gz" without
    // meeting each other's files.
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Writes `bytes` as `name` and reads it into a 64 x 64 world.
    Reader read(const std::string& name, const std::string& bytes) {
        const std::string path = writePatternFile(folder, name, bytes);
        Reader reader;
        ::testing::internal::CaptureStdout();
        readPatternFile(path.c_str(), 32, 32, 64, 64, collectCell, &reader.cells);
        reader.out = ::testing::internal::GetCapturedStdout();
        // Messages quote the path, which differs between the plain and the compressed file, so it
        // must go before the outputs are compared. The search restarts from the beginning each
        // time and ends once no occurrence is left.
        for (std::size_t at; (at = reader.out.find(path)) != std::string::npos;)
            reader.out.replace(at, path.size(), "PATH");
        // Sorting makes the comparison independent of the order in which a format reports its
        // cells. Duplicates stay, so a cell reported twice still shows up as a difference.
        std::sort(reader.cells.begin(), reader.cells.end());
        return reader;
    }

    // Gives no value when the file can't be measured, as for the oversized stream in the last
    // test.
    std::optional<PatternBox> measure(const std::string& name, const std::string& bytes) {
        return measurePatternFile(writePatternFile(folder, name, bytes).c_str());
    }

    std::string folder;
};

bool operator==(const PatternBox& a, const PatternBox& b) {
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

// The first entry of the table below is also the input of the split and broken stream tests, which
// count on its 5 cells and 61 bytes.
struct TextCase {
    const char* name;
    std::string text;
};

// One file of each format Tessel reads, with descriptions and a problem or
// dropped cells where the format has them.
const TextCase texts[] = {
    {"RLE", "#N Glider\n#C by hand\n#CXRLE Pos=3,-2\nx = 3, y = 3\nbo$2bo$3o!\n"},
    {"RLE with dropped cells", "x = 100, y = 1\n100o!\n"},
    {"plaintext", "!Name: Glider\n.O.\n..O\nOOO\n"},
    {"Life 1.06", "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n"},
    {"Life 1.05", "#Life 1.05\n#D a glider\n#P -1 -1\n.*\n..*\n***\n"},
    {"broken RLE", "#N Glider\nx = 3, y = 3\nbo$2bo$3o"},
    {"macrocell", "[M2] (golly 4.0)\n#N Glider\n......*$.......*$.....***$\n4 0 1 0 0\n"},
};

TEST_F(CompressedPattern, EachFormatOpensAsItsTextWhateverTheName) {
    for (const TextCase& c : texts) {
        // The expected result comes from reading the uncompressed text through the same function,
        // so problem lines and dropped cells are compared too.
        const Reader plain = read("plain", c.text);
        for (const char* name : {"pattern.gz", "pattern.rle", "pattern"}) {
            const Reader compressed = read(name, gzipped(c.text));
            EXPECT_EQ(compressed.cells, plain.cells) << c.name << ", " << name;
            EXPECT_EQ(compressed.out, plain.out) << c.name << ", " << name;
        }
        const std::optional<PatternBox> box = measure("plain", c.text);
        const std::optional<PatternBox> compressedBox = measure("pattern.gz", gzipped(c.text));
        // Either both boxes exist or neither does. The check is fatal because compressedBox is
        // dereferenced below after testing only box.
        ASSERT_EQ(bool(compressedBox), bool(box)) << c.name;
        if (box) {
            EXPECT_TRUE(*compressedBox == *box) << c.name;
        }
    }
}

TEST_F(CompressedPattern, MembersOneAfterAnotherReadAsOneText) {
    const std::string text = texts[0].text;
    // Byte 30 of 61 falls inside the third line, between "#CXRLE Po" and "s=3,-2", so a reader
    // that ended a line or stopped at the end of a member would give something else.
    const std::size_t half = text.size() / 2;
    const Reader plain = read("plain", text);
    const Reader joined =
        read("joined.gz", gzipped(text.substr(0, half)) + gzipped(text.substr(half)));
    EXPECT_EQ(joined.cells, plain.cells);
    EXPECT_EQ(joined.out, plain.out);
    // Rules out that the two readings agree only because both are empty.
    EXPECT_EQ(plain.cells.size(), 5u);
    // Bytes after the last member are left alone, as gzip -d leaves them.
    EXPECT_EQ(read("padded.gz", gzipped(text) + std::string(512, '\0')).cells, plain.cells);
}

// One damaged stream with the exact output expected, the path written as PATH, and the number of
// cells still delivered.
struct FaultCase {
    const char* name;
    std::string bytes;
    std::string out;
    std::size_t cells;
};

TEST_F(CompressedPattern, ABrokenStreamGivesItsTextAndOneLine) {
    const std::string text = texts[0].text;  // 5 cells, 61 bytes
    const std::string data = gzipped(text);
    std::string badCheck = data;
    // The gzip trailer is 8 bytes, the CRC and then the text length. XOR with a nonzero value is
    // certain to change the byte, while the deflate data before it stays whole, so all 61 bytes
    // and 5 cells still arrive.
    badCheck[badCheck.size() - 8] ^= 0x55;  // the CRC of the text, first of the trailer
    const std::string descriptions = "Glider\nby hand\n";
    // Descriptions are expected only where text was inflated. The s suffix keeps the NUL bytes of
    // the handwritten stream, which would otherwise end at the first one.
    const FaultCase cases[] = {
        {"the trailer cut off", data.substr(0, data.size() - 8),
         descriptions + "Pattern file 'PATH' is broken, its gzip data stops short after 61 "
                        "bytes of text\n", 5},
        {"a wrong check", badCheck,
         descriptions + "Pattern file 'PATH' is broken, its gzip data is damaged after 61 "
                        "bytes of text\n", 5},
        {"the header alone", data.substr(0, 10),
         "Pattern file 'PATH' is broken, its gzip data stops short after 0 bytes of text\n", 0},
        {"no deflate data", "\x1f\x8b\x07\x00\x00\x00\x00\x00\x00\x03junk"s,
         "Pattern file 'PATH' is broken, its gzip data is damaged after 0 bytes of text\n", 0},
        {"compressed twice", gzipped(data),
         "Pattern file 'PATH' is compressed with gzip twice; Tessel inflates a file once\n", 0},
    };
    // The messages above spell out 61, so a change to the sample text fails here first.
    ASSERT_EQ(text.size(), 61u);
    for (const FaultCase& c : cases) {
        const Reader reader = read("pattern.rle.gz", c.bytes);
        EXPECT_EQ(reader.out, c.out) << c.name;
        EXPECT_EQ(reader.cells.size(), c.cells) << c.name;
    }
}

// 65 members of 64 MiB of NULs each: 4160 MiB of text in 4 MB of file.
TEST_F(CompressedPattern, DataInflatingPastTheSizeLimitIsRefusedWithOneLine) {
    // 64 members make exactly 4096 MiB, which is 4 GiB and not yet more than it; the 65th passes
    // the limit. Compressing one member and repeating it avoids ever holding the whole text in
    // memory.
    const std::string member = gzipped(std::string(std::size_t(64) << 20, '\0'));
    ASSERT_FALSE(member.empty());
    std::string bomb;
    for (int i = 0; i < 65; ++i)
        bomb += member;
    const Reader reader = read("bomb.rle", bomb);
    EXPECT_EQ(reader.out, "Pattern file 'PATH' is compressed with gzip and inflates to more than "
                          "4 GiB, the most Tessel reads\n");
    EXPECT_TRUE(reader.cells.empty());
    // Measuring has to refuse the stream as well, not just reading.
    EXPECT_FALSE(measure("bomb.rle", bomb));
}

}  // namespace
