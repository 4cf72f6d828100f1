// The clipboard between the real program and another X client: cells
// copied in Tessel arrive as RLE in the client's read of CLIPBOARD, and a
// pattern the client puts there pastes into Tessel where a click places it.
// The client is tests/support/clipclient, a process of its own on the same
// display; Tessel gets real keys and clicks through XTest.
//
// Without arguments the 256 x 256 world fills the 512 x 512 window at zoom
// 2: cell (x, y) is the GL pixel block (2x, 2y) to (2x + 1, 2y + 1), and
// the pointer at (2x + 1, 511 - 2y) lies over it, on the screen even for
// the cells of the window's left column and top row.
#include "tests/support/clipprocess.h"
#include "tests/support/e2efixture.h"
#include "tests/support/souptext.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool, ...) would break its headers.
#include <X11/keysym.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int side = 512;  // window pixels
constexpr unsigned leftButton = 1;

using Spot = std::pair<int, int>;

// The pattern the tests copy and paste, as Tessel copies it, its top row
// first:  OO..O / ..... / O...O
const std::string patternRle = "x = 5, y = 3, rule = B3/S23\n2o2bo2$o3bo!\n";
// Its cells from its top-left cell, x right and y down.
const Spots patternCells = {{0, 0}, {1, 0}, {4, 0}, {0, 2}, {4, 2}};

// The pattern's cells with its top-left cell on world cell `topLeft`.
Spots placedAt(const Spots& pattern, Spot topLeft) {
    Spots cells;
    for (auto [x, y] : pattern)
        cells.insert({topLeft.first + x, topLeft.second - y});
    return cells;
}

class EndToEndClipboard : public EndToEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EndToEndTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(launchFocused(launchArguments(), &picture));
        ASSERT_TRUE(typeCharacter(display, 'c'));
        picture = waitForGreen(display, window, {}, 2000);
        ASSERT_TRUE(greenPixels(picture).empty());
    }

    void TearDown() override {
        stopClipClient(client);
        EndToEndTest::TearDown();
    }

    void pointAt(Spot cell) {
        movePointer(display, window, 2 * cell.first + 1, side - 1 - 2 * cell.second);
    }

    void clickCell(Spot cell) {
        clickAt(display, window, 2 * cell.first + 1, side - 1 - 2 * cell.second, leftButton);
    }

    // Waits until the picture shows exactly `cells`.
    void expectCells(const Spots& cells) {
        picture = waitForGreen(display, window, scaled(cells, 2), 3000);
        EXPECT_EQ(shownCells(picture), cells);
    }

    // Brings dead cells to life one by one with the Toggle tool.
    void toggleCells(const Spots& cells) {
        Spots expected = shownCells(picture);
        expected.insert(cells.begin(), cells.end());
        ASSERT_TRUE(typeCharacter(display, 't'));
        for (const Spot& cell : cells)
            clickCell(cell);
        expectCells(expected);
    }

    // A click of the Select tool removes the selection, whose fill would
    // tint the cells under it.
    void removeSelection() {
        ASSERT_TRUE(typeCharacter(display, 'b'));
        clickCell({200, 20});
    }

    // Selects the box from cell `from` to cell `to` with the Select tool.
    void selectBox(Spot from, Spot to) {
        ASSERT_TRUE(typeCharacter(display, 'b'));
        dragPointer(display, window, leftButton, 2 * from.first + 1, side - 1 - 2 * from.second,
                    2 * to.first + 1, side - 1 - 2 * to.second, 6);
    }

    void pressControl(KeySym key) { ASSERT_TRUE(tapKey(display, key, controlModifier)); }

    // Puts the pattern into the world with its top-left cell on `topLeft`
    // and copies it with Ctrl+C from a selection with dead cells around it.
    void copyPatternAt(Spot topLeft) {
        ASSERT_NO_FATAL_FAILURE(toggleCells(placedAt(patternCells, topLeft)));
        ASSERT_NO_FATAL_FAILURE(selectBox({topLeft.first - 3, topLeft.second + 2},
                                          {topLeft.first + 7, topLeft.second - 5}));
        pressControl(XK_c);
        EXPECT_EQ(newLines(1), std::vector<std::string>{"Copied 5 cells"});
    }

    // Starts the other client as the CLIPBOARD's owner; fails when it
    // doesn't get the selection.
    void startOwner(const std::vector<std::string>& args) {
        ASSERT_TRUE(ownClipboardWith(client, args)) << client.text;
    }

    // What the other client reads from CLIPBOARD as `target`, or "status N".
    std::string readClipboard(const std::string& target) {
        return readClipboardAs(target);
    }

    // Pastes with Ctrl+V at cell `first`, moves the floating pattern to
    // `place` and places it there with a click.
    void pasteAt(Spot first, Spot place) {
        pointAt(first);
        sleepFor(100);
        pressControl(XK_v);
        sleepFor(200);
        pointAt({place.first + 1, place.second});
        sleepFor(100);
        clickCell(place);
    }

    // Tessel's command line; the folder for pattern files is there by then.
    virtual std::vector<std::string> launchArguments() { return {}; }

    WindowPicture picture;
    ClipClient client;
};

