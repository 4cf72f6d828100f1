// The key table: README.md shows exactly what it says, and its lines fit
// the help overlay. GL-free.
#include "view/keytable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

// Binary mode keeps the line ends as they are on disk, so the comparison is byte for byte. A file
// that can't be opened reads as an empty string, which the caller has to check for.
std::string readReadme() {
    std::ifstream in(TESSEL_README, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(KeyTable, ReadmeShowsTheKeyTable) {
    const std::string readme = readReadme();
    ASSERT_FALSE(readme.empty()) << "can't read " << TESSEL_README;
    std::string expected;
    // This has to stop the test: without the markers the function hands back its input unchanged,
    // and the comparison below would then pass without having looked at a table.
    ASSERT_TRUE(withReadmeKeyTable(readme, &expected)) << "README.md lost its key table markers";
    EXPECT_EQ(readme, expected) << "README.md's key table differs from view/keytable.cpp; "
                                   "cmake --build build --target readme-keys writes it again";
}

// The first string runs from the header into the Esc row, so it also fixes which row comes first.
// The other rows may stand anywhere in the table.
TEST(KeyTable, WritesMarkdownRows) {
    const std::string table = readmeKeyTable();
    for (const char* row : {"| Key | What it does |\n|---|---|\n| Esc | Quit at once |\n",
                            "| `+` or `=` | Zoom in by one pixel per cell |\n",
                            "| `m`, `d`, `e`, `t`, `b` | Tool: Move, Draw, Erase, Toggle cell, Select |\n",
                            "| `Ctrl+C` | Copy the selection, onto the clipboard too |\n",
                            "| Del or Backspace | Clear the selection, or drop the paste |\n",
                            "| `.` or `>` | Faster: one rung up the speed ladder |\n"})
        EXPECT_NE(table.find(row), std::string::npos) << row;
}

TEST(KeyTable, ReplacesOnlyTheTextBetweenTheMarkers) {
    const std::string begin =
        "<!-- The key table is written from view/keytable.cpp: "
        "cmake --build build --target readme-keys -->\n";
    const std::string end = "<!-- End of the key table -->\n";
    std::string result;
    ASSERT_TRUE(withReadmeKeyTable("before\n" + begin + "old\n" + end + "after\n", &result));
    EXPECT_EQ(result, "before\n" + begin + readmeKeyTable() + end + "after\n");
    EXPECT_FALSE(withReadmeKeyTable("no markers\n", &result));
    // The result still held the table of the first call, so this shows that a failed call
    // overwrites it with the text it was given.
    EXPECT_EQ(result, "no markers\n");
    EXPECT_FALSE(withReadmeKeyTable(begin + "no end\n", &result));
}

TEST(KeyTable, HelpLinesFitTheOverlayAndNameEveryKeyOnce) {
    const std::vector<std::string> lines = helpLines();
    const size_t readmeOnly = size_t(std::count_if(
        keyTable.begin(), keyTable.end(),
        [](const KeyHelp& row) { return row.shown == KeyShown::readmeOnly; }));
    // The three extra lines are the heading at index 0, editingKeysHelp right after the key rows,
    // and one more. A wrong count stops the test before the fixed indexes below are used.
    ASSERT_EQ(lines.size(), keyTable.size() - readmeOnly + gestureTable.size() + 3);
    EXPECT_EQ(lines[0], "Keys (h or ? hides this help)");
    // Keys are padded to 8 columns and followed by a space, so "Esc" gets six spaces; longer keys,
    // such as "Space or Tab", get just the one.
    EXPECT_EQ(lines[1], "Esc      Quit at once");
    EXPECT_EQ(lines[2], "Space or Tab Stop if running, then step one generation");
    EXPECT_EQ(lines[3], "g or Enter Run at the chosen speed, or stop");
    EXPECT_EQ(lines[4], ". or >   Faster: one rung up the speed ladder");
    EXPECT_EQ(lines[9], "Ctrl+Z Ctrl+Y Undo, redo; Ctrl+Shift+Z redoes too");
    EXPECT_EQ(lines[11], "m d e t b Tool: Move, Draw, Erase, Toggle cell, Select");
    EXPECT_EQ(lines[17], "Left Right Down Up As 4, 6, 2, 8: move the picture");
    EXPECT_EQ(lines[19], "n G      Overlay of figures; graph of the population");
    EXPECT_EQ(lines[lines.size() - gestureTable.size() - 2], editingKeysHelp);
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), size_t(helpLineLength)) << line;
    // Shared by all rows, readmeOnly ones included, so a key can't appear in two rows either.
    std::set<std::string> seen;
    for (const KeyHelp& row : keyTable) {
        std::string keys = row.keys;
        for (size_t start = 0; start < keys.size();) {
            const size_t space = keys.find(' ', start);
            // For "n G" the first pass takes "n" and moves start to 2. The second finds no space,
            // so the huge length takes the rest, "G", and start becomes 3, which ends the loop.
            const std::string name = keys.substr(start, space - start);
            EXPECT_TRUE(seen.insert(name).second) << "key " << name << " listed twice";
            start = space == std::string::npos ? keys.size() : space + 1;
        }
    }
}

}  // namespace
