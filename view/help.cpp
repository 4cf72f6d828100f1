// The help overlay: the key table and the mouse gestures over the picture.
#include "input/keytable.h"
#include "view/view.h"

#include <GL/glut.h>

#include <cstddef>

namespace {

constexpr int helpMargin = 4;     // pixels from the window's top-left corner to the box
constexpr int helpPadding = 6;    // pixels between the box's edge and the text

}  // namespace

// Drawn in window pixels with its own projection, into the buffer the view
// left selected, the front one. The box is opaque, so the text reads the
// same over any picture; a window too small for it cuts its lower lines.
void drawHelp() {
    static const std::vector<std::string> lines = helpLines();
    std::size_t longest = 0;
    for (const std::string& line : lines)
        longest = line.size() > longest ? line.size() : longest;
    const int top = state.windowHeight - helpMargin;
    const int left = helpMargin;
    const int width = int(longest) * glyphWidth + 2 * helpPadding;
    const int height = (int(lines.size()) - 1) * overlayLineHeight + glyphAscent +
                       glyphDescent + 2 * helpPadding;

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
        glLoadIdentity();
        glOrtho(0.0, state.windowWidth > 0 ? state.windowWidth : 1, 0.0,
                state.windowHeight > 0 ? state.windowHeight : 1, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
            glLoadIdentity();
            glColor3fv(textBoxColor);
            glRecti(left, top - height, left + width, top);
            glColor3fv(textColor);
            int baseline = top - helpPadding - glyphAscent;
            for (const std::string& line : lines) {
                drawText(left + helpPadding, baseline, line.c_str());
                baseline -= overlayLineHeight;
            }
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
