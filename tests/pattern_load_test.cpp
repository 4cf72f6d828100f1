// loadPattern on the real window: pattern files into the back buffer.
#include "engine/world.h"
#include "input/keyboard.h"
#include "patterns/pattern.h"
#include "tests/fixtures/patternfiles.h"
#include "tests/support/glfixture.h"
#include "world/files.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Tests put a pattern file in the temporary folder, load it and read the world back as a list of
// live cells. Those that go through write() share one file name, so a later write in the same test
// takes the place of the earlier one. The name ends in .lif even for RLE and plaintext, so the
// format has to be told from the contents.
class LoadPattern : public GlTestWithFolder {
protected:
    std::string write(const std::string& bytes) {
        return writePatternFile(folder, "pattern.lif", bytes);
    }
};

// The live cells of the world in reading order of readWorld.
std::vector<Cell> worldCells() {
    // The width is taken from state at the time of the call, so positions stay right after
    // resetProgram(64, 32) has changed the size of the world.
    return liveCells(readWorld(), state.worldWidth);
}

TEST_F(LoadPattern, SetsTheFileCellsAtTheOrigin) {
    // The star is in column 1, so x = 128 + 0 + 1 = 129. The #P line itself counts as a row of its
    // block, so the first picture line lands at y = 128 + 0 + 1 = 129.
    loadPattern(write("#Life 1.05\n#P 0 0\n.*.\n"), 128, 128);
    EXPECT_EQ(worldCells(), (std::vector<Cell>{{129, 129}}));
}

// In Life 1.05 each further line goes one y higher, and y points up, so the picture stands on its
// head. The other formats come out upright, see uprightGlider; this test pins the difference.
TEST_F(LoadPattern, PictureComesOutMirrored) {
    loadPattern(write("**\n*.\n"), 128, 128);
    EXPECT_EQ(worldCells(), (std::vector<Cell>{{128, 128}, {129, 128}, {128, 129}}));
}

TEST_F(LoadPattern, DropsCellsBeyondTheWorld) {
    resetProgram(64, 32);
    // With the origin at (32, 16) the first block starts at x = 62, y = 16 + 14 + 1 = 31: its star
    // at 62 stays, the one at 65 and the row at y = 32 fall outside. The second block lies on y =
    // 16 - 17 + 1 = 0 and starts at x = -8, so just its last star, at x = 0, stays. The third
    // offset doesn't fit an int and must not wrap back into the world.
    loadPattern(write("#P 30 14\n*..*\n*\n#P -40 -17\n*.......*\n#P 9999999999 0\n*\n"),
                32, 16);
    EXPECT_EQ(worldCells(), (std::vector<Cell>{{0, 0}, {62, 31}}));
}

// loadPattern adds to the world and doesn't clear it. Tests that load several files in a loop
// therefore have to empty the world between them.
TEST_F(LoadPattern, KeepsTheCellsAlreadyThere) {
    setCell(5, 6, true);
    loadPattern(write("*\n"), 10, 10);
    EXPECT_EQ(worldCells(), (std::vector<Cell>{{5, 6}, {10, 10}}));
}

// A glider as each format writes it; upright, centred on (128, 128).
struct FormatFile {
    // Shown when an expectation fails, to tell which format it was.
    const char* name;
    std::string text;
};
// One glider in three notations, so that one list of cells can serve as the expected result for
// all. In the Life 1.06 entry a row r lands at y = 127 - r: the tip at 0 -2 gives (128, 129), the
// bottom row 0 gives y = 127.
const FormatFile gliderFiles[] = {
    {"RLE", "x = 3, y = 3\nbo$2bo$3o!\n"},
    {"plaintext", "!\n.O.\n..O\nOOO\n"},
    // Positions count rows from 127, the one below the centre of an even height.
    {"Life 1.06", "#Life 1.06\n0 -2\n1 -1\n-1 0\n0 0\n1 0\n"},
};
// Listed by y first and then by x, the order worldCells() gives; the vectors are compared element
// by element, so another order would fail. The file's first row is the highest y, 129.
const std::vector<Cell> uprightGlider = {{127, 127}, {128, 127}, {129, 127}, {129, 128}, {128, 129}};

TEST_F(LoadPattern, SharedFormatsComeOutUpright) {
    for (const FormatFile& f : gliderFiles) {
        // Empties the world left by the format before. Without it the cells of an earlier format
        // could hide that a later one sets none.
        resetProgram();
        loadPattern(write(f.text), 128, 128);
        EXPECT_EQ(worldCells(), uprightGlider) << f.name;
    }
}

// Every cell of a full world arrives, the corners included.
TEST_F(LoadPattern, FullWorldArrivesWhole) {
    // The pattern is exactly as large as the world. Centred on (32, 16) it starts at x = 32 - 32 =
    // 0 and ends at x = 63, so being off by one in the centring would lose a column or a row.
    resetProgram(64, 32);
    std::string rle = "x = 64, y = 32\n";
    for (int row = 0; row < 32; ++row)
        rle += "64o$\n";
    // The last row ends in '$' as well, so a row end stands before the closing '!'. It must not
    // count as a 33rd row that shifts the pattern.
    loadPattern(write(rle + "!\n"), 32, 16);
    // Compares the value of each cell of the grid, not a list of positions, so a single gap shows.
    EXPECT_EQ(readWorld(), Cells(64 * 32, 1));
}

