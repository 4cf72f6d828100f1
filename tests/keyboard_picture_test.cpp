// The view keys against the picture they leave in the front buffer.
#include "app/shell.h"
#include "engine/world.h"
#include "input/keyboard.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"

#include <GL/glut.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void pressKeys(const std::string& keys) {
    for (char key : keys)
        onKey(static_cast<unsigned char>(key), 0, 0);
}

// Puts cells into the world and runs one frame, which shows them.
void showCells(const Cells& cells) {
    writeWorld(cells);
    state.snapshotStale = true;
    onDisplay();
}

Picture frame() {
    onDisplay();
    return readPicture();
}

std::vector<Cell> greenPixels(const Picture& picture) {
    std::vector<Cell> pixels;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.isGreen(x, y))
                pixels.push_back({x, y});
    return pixels;
}

// Green pixels of `before`, moved by (dx, dy), that are not green in
// `after`, and the other way round.
int mismatchesAfterShift(const Picture& before, const Picture& after, int dx, int dy) {
    int mismatches = 0;
    for (const Cell& p : greenPixels(before)) {
        const int x = p.x + dx;
        const int y = p.y + dy;
        if (x >= 0 && y >= 0 && x < after.width && y < after.height && !after.isGreen(x, y))
            ++mismatches;
    }
    for (const Cell& p : greenPixels(after)) {
        const int x = p.x - dx;
        const int y = p.y - dy;
        if (x >= 0 && y >= 0 && x < before.width && y < before.height && !before.isGreen(x, y))
            ++mismatches;
    }
    return mismatches;
}