TEST_F(EndToEndClipboard, CopiedCellsArriveAsRleInEveryTextTarget) {
    ASSERT_NO_FATAL_FAILURE(copyPatternAt({100, 150}));
    for (const char* target :
         {"UTF8_STRING", "STRING", "TEXT", "text/plain", "text/plain;charset=utf-8"})
        EXPECT_EQ(readClipboard(target), patternRle) << target;
    EXPECT_EQ(readClipboard("TARGETS"),
              "TARGETS\nMULTIPLE\nTIMESTAMP\nUTF8_STRING\ntext/plain;charset=utf-8\n"
              "STRING\nTEXT\ntext/plain\n");
    removeSelection();
    expectCells(placedAt(patternCells, {100, 150}));
}

TEST_F(EndToEndClipboard, CutCopiesThenClearsTheSelectedCells) {
    const Spots kept = {{10, 10}, {240, 240}};
    ASSERT_NO_FATAL_FAILURE(toggleCells(kept));
    const Spots pattern = placedAt(patternCells, {100, 150});
    ASSERT_NO_FATAL_FAILURE(toggleCells(pattern));
    ASSERT_NO_FATAL_FAILURE(selectBox({97, 152}, {107, 145}));
    pressControl(XK_x);
    EXPECT_EQ(newLines(1), std::vector<std::string>{"Cut 5 cells"});
    removeSelection();
    expectCells(kept);
    EXPECT_EQ(readClipboard("UTF8_STRING"), patternRle);
}

// The whole way out and back: Tessel's copy as the other client read it,
// served by that client in pieces, pastes back into the same cells.
TEST_F(EndToEndClipboard, ASoupCopiedOutAndPastedBackIsTheSameCells) {
    ASSERT_TRUE(typeCharacter(display, 'z'));
    picture = waitForUpdate(display, window, picture, 2000);
    const Spots soup = shownCells(picture);
    ASSERT_GT(soup.size(), 1000u);
    pressControl(XK_a);
    pressControl(XK_c);
    EXPECT_EQ(newLines(1), std::vector<std::string>{"Copied " + std::to_string(soup.size()) +
                                                    " cells"});
    const std::string copied = readClipboard("UTF8_STRING");
    ASSERT_EQ(copied.rfind("x = ", 0), 0u) << copied.substr(0, 100);
    removeSelection();
    ASSERT_TRUE(typeCharacter(display, 'c'));
    expectCells({});

    const std::string file = writePattern("copied.rle", copied);
    ASSERT_NO_FATAL_FAILURE(startOwner({"put-incr", file}));
    int left = side, top = 0;
    for (auto [x, y] : soup) {
        left = std::min(left, x);
        top = std::max(top, y);
    }
    pasteAt({128, 128}, {left, top});
    expectCells(soup);
}

