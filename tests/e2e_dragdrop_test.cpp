// Drag and drop onto the real program: a second X client,
// tests/support/dragsource, plays the program a drag starts in and speaks
// XDND with Tessel's window; Tessel gets real keys and clicks through
// XTest. Files dropped open, text dropped floats and lands, and a source
// that breaks off, lies or vanishes costs one line and nothing else.
//
// Without arguments the 256 x 256 world fills the 512 x 512 window at zoom
// 2: cell (x, y) is the GL pixel block (2x, 2y) to (2x + 1, 2y + 1), and
// window position (2x + 1, 511 - 2y) lies over it.
#include "tests/support/clipprocess.h"
#include "tests/support/e2efixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int side = 512;  // window pixels
constexpr unsigned leftButton = 1;

using Spot = std::pair<int, int>;

// OO..O / ..... / O...O, its top row first.
const std::string patternRle = "x = 5, y = 3, rule = B3/S23\n2o2bo2$o3bo!\n";
const Spots patternCells = {{0, 0}, {1, 0}, {4, 0}, {0, 2}, {4, 2}};
// A blinker, for a second file.
const std::string blinkerRle = "x = 3, y = 1\n3o!\n";

// The pattern's cells with its top-left cell on world cell `topLeft`.
Spots placedAt(const Spots& pattern, Spot topLeft) {
    Spots cells;
    for (auto [x, y] : pattern)
        cells.insert({topLeft.first + x, topLeft.second - y});
    return cells;
}

// A 5 x 3 box opened in the 256 x 256 world has its lower-left cell at
// (128 - 5 / 2, 128 - 3 / 2).
const Spots openedPattern = placedAt(patternCells, {126, 129});
const Spots openedBlinker = {{127, 128}, {128, 128}, {129, 128}};

// The answers of a source whose drop Tessel took, for the type it asked.
std::string takenAnswers(const std::string& type) {
    return "status accepted XdndActionCopy\nstatus accepted XdndActionCopy\nasked " + type +
           "\nfinished accepted XdndActionCopy\n";
}

const std::string acceptedStatus =
    "status accepted XdndActionCopy\nstatus accepted XdndActionCopy\n";

// A path as a file URI writes it: every byte but the unreserved ones and
// '/' as %XX.
std::string fileUri(const std::string& path) {
    std::string uri = "file://";
    const char* hex = "0123456789ABCDEF";
    for (const char c : path) {
        const unsigned char byte = c;
        if (std::isalnum(byte) || std::strchr("/-._~", c))
            uri += c;
        else
            uri += {'%', hex[byte >> 4], hex[byte & 15]};
    }
    return uri;
}

class EndToEndDragDrop : public EndToEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EndToEndTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(launchFocused({}, &picture));
        clearWorld();
    }

    void TearDown() override {
        stopClipClient(source);
        EndToEndTest::TearDown();
    }

    void clearWorld() {
        ASSERT_TRUE(typeCharacter(display, 'c'));
        expectCells({});
    }

    // Waits until the picture shows exactly `cells`.
    void expectCells(const Spots& cells) {
        picture = waitForGreen(display, window, scaled(cells, 2), 3000);
        EXPECT_EQ(shownCells(picture), cells);
    }

    void clickCell(Spot cell) {
        clickAt(display, window, 2 * cell.first + 1, side - 1 - 2 * cell.second, leftButton);
    }

    void toggleCells(const Spots& cells) {
        ASSERT_TRUE(typeCharacter(display, 't'));
        for (const Spot& cell : cells)
            clickCell(cell);
        expectCells(cells);
    }

    // Drags from the source over cell `cell` and drops there; gives all
    // the source said. The pointer goes there first, as it ends a real drag.
    std::string dropAt(Spot cell, const std::vector<std::string>& args,
                       const std::vector<std::string>& options = {}) {
        const int x = 2 * cell.first + 1;
        const int y = side - 1 - 2 * cell.second;
        movePointer(display, window, x, y);
        int left = 0, top = 0;
        windowOrigin(display, window, &left, &top);
        std::vector<std::string> all = options;
        all.push_back(std::to_string(left + x));
        all.push_back(std::to_string(top + y));
        all.insert(all.end(), args.begin(), args.end());
        stopClipClient(source);
        source = startDragSource(all);
        const int status = finishClipClient(source, 10000);
        return status == 0 ? source.text : source.text + "status " + std::to_string(status);
    }

    std::string dropFile(const std::string& uriList) {
        return dropAt({60, 60}, {"drop", "text/uri-list", uriList});
    }

    WindowPicture picture;
    ClipClient source;
};

struct DroppedFile {
    const char* what;
    std::string uriList;
    std::vector<std::string> lines;
};

