// The help overlay: `h` and `?` show the key table over the picture on a
// dark box and hide it again; every other key goes on working.
#include "app/shell.h"
#include "engine/world.h"
#include "input/keyboard.h"
#include "view/keytable.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"
#include "view/view.h"

#include <GL/glut.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

void press(char key) {
    onKey(static_cast<unsigned char>(key), 0, 0);
}

Picture frame() {
    onDisplay();
    return readPicture();
}

// Where the box lies: 4 pixels from the top-left corner, 6 pixels of
// padding around lines of 9-pixel glyphs 15 pixels apart.
struct Box {
    int left, bottom, right, top;  // GL window pixels, right and top exclusive
};

Box helpBox() {
    size_t longest = 0;
    for (const std::string& line : helpLines())
        longest = std::max(longest, line.size());
    const int height = (int(helpLines().size()) - 1) * 15 + 14 + 12;
    return {4, state.windowHeight - 4 - height, 4 + int(longest) * 9 + 12, state.windowHeight - 4};
}

bool isBoxColour(const Picture& picture, int x, int y) {
    const unsigned char* p = picture.at(x, y);
    return p[0] == p[1] && p[1] == p[2] && p[0] >= 25 && p[0] <= 26;
}

bool isWhite(const Picture& picture, int x, int y) {
    const unsigned char* p = picture.at(x, y);
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

class Help : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // Live cells everywhere under the box: the help must cover them.
        writeWorld(randomCells(256, 256, 2, 4));
        stepGeneration();
    }
};

TEST_F(Help, HAndQuestionMarkShowAndHideIt) {
    for (char key : {'h', '?'}) {
        SCOPED_TRACE(std::string("key ") + key);
        const Picture plain = frame();
        press(key);
        EXPECT_TRUE(state.showHelp);
        const Picture shown = frame();
        EXPECT_NE(shown.rgba, plain.rgba);
        press(key);
        EXPECT_FALSE(state.showHelp);
        EXPECT_EQ(frame().rgba, plain.rgba);
    }
}

// Inside the box only the box's dark grey and the white text show; the
// cells under it don't. Outside it the picture is the plain one.
TEST_F(Help, DrawsWhiteTextOnADarkBoxOverAnyPicture) {
    const Picture plain = frame();
    press('h');
    const Picture shown = frame();
    const Box box = helpBox();
    ASSERT_GT(box.bottom, 0) << "the help must fit the default window";
    int white = 0, dark = 0, other = 0, changedOutside = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const bool inside = x >= box.left && x < box.right && y >= box.bottom && y < box.top;
            if (!inside) {
                changedOutside += std::memcmp(shown.at(x, y), plain.at(x, y), 4) != 0;
                continue;
            }
            if (isWhite(shown, x, y))
                ++white;
            else if (isBoxColour(shown, x, y))
                ++dark;
            else
                ++other;
        }
    EXPECT_EQ(other, 0);
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(white, 2000);  // about 30 lines of text
    EXPECT_GT(dark, white);
    // The box's corners are box, the padding keeps text off its edges.
    EXPECT_TRUE(isBoxColour(shown, box.left, box.bottom));
    EXPECT_TRUE(isBoxColour(shown, box.right - 1, box.top - 1));
}

// The help shows in the overlay's font: its first line is the title drawn
// with drawText at the box's padding.
TEST_F(Help, FirstLineIsTheTitleInTheOverlaysFont) {
    press('h');
    const Picture shown = frame();
    const Box box = helpBox();
    const int baseline = box.top - 6 - 11;
    state.showHelp = false;
    onDisplay();
    glColor3f(0.1f, 0.1f, 0.1f);
    glRecti(box.left, box.bottom, box.right, box.top);
    glColor3f(1.0f, 1.0f, 1.0f);
    drawText(box.left + 6, baseline, helpLines()[0].c_str());
    const Picture title = readPicture();
    for (int y = baseline - 3; y < baseline + 12; ++y)
        for (int x = box.left; x < box.right; ++x)
            ASSERT_EQ(isWhite(shown, x, y), isWhite(title, x, y)) << "pixel " << x << ", " << y;
}

TEST_F(Help, OtherKeysKeepWorkingWhileItShows) {
    press('h');
    press('+');
    EXPECT_FLOAT_EQ(state.zoom, 3.0f);
    press('g');
    EXPECT_TRUE(state.running);
    const std::int64_t generation = state.generation;
    onDisplay();
    EXPECT_EQ(state.generation, generation + 1);
    press(' ');
    EXPECT_FALSE(state.running);
    press('n');
    EXPECT_TRUE(state.showInfo);
    EXPECT_TRUE(state.showHelp);
    frame();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// drawHelp draws in window pixels with its own projection and leaves both
// matrices as they were.
TEST_F(Help, LeavesTheMatricesAsTheyWere) {
    GLdouble projection[16], modelview[16], after[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    drawHelp();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    EXPECT_TRUE(std::equal(projection, projection + 16, after));
    glGetDoublev(GL_MODELVIEW_MATRIX, after);
    EXPECT_TRUE(std::equal(modelview, modelview + 16, after));
}

}  // namespace