TEST_F(EndToEndClipboard, AClipboardManagerKeepsTheCopyWhenTesselQuits) {
    ASSERT_NO_FATAL_FAILURE(startOwner({"manage"}));
    ASSERT_NO_FATAL_FAILURE(copyPatternAt({100, 150}));
    ASSERT_TRUE(typeCharacter(display, '\x1b'));
    EXPECT_TRUE(waitForExit(program, 5000));
    EXPECT_EQ(finishClipClient(client, 5000), 0);
    EXPECT_EQ(client.text, "owned\n" + patternRle);
}

struct PastedText {
    const char* format;
    std::string text;
};

TEST_F(EndToEndClipboard, ThePatternAnotherClientPutsThereLandsWhereTheClickPlacesIt) {
    const PastedText texts[] = {
        {"RLE", patternRle},
        {"RLE of another program, with comments and CRLF",
         "#N two pairs\r\n#C drawn by hand\r\nx = 5, y = 3\r\n2o2bo2$o3bo!\r\n"},
        {"plaintext", "!Name: two pairs\nOO..O\n.....\nO...O\n"},
        {"Life 1.06", "#Life 1.06\n0 0\n1 0\n4 0\n0 2\n4 2\n"},
        {"Life 1.06 far from the origin", "#Life 1.06\n-1000 500\n-999 500\n-996 500\n"
                                          "-1000 502\n-996 502\n"},
    };
    const Spot place = {120, 90};
    for (const PastedText& pasted : texts) {
        SCOPED_TRACE(pasted.format);
        ASSERT_NO_FATAL_FAILURE(startOwner({"put", pasted.text}));
        pasteAt({40, 200}, place);
        expectCells(placedAt(patternCells, place));
        ASSERT_TRUE(typeCharacter(display, 'c'));
        expectCells({});
    }
}

TEST_F(EndToEndClipboard, APasteAcrossTheWorldsEdgeKeepsTheCellsInside) {
    ASSERT_NO_FATAL_FAILURE(startOwner({"put", patternRle}));
    // The pattern's two right columns would lie past the right edge.
    pasteAt({40, 200}, {253, 90});
    expectCells({{253, 90}, {254, 90}, {253, 88}});
    const std::vector<std::string> lines = newLines(1);
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "Paste: 2 cells lie outside the world and were dropped");
}

TEST_F(EndToEndClipboard, AnOwnerThatNeverAnswersCostsAShortWaitAndPastesNothing) {
    ASSERT_NO_FATAL_FAILURE(copyPatternAt({100, 150}));
    ASSERT_EQ(readClipboard("UTF8_STRING"), patternRle);
    removeSelection();
    ASSERT_NO_FATAL_FAILURE(startOwner({"mute", "20"}));
    // Tessel's own copy is older than the clipboard's owner: it doesn't stand in.
    pressControl(XK_v);
    const std::vector<std::string> lines = newLines(1);
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "Nothing to paste: the clipboard's owner didn't answer in time");
    expectCells(placedAt(patternCells, {100, 150}));
    // Tessel goes on serving and copying.
    ASSERT_NO_FATAL_FAILURE(selectBox({97, 152}, {107, 145}));
    pressControl(XK_c);
    EXPECT_EQ(newLines(1), std::vector<std::string>{"Copied 5 cells"});
    EXPECT_EQ(readClipboard("UTF8_STRING"), patternRle);
}

struct BadClipboard {
    const char* what;
    std::vector<std::string> owner;
    const char* line;
};