TEST_F(EndToEndDragDrop, AFileDroppedOpensAsTheCommandLineWouldAndLReloadsIt) {
    const std::string plain = writePattern("pairs.rle", patternRle);
    ASSERT_EQ(mkdir((folder + "/my patterns").c_str(), 0755), 0);
    const std::string spaced = writePattern("my patterns/two pairs #1.rle", patternRle);
    const std::string second = writePattern("blinker.rle", blinkerRle);
    const DroppedFile files[] = {
        {"a plain path", fileUri(plain) + "\r\n", {}},
        {"spaces and a '#', percent-encoded", fileUri(spaced) + "\r\n", {}},
        {"localhost, a comment and no final line end",
         "# from the file manager\r\nfile://localhost" + fileUri(plain).substr(7), {}},
        {"URIs of no local file before it",
         "http://example.com/pairs.rle\r\nfile://elsewhere.invalid" + plain + "\r\nfile:///a%zz\r\n" +
             fileUri(plain) + "\r\n",
         {}},
        {"two files", fileUri(plain) + "\r\n" + fileUri(second) + "\r\n",
         {"Dropped 2 files; Tessel opens the first"}},
    };
    for (const DroppedFile& file : files) {
        SCOPED_TRACE(file.what);
        EXPECT_EQ(dropFile(file.uriList), takenAnswers("text/uri-list"));
        expectCells(openedPattern);
        EXPECT_EQ(newLines(file.lines.size(), 500), file.lines);
        ASSERT_NO_FATAL_FAILURE(clearWorld());
    }
    // The last file dropped is the one "l" reloads.
    EXPECT_EQ(dropFile(fileUri(second)), takenAnswers("text/uri-list"));
    expectCells(openedBlinker);
    ASSERT_NO_FATAL_FAILURE(clearWorld());
    ASSERT_TRUE(typeCharacter(display, 'l'));
    expectCells(openedBlinker);
}

// The file opens on the unbounded plane, in a world of its own that holds
// it; the window stays as it was, and "F" shows both cells, 300 apart.
TEST_F(EndToEndDragDrop, ADroppedFileTooLargeForTheWorldOpensInAWorldThatHoldsIt) {
    const std::string wide = writePattern("wide.rle", "x = 301, y = 1\no299bo!\n");
    EXPECT_EQ(dropFile(fileUri(wide)), takenAnswers("text/uri-list"));
    sleepFor(300);
    const WindowSize size = windowSize(display, window);
    EXPECT_EQ(size.width, 512);
    EXPECT_EQ(size.height, 512);
    focusWindow(display, window);
    ASSERT_TRUE(typeCharacter(display, 'F'));
    picture = waitForSteadyPicture(display, window, 300, 3000);
    const Spots green = greenPixels(picture);
    ASSERT_EQ(green.size(), 2u) << "at zoom 1 each cell is a pixel";
    EXPECT_EQ(std::next(green.begin())->first - green.begin()->first, 300);
    EXPECT_EQ(std::next(green.begin())->second, green.begin()->second);
}

struct DroppedText {
    const char* what;
    std::vector<std::string> options;
    std::vector<std::string> args;  // mode, types, data
    const char* askedType;
};

TEST_F(EndToEndDragDrop, TextDroppedFloatsAndLandsWhereTheClickPlacesIt) {
    // Over 64 KiB with its comment, so that it comes in pieces.
    const std::string longRle = "#C " + std::string(100000, 'n') + "\n" + patternRle;
    std::ofstream(folder + "/long.rle") << longRle;
    const DroppedText texts[] = {
        {"UTF8_STRING", {}, {"drop", "UTF8_STRING", patternRle}, "UTF8_STRING"},
        {"text/plain", {}, {"drop", "text/plain", patternRle}, "text/plain"},
        {"text/plain in UTF-8, offered with others", {},
         {"drop", "text/html,text/plain;charset=utf-8,text/plain", patternRle},
         "text/plain;charset=utf-8"},
        {"more types than an XdndEnter holds", {},
         {"drop", "image/png,text/html,application/x-thing,UTF8_STRING", patternRle},
         "UTF8_STRING"},
        {"plaintext from a source naming the proxy", {"--name-proxy"},
         {"drop", "UTF8_STRING", "!Name: two pairs\nOO..O\n.....\nO...O\n"}, "UTF8_STRING"},
        {"a long text in pieces", {}, {"incr", "UTF8_STRING", "@" + folder + "/long.rle"},
         "UTF8_STRING"},
    };
    const Spot place = {120, 90};
    for (const DroppedText& text : texts) {
        SCOPED_TRACE(text.what);
        EXPECT_EQ(dropAt(place, text.args, text.options), takenAnswers(text.askedType));
        sleepFor(200);
        clickCell(place);
        expectCells(placedAt(patternCells, place));
        EXPECT_EQ(newLines(0, 200), std::vector<std::string>{});
        ASSERT_NO_FATAL_FAILURE(clearWorld());
    }
}