TEST_F(LoadPattern, ReloadKeyReadsEveryFormat) {
    for (const FormatFile& f : gliderFiles) {
        resetProgram();
        // The key handler gets no path or origin from the test; it finds the file through state
        // and has to centre the pattern on (128, 128) itself.
        state.patternPath = write(f.text);
        state.patternNamed = true;
        // This cell is missing from the expected list: unlike a bare loadPattern, the reload key
        // starts from an empty world.
        setCell(3, 4, true);
        onKey('l', 0, 0);
        EXPECT_EQ(worldCells(), uprightGlider) << f.name;
    }
}

TEST_F(LoadPattern, FileThatCantBeReadLeavesTheWorld) {
    setCell(7, 8, true);
    setCell(200, 100, true);
    // Taken after the two cells are set, so the comparison shows both that they survive and that
    // nothing is added.
    const Cells before = readWorld();
    // The second path is the folder itself. Linux lets a directory be opened for reading and fails
    // at the read, so this covers a failure later than that of the missing file.
    for (const std::string& path : {folder + "/missing.lif", folder}) {
        ::testing::internal::CaptureStdout();
        loadPattern(path, 128, 128);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  "Couldn't open pattern file '" + path + "'\n");
        EXPECT_EQ(readWorld(), before) << path;
    }
}