TEST_F(EndToEndClipboard, ClipboardContentThatIsNoPatternGivesOneLineAndChangesNoCell) {
    const BadClipboard cases[] = {
        {"prose", {"put", "Hello, this is a letter.\nRegards\n"},
         "Nothing to paste: the clipboard holds no pattern Tessel reads"},
        {"bytes", {"put", "\x01\x02\xFF\xFE\x7F garbage \x1B[2J"},
         "Nothing to paste: the clipboard holds no pattern Tessel reads"},
        {"an image", {"put-image", "\x89PNG\r\n"},
         "Nothing to paste: the clipboard holds no text, and nothing was copied in Tessel"},
        {"a text too large", {"put-huge"},
         "Nothing to paste: the clipboard's text is larger than the 64 MB Tessel pastes"},
        {"an owner that stops sending", {"put-stalled"},
         "Nothing to paste: the clipboard's owner stopped sending its text"},
    };
    const Spots kept = {{10, 10}, {130, 130}};
    ASSERT_NO_FATAL_FAILURE(toggleCells(kept));
    for (const BadClipboard& bad : cases) {
        SCOPED_TRACE(bad.what);
        ASSERT_NO_FATAL_FAILURE(startOwner(bad.owner));
        pasteAt({128, 128}, {130, 130});
        const std::vector<std::string> lines = newLines(1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], bad.line);
        // The click after the failed paste toggles, as the tool does.
        expectCells({{10, 10}});
        clickCell({130, 130});
        expectCells(kept);
    }
}

struct OwnWindow {
    const char* what;
    std::string id;  // as clipclient forge-for takes it
};

TEST_F(EndToEndClipboard, RefusesARequestToAnswerIntoOneOfItsOwnWindows) {
    ASSERT_NO_FATAL_FAILURE(copyPatternAt({100, 150}));
    const OwnWindow windows[] = {
        {"the clipboard's owner window", "owner"},
        {"the GLUT window", std::to_string(window)},
    };
    for (const OwnWindow& own : windows) {
        client = startClipClient({"forge-for", own.id, "UTF8_STRING"});
        EXPECT_EQ(finishClipClient(client, 5000), 0) << own.what;
        EXPECT_EQ(client.text, "CLIPCLIENT_FORGED: nothing\n") << own.what;
    }
    EXPECT_EQ(readClipboard("UTF8_STRING"), patternRle);
}

// A world that the soup fills, and whose copy, some 700 KB of RLE, goes
// in pieces. `l` loads the soup again after the fixture cleared the world.
class EndToEndClipboardFlood : public EndToEndClipboard {
protected:
    std::vector<std::string> launchArguments() override {
        return {"-size", "1024", "1024", writePattern("soup.cells", soupText(1024))};
    }
};

TEST_F(EndToEndClipboardFlood, AFloodOfRequestsCostsOneLineAndLittleMemoryAndLosesNothing) {
    ASSERT_TRUE(typeCharacter(display, 'l'));
    picture = waitForUpdate(display, window, picture, 3000);
    pressControl(XK_a);
    pressControl(XK_c);
    const std::vector<std::string> copied = newLines(1);
    ASSERT_EQ(copied.size(), 1u) << ::testing::PrintToString(copied);
    ASSERT_EQ(copied[0].rfind("Copied ", 0), 0u) << copied[0];
    const std::string copy = readClipboard("UTF8_STRING");
    ASSERT_GT(copy.size(), 500000u) << copy.substr(0, 100);
    const WindowPicture before = waitForSteadyPicture(display, window, 300, 3000);
    const long resident = residentKilobytes(program.pid);
    ASSERT_GT(resident, 0);

    client = startClipClient({"flood", "requests", "2000"});
    EXPECT_EQ(finishClipClient(client, 20000), 0);
    EXPECT_EQ(client.text, "answered 2000\n");
    // A copy of the text for each request would be 1.4 GB.
    EXPECT_LT(residentKilobytes(program.pid) - resident, 64 << 10);

    EXPECT_TRUE(readClipboard("UTF8_STRING") == copy) << "the copy is still served whole";
    EXPECT_TRUE(samePicture(capturePicture(display, window), before));
    EXPECT_EQ(newLines(1), std::vector<std::string>{
                               "Clipboard flooded: more than 64 requests for a large copy at "
                               "once; Tessel gives up the oldest"});
}

}  // namespace