struct BadDrop {
    const char* what;
    std::vector<std::string> args;  // mode, types, data
    std::string answers;            // what the source heard
    std::string line;
};

TEST_F(EndToEndDragDrop, ABadDropGivesOneLineAndChangesNothing) {
    const std::string prose = writePattern("letter.txt", "Dear Ann,\nthe gliders are fine.\n");
    const BadDrop drops[] = {
        {"a source that vanishes at the drop", {"vanish-at-drop", "text/uri-list", "x"},
         acceptedStatus, "Nothing dropped: the drag's source went away before it sent its data"},
        {"a source that never sends", {"silent", "text/uri-list", "x"},
         acceptedStatus + "asked text/uri-list\nfinished refused\n",
         "Nothing dropped: the drag's source didn't send its data in time"},
        {"a source that refuses every type it offered",
         {"refuse", "text/uri-list,UTF8_STRING", "x"},
         acceptedStatus + "asked text/uri-list\nasked UTF8_STRING\nfinished refused\n",
         "Nothing dropped: the drag's source didn't send the file or text it offered"},
        {"a source that sends an image for text", {"mistype", "UTF8_STRING", "x"},
         acceptedStatus + "asked UTF8_STRING\nfinished refused\n",
         "Nothing dropped: the drag's source didn't send the file or text it offered"},
        {"a source that announces 1 GiB", {"incr-huge", "UTF8_STRING"},
         acceptedStatus + "asked UTF8_STRING\nfinished refused\n",
         "Nothing dropped: the dropped data is larger than the 64 MB Tessel takes"},
        {"a drop of what was refused", {"drop", "image/png,text/html", "x"},
         "status refused\nstatus refused\nfinished refused\n",
         "Nothing dropped: the drag offers neither a file nor text"},
        {"URIs of no local file",
         {"drop", "text/uri-list",
          "http://example.com/a.rle\r\nfile://elsewhere.invalid/tmp/a.rle\r\nfile:///bad%zz\r\n"
          "file:///nul%00byte\r\nfile:relative.rle\r\nnot a URI\r\n\x01\xFF\xFE\r\n"},
         acceptedStatus + "asked text/uri-list\nfinished refused\n",
         "Nothing dropped: the dropped list names no local file"},
        {"a file that isn't there", {"drop", "text/uri-list", "file:///no/such/file.rle"},
         takenAnswers("text/uri-list"), "Couldn't open pattern file '/no/such/file.rle'"},
        {"a file that holds no pattern", {"drop", "text/uri-list", fileUri(prose)},
         takenAnswers("text/uri-list"),
         "Pattern file '" + prose +
             "' is in no pattern format Tessel knows; Tessel reads RLE, plaintext, macrocell, "
             "Life 1.05 and Life 1.06 files, in ASCII or UTF-8, compressed with gzip or not"},
        {"a text that holds no pattern", {"drop", "UTF8_STRING", "Dear Ann, hello"},
         takenAnswers("UTF8_STRING"),
         "Nothing dropped: the dropped text holds no pattern Tessel reads"},
    };
    const Spots kept = {{10, 10}, {130, 130}};
    ASSERT_NO_FATAL_FAILURE(toggleCells(kept));
    for (const BadDrop& drop : drops) {
        SCOPED_TRACE(drop.what);
        EXPECT_EQ(dropAt({60, 60}, drop.args), drop.answers);
        const std::vector<std::string> lines = newLines(1);
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_EQ(lines[0], drop.line);
        // No paste floats: the click toggles, as the tool does.
        clickCell({130, 130});
        expectCells({{10, 10}});
        clickCell({130, 130});
        expectCells(kept);
    }
    // Keys still work.
    ASSERT_NO_FATAL_FAILURE(clearWorld());
}

TEST_F(EndToEndDragDrop, ADragThatEndsWithoutADropLeavesTheNextOneWorking) {
    const std::string file = writePattern("pairs.rle", patternRle);
    EXPECT_EQ(dropAt({60, 60}, {"leave", "text/uri-list", fileUri(file)}), acceptedStatus);
    EXPECT_EQ(dropAt({60, 60}, {"vanish", "text/uri-list", fileUri(file)}), acceptedStatus);
    sleepFor(300);
    expectCells({});
    EXPECT_EQ(dropFile(fileUri(file)), takenAnswers("text/uri-list"));
    expectCells(openedPattern);
    EXPECT_EQ(newLines(0, 300), std::vector<std::string>{});
}

}  // namespace
