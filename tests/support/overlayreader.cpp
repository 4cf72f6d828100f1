#include "tests/support/overlayreader.h"

#include <GL/freeglut.h>

#include <array>
#include <chrono>
#include <map>

namespace {

constexpr int cellWidth = 9;     // every glyph's advance
constexpr int cellBelow = 3;     // rows of a cell below the baseline
constexpr int cellHeight = 15;
constexpr int origin = 5;        // where the glyphs are drawn in the glyph window
// One character per pixel of a cell, '#' for white, row by row from the bottom.
using Glyph = std::string;

// One glyph per printable character, as freeglut draws it.
std::map<Glyph, char> drawGlyphs() {
    static char name[] = "overlayreader";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(32, 32);
    // Away from tessel's window, whose picture is read from the screen.
    glutInitWindowPosition(glutGet(GLUT_SCREEN_WIDTH) - 40, glutGet(GLUT_SCREEN_HEIGHT) - 40);
    const int glyphWindow = glutCreateWindow("overlay glyphs");
    glutDisplayFunc([] {});
    for (int i = 0; i < 10; ++i)
        glutMainLoopEvent();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 32, 0, 32, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::map<Glyph, char> glyphs;
    // Blanks first: the space wins over any other glyph without pixels.
    for (int c = ' '; c < 127; ++c) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
        glRasterPos2i(origin, origin);
        glutBitmapCharacter(GLUT_BITMAP_9_BY_15, c);
        glFinish();
        std::array<unsigned char, cellWidth * cellHeight> red{};
        glReadPixels(origin, origin - cellBelow, cellWidth, cellHeight, GL_RED, GL_UNSIGNED_BYTE,
                     red.data());
        Glyph glyph(cellWidth * cellHeight, '.');
        for (int i = 0; i < cellWidth * cellHeight; ++i)
            if (red[i] == 255)
                glyph[i] = '#';
        glyphs.emplace(glyph, char(c));
    }
    glutDestroyWindow(glyphWindow);
    glutMainLoopEvent();
    return glyphs;
}

}  // namespace

std::string readOverlayText(const WindowPicture& picture, int x0, int baseline, int length) {
    static const std::map<Glyph, char> glyphs = drawGlyphs();
    std::string text;
    for (int n = 0; n < length; ++n) {
        Glyph cell(cellWidth * cellHeight, '.');
        for (int row = 0; row < cellHeight; ++row)
            for (int column = 0; column < cellWidth; ++column)
                if (pixelAt(picture, x0 + n * cellWidth + column, baseline - cellBelow + row) ==
                    0xFFFFFF)
                    cell[row * cellWidth + column] = '#';
        const auto found = glyphs.find(cell);
        text += found != glyphs.end() ? found->second : '\x7f';
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string waitForOverlayText(Display* display, Window window, int x0, int baseline, int length,
                               const std::string& expected, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string text;
    do {
        text = readOverlayText(capturePicture(display, window), x0, baseline, length);
        if (text == expected)
            break;
        sleepFor(20);
    } while (std::chrono::steady_clock::now() < deadline);
    return text;
}