bool samePicture(const Picture& a, const Picture& b) {
    return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

// An asymmetric group of cells near the centre of the 256 x 256 world.
Cells testCells() {
    return cellsFromText(256, 256, 118, 120, {"**..*.*", "*......", "*.***..", "....*.*"});
}

struct PanCase {
    float rotation;
    char key;
    int dx;  // expected move of the picture in window pixels at zoom 2
    int dy;
};

void PrintTo(const PanCase& c, std::ostream* out) {
    *out << "key '" << c.key << "' at rotation " << c.rotation;
}

class PanKeys : public GlTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(PanKeys, MoveThePictureTwoPixelsInScreenDirections) {
    const PanCase& c = GetParam();
    state.rotation = c.rotation;
    showCells(testCells());
    const Picture before = readPicture();
    onKey(static_cast<unsigned char>(c.key), 0, 0);
    const Picture after = frame();
    const size_t green = greenPixels(before).size();
    ASSERT_GT(green, 40u);
    // Turned by an odd multiple of 45 degrees, cell edges run diagonally
    // and may pass through pixel centres, where float rounding of the
    // shifted transform can decide a pixel either way.
    const bool diagonal = std::abs(std::fmod(c.rotation, 90.0f)) == 45.0f;
    const int allowed = diagonal ? 4 : 0;
    EXPECT_LE(mismatchesAfterShift(before, after, c.dx, c.dy), allowed);
    EXPECT_GT(mismatchesAfterShift(before, after, 0, 0), allowed) << "the picture did not move";
}

std::vector<PanCase> panCases() {
    std::vector<PanCase> cases;
    for (float rotation : {0.0f, 90.0f, 180.0f, 270.0f, 45.0f, 135.0f, -45.0f})
        for (PanCase c : {PanCase{0, '4', 2, 0}, PanCase{0, '6', -2, 0}, PanCase{0, '2', 0, 2},
                          PanCase{0, '8', 0, -2}}) {
            c.rotation = rotation;
            cases.push_back(c);
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Rotations, PanKeys, ::testing::ValuesIn(panCases()));

using ViewKeys = GlTest;

// Window pixel of the lower-left corner of cell (x, y) at zoom 4 about the
// window centre, world centred.
int pixelAtZoomFour(int cell) {
    return 256 + 4 * (cell + 128 - 256);
}

TEST_F(ViewKeys, FSwitchesBetweenSquareAndBlobbyCells) {
    state.zoom = 4.0f;
    showCells(cellsFromText(256, 256, 100, 100, {"***", "***", "***"}));
    const Picture square = readPicture();
    const int x0 = pixelAtZoomFour(100);
    const int x1 = x0 + 11;  // the block is 12 pixels wide and high
    EXPECT_EQ(greenPixels(square).size(), 144u);
    EXPECT_TRUE(square.isGreen(x0, x0) && square.isGreen(x1, x1) && square.isGreen(x0, x1));

    pressKeys("f");
    const Picture blobby = frame();
    EXPECT_FALSE(samePicture(square, blobby));
    // Smoothed edges reach a little beyond the square's sides, but the
    // corners are rounded off.
    EXPECT_TRUE(blobby.isGreen(x0 - 1, (x0 + x1) / 2));
    EXPECT_TRUE(blobby.isGreen(x1 + 1, (x0 + x1) / 2));
    EXPECT_FALSE(blobby.isGreen(x0 - 1, x0 - 1));
    EXPECT_FALSE(blobby.isGreen(x1 + 1, x1 + 1));

    pressKeys("f");
    EXPECT_TRUE(samePicture(square, frame()));
}

// Columns with a grey pixel in the row of the picture with the fewest
// grey pixels, which no horizontal grid line crosses.
std::vector<int> greyColumnsBetweenRows(const Picture& picture, int y0, int y1) {
    std::vector<int> best;
    bool found = false;
    for (int y = y0; y <= y1; ++y) {
        std::vector<int> columns;
        for (int x = 0; x < picture.width; ++x)
            if (picture.isGrey(x, y))
                columns.push_back(x);
        if (!found || columns.size() < best.size())
            best = columns;
        found = true;
    }
    return best;
}

int greyCount(const Picture& picture) {
    int count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            count += picture.isGrey(x, y);
    return count;
}

TEST_F(ViewKeys, SixPlusesFromTheStartShowTheGrid) {
    pressKeys("+++++");
    // At zoom 7 the border lies outside the window and there is no grid.
    EXPECT_EQ(greyCount(frame()), 0);
    pressKeys("+");
    const Picture grid = frame();
    const std::vector<int> columns = greyColumnsBetweenRows(grid, 240, 260);
    ASSERT_GE(columns.size(), 63u);
    EXPECT_LE(columns.size(), 65u);
    for (size_t i = 1; i < columns.size(); ++i)
        EXPECT_EQ(columns[i] - columns[i - 1], 8) << "between columns " << columns[i - 1]
                                                  << " and " << columns[i];
    pressKeys("i");
    EXPECT_EQ(greyCount(frame()), 0);
}

// Paints the front buffer red, so that any drawing into it shows.
void paintFrontRed() {
    glDrawBuffer(GL_FRONT);
    glClearColor(1.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

// "x" draws the present view once before its reset; that drawing must go
// to the front buffer and leave the world in the back buffer alone.
void checkSwitchKeepsTheWorld(bool fromPerspective) {
    state.perspective = fromPerspective;
    state.zoom = 3.0f;
    state.rotation = 30.0f;
    const Cells world = randomCells(256, 256, 3, 11);
    showCells(world);
    const Picture before = readPicture();
    paintFrontRed();
    pressKeys("x");
    EXPECT_EQ(readWorld(), world);
    EXPECT_EQ(readSnapshot(), world);
    EXPECT_TRUE(samePicture(before, readPicture())) << "the view was not drawn once more";
    const Picture after = frame();
    EXPECT_EQ(state.perspective, !fromPerspective);
    EXPECT_FALSE(samePicture(before, after));
    EXPECT_EQ(readWorld(), world);
}

TEST_F(ViewKeys, XFromOrthographicKeepsTheWorld) {
    checkSwitchKeepsTheWorld(false);
}

TEST_F(ViewKeys, XFromPerspectiveKeepsTheWorld) {
    checkSwitchKeepsTheWorld(true);
}

TEST_F(ViewKeys, PanAndZoomKeysShowNothingInPerspective) {
    state.perspective = true;
    showCells(testCells());
    const Picture before = readPicture();
    pressKeys("442+=-");
    EXPECT_TRUE(samePicture(before, frame()));
    pressKeys("/");
    EXPECT_FALSE(samePicture(before, frame())) << "the rotation keys turn the plane";
    // Back in the orthographic view the pan and the zoom show.
    pressKeys("*p");
    const Picture orthographic = frame();
    state.offsetX = 128.0f;
    state.offsetY = 128.0f;
    state.zoom = 2.0f;
    EXPECT_FALSE(samePicture(orthographic, frame()));
}

TEST_F(ViewKeys, EightTurnsLookLikeNone) {
    showCells(testCells());
    const Picture before = readPicture();
    pressKeys("////////");
    EXPECT_EQ(mismatchesAfterShift(before, frame(), 0, 0), 0);
}

}  // namespace
