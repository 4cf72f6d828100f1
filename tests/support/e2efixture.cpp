/*
 * Judges what tessel shows on the screen by sets of positions worked out here. A captured picture
 * is reduced to the set of its green pixels, which is divided down to cells or compared with an
 * expected set, and a neighbour count over the live cells predicts the next generation. The
 * fixture opens the display first, since launching needs it, and its teardown ends the program
 * before it closes the display and removes the folder.
 */
#include "tests/support/e2efixture.h"

#include "tests/fixtures/patternfiles.h"

#include <filesystem>
#include <map>

bool isGrey(std::uint32_t pixel) {
    const int red = redOf(pixel);
    // Half of 255 is 127.5, so 0x7F and 0x80 both pass, but the channels must agree: 0x7F7F80 is
    // refused.
    return red >= 0x7F && red <= 0x80 && greenOf(pixel) == red && blueOf(pixel) == red;
}

Spots greenPixels(const WindowPicture& picture) {
    Spots pixels;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (pixelAt(picture, x, y) == green)
                pixels.insert({x, y});
    return pixels;
}

Spots shifted(const Spots& spots, int dx, int dy) {
    Spots moved;
    for (auto [x, y] : spots)
        moved.insert({x + dx, y + dy});
    return moved;
}

Spots shownCells(const WindowPicture& picture, int zoom) {
    Spots cells;
    // At zoom 2 the pixels x = 6 and x = 7 both give cell 3, which the set keeps once. One green
    // pixel is enough, so a partly drawn block still counts as a cell.
    for (auto [x, y] : greenPixels(picture))
        cells.insert({x / zoom, y / zoom});
    return cells;
}

Spots scaled(const Spots& spots, int zoom) {
    Spots blocks;
    for (auto [x, y] : spots)
        for (int dy = 0; dy < zoom; ++dy)
            for (int dx = 0; dx < zoom; ++dx)
                blocks.insert({zoom * x + dx, zoom * y + dy});
    return blocks;
}

Spots stepLife(const Spots& live) {
    return stepLifeLike(live, "3", "23");
}

Spots stepLifeLike(const Spots& live, const std::string& birth, const std::string& survival) {
    // Each live cell adds one to its eight neighbours, so no bounds are needed. For the row (0,
    // 0), (1, 0), (2, 0) the entry of (1, 1) reaches 3 and is born under B3/S23, while (0, 0) ends
    // at 1 and dies.
    std::map<std::pair<int, int>, int> neighbours;
    for (auto [x, y] : live) {
        neighbours[{x, y}] += 0;  // a live cell with no neighbours is counted too
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0)
                    ++neighbours[{x + dx, y + dy}];
    }
    Spots next;
    for (auto [cell, count] : neighbours) {
        const std::string& counts = live.count(cell) ? survival : birth;
        // A count is at most 8, so it is a single digit to look up.
        if (counts.find(char('0' + count)) != std::string::npos)
            next.insert(cell);
    }
    return next;
}

WindowPicture waitForGreen(Display* display, Window window, const Spots& expected, int timeoutMs) {
    WindowPicture picture = capturePicture(display, window);
    // Only the sleeps are counted, not the captures, so the real wait can be longer than
    // timeoutMs.
    for (int waited = 0; greenPixels(picture) != expected && waited < timeoutMs; waited += 10) {
        sleepFor(10);
        picture = capturePicture(display, window);
    }
    return picture;
}

void expectCellsPicture(const WindowPicture& picture, const Spots& cells, int zoom) {
    ASSERT_GT(picture.width, 0);
    int unexpected = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t pixel = pixelAt(picture, x, y);
            const bool fits = !isKnown(pixel) ||
                              pixel == (cells.count({x / zoom, y / zoom}) ? green : black);
            // The first ten misfits are reported one by one; the others only add to the count
            // checked at the end.
            if (!fits && ++unexpected <= 10)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << pixel;
        }
    }
    EXPECT_EQ(unexpected, 0);
}

void EndToEndTest::SetUp() {
    display = openDisplay();
    ASSERT_NE(display, nullptr) << "no X display with XTest; is DISPLAY set?";
    folder = makeTempFolder();
    ASSERT_FALSE(folder.empty());
}

void EndToEndTest::TearDown() {
    stopProgram(program);
    closeDisplay(display);
    // GoogleTest calls TearDown even when SetUp stopped at a failed assertion, and the folder may
    // still be unnamed then.
    if (!folder.empty())
        std::filesystem::remove_all(folder);
}

void EndToEndTest::launch(const std::vector<std::string>& args) {
    program = startTessel(display, args);
    ASSERT_GT(program.pid, 0);
    window = waitForProgramWindow(display, program, 10000);
    ASSERT_NE(window, 0u) << "no window; stderr: " << readStderr(program);
}

void EndToEndTest::launchFocused(const std::vector<std::string>& args,
                                 WindowPicture* firstFrame) {
    // A fatal failure only returns from launch itself. Without this check the focus request would
    // go out for window 0.
    ASSERT_NO_FATAL_FAILURE(launch(args));
    focusWindow(display, window);
    *firstFrame = waitForFirstFrame(display, window);
}

std::string EndToEndTest::writePattern(const std::string& name, const std::string& text) {
    return writePatternFile(folder, name, text);
}