// The rule an RLE file declares rules the next steps, unless -rule fixed it.
TEST_F(LoadPattern, RuleTheFileDeclaresComesIntoForce) {
    // One load with the rule before it, the rule after it and the line printed about it. The
    // expected outcomes follow a few rules: a rule that is run or refused gets one line, a file
    // for Conway's rule takes over silently, and a file without a rule changes nothing.
    struct Case {
        const char* name;
        const char* inForce;  // before the load
        // When set, the file's rule never replaces the one in force; a line is printed just when
        // the two differ. They are compared as rules, not as text: b2/s against B2/S stays silent.
        bool fixed;           // by -rule
        std::string bytes;
        // In the program's own spelling, whatever the file uses: 23_36 becomes B36/S23, and the
        // Generations rule B3/S23/3 becomes 23/3/3, survival first.
        const char* after;    // in force after the load
        // Empty means that nothing at all may be printed. The line quotes the rule much as the
        // file has it, so 23_36 stays 23_36 here, though a lone B234 is completed to B234/S.
        std::string told;     // on stdout, behind "Pattern file 'PATH' "
    } cases[] = {
        {"header rule", "B3/S23", false, "x = 3, y = 1, rule = B36/S23\n3o!\n", "B36/S23",
         "was made for the rule B36/S23; Tessel runs it\n"},
        {"#r line, survival first", "B3/S23", false, "#r 23/36\nx = 3, y = 1\n3o!\n",
         "B36/S23", "was made for the rule 23/36; Tessel runs it\n"},
        {"Conway again, silently", "B36/S23", false, "x = 3, y = 1, rule = b3/s23\n3o!\n",
         "B3/S23", ""},
        {"Conway by name", "B2/S", false, "x = 3, y = 1, rule = Life\n3o!\n", "B3/S23", ""},
        {"'_' for '/'", "B3/S23", false, "x = 3, y = 1, rule = B2cek3i_S12cei\n3o!\n",
         "B2cek3i/S12cei", "was made for the rule B2cek3i_S12cei; Tessel runs it\n"},
        {"'_' in a #r line", "B3/S23", false, "#r B3_S23-a4ei6\nx = 3, y = 1\n3o!\n",
         "B3/S23-a4ei6", "was made for the rule B3_S23-a4ei6; Tessel runs it\n"},
        {"Conway with '_', silently", "B36/S23", false, "x = 3, y = 1, rule = b3_s23\n3o!\n",
         "B3/S23", ""},
        {"Life 1.05 #R with '_'", "B3/S23", false, "#Life 1.05\n#R 23_36\n***\n", "B36/S23",
         "was made for the rule 23_36; Tessel runs it\n"},
        {"Generations with '_'", "B36/S23", false, "x = 3, y = 1, rule = 23_3_2\n3o!\n",
         "23/3/2", "was made for the rule 23_3_2; Tessel runs it\n"},
        {"Generations of one state refused", "B36/S23", false,
         "x = 3, y = 1, rule = 23/3/1\n3o!\n", "B36/S23",
         "was made for the rule 23/3/1, which Tessel doesn't run; the rule stays B36/S23\n"},
        {"torus suffix left aside", "B3/S23", false,
         "x = 3, y = 1, rule = B2/S:T20,20\n3o!\n", "B2/S",
         "was made for the rule B2/S:T20,20; Tessel runs it\n"},
        {"no rule keeps the rule", "B36/S23", false, "x = 3, y = 1\n3o!\n", "B36/S23", ""},
        {"Life 1.05 keeps the rule", "B2/S", false, "#Life 1.05\n***\n", "B2/S", ""},
        {"Life 1.05 #R, births alone", "B3/S23", false, "#Life 1.05\n#R B234\n***\n",
         "B234/S", "was made for the rule B234/S; Tessel runs it\n"},
        {"Life 1.05 #R, survival first", "B2/S", false, "#Life 1.05\n#R 23/36\n***\n",
         "B36/S23", "was made for the rule 23/36; Tessel runs it\n"},
        {"Life 1.05 #R, Conway silently", "B2/S", false, "#Life 1.05\n#R 23/3 \r\n***\n",
         "B3/S23", ""},
        {"Life 1.05 #N is Conway", "B36/S23", false, "#Life 1.05\n#N\n***\n", "B3/S23", ""},
        {"Life 1.05 #R letters", "B3/S23", false, "#Life 1.05\n#R B2-a/S12\n***\n",
         "B2-a/S12", "was made for the rule B2-a/S12; Tessel runs it\n"},
        {"Life 1.05 #R of Generations", "B36/S23", false, "#Life 1.05\n#R B3/S23/3\n***\n",
         "23/3/3", "was made for the rule B3/S23/3; Tessel runs it\n"},
        {"Life 1.05 #R refused", "B36/S23", false, "#Life 1.05\n#R B3/S23/C300\n***\n",
         "B36/S23",
         "was made for the rule B3/S23/C300, which Tessel doesn't run; the rule stays B36/S23\n"},
        {"Life 1.05 and -rule", "B2/S", true, "#Life 1.05\n#R B36/S23\n***\n", "B2/S",
         "was made for the rule B36/S23; Tessel runs B2/S, as -rule says\n"},
        {"header with capital letters", "B3/S23", false,
         "x = 3, y = 1, rule = b3/s2-I34q\n3o!\n", "B3/S23",
         "was made for the rule b3/s2-I34q, which Tessel doesn't run; the rule stays B3/S23\n"},
        {"header with letters, in order", "B3/S23", false,
         "x = 3, y = 1, rule = S2-i34qB3\n3o!\n", "B3/S2-i34q",
         "was made for the rule S2-i34qB3; Tessel runs it\n"},
        {"header with a table", "B3/S23", false,
         "x = 3, y = 1, rule = MAPQRYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA\n3o!\n",
         "MAPQRYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA",
         "was made for the rule MAPQRYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA; Tessel runs it\n"},
        {"Generations of two states", "B36/S23", false,
         "x = 3, y = 1, rule = 23/3/2\n3o!\n", "23/3/2",
         "was made for the rule 23/3/2; Tessel runs it\n"},
        {"Life 1.05 #R with a third part", "B36/S23", false,
         "#Life 1.05\n#R B3/S23/C2\n***\n", "23/3/2",
         "was made for the rule B3/S23/C2; Tessel runs it\n"},
        {"text behind the rule refused", "B2/S", false, "x = 3, y = 1, rule = B36/S23m\n3o!\n",
         "B2/S",
         "was made for the rule B36/S23m, which Tessel doesn't run; the rule stays B2/S\n"},
        {"hexagonal refused", "B36/S23", false, "x = 3, y = 1, rule = B2/S34H\n3o!\n",
         "B36/S23",
         "was made for the rule B2/S34H, which Tessel doesn't run; the rule stays B36/S23\n"},
        {"B0 refused", "B3/S23", false, "x = 3, y = 1, rule = B0/S8\n3o!\n", "B3/S23",
         "was made for the rule B0/S8, which Tessel doesn't run; the rule stays B3/S23\n"},
        {"-rule wins", "B2/S", true, "x = 3, y = 1, rule = B36/S23\n3o!\n", "B2/S",
         "was made for the rule B36/S23; Tessel runs B2/S, as -rule says\n"},
        {"-rule and the same rule", "B2/S", true, "x = 3, y = 1, rule = b2/s\n3o!\n", "B2/S",
         ""},
    };
    for (const Case& c : cases) {
        // Set anew for each case, because the load before may have changed the rule.
        state.rule = readRule(c.inForce).rule;
        state.ruleFixed = c.fixed;
        const std::string path = writePatternFile(folder, "pattern.rle", c.bytes);
        ::testing::internal::CaptureStdout();
        loadPattern(path, 128, 128);
        const std::string told = ::testing::internal::GetCapturedStdout();
        // Formatting the rule gives one spelling per rule, so the comparison doesn't depend on how
        // the file wrote it.
        EXPECT_EQ(formatStateRule(state.rule), c.after) << c.name;
        EXPECT_EQ(told, c.told.empty() ? "" : "Pattern file '" + path + "' " + c.told) << c.name;
        // Each body is a row of three cells. They must arrive even when the rule is refused or
        // overruled by -rule.
        EXPECT_EQ(worldCells().size(), 3u) << c.name;
        // RLE is centred on the origin while Life 1.05 starts at it, so the rows of two cases
        // don't cover the same cells. Left in place they would add up to more than three.
        clearWorld();
    }
}

}  // namespace
