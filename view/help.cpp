// The help overlay: the key table and the mouse gestures over the picture.
#include "view/keytable.h"
#include "view/view.h"

#include <GL/glut.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

constexpr int helpMargin = 4;     // pixels from the window's top-left corner to the box
constexpr int helpPadding = 6;    // pixels between the box's edge and the text

}  // namespace

// Lines of text on an opaque box whose top-left corner is helpMargin from
// the window's, in window pixels with its own projection, into the buffer
// the view left selected, the front one. The box makes the text read the
// same over any picture; a window too small for it cuts its lower lines.
static void drawBoxedLines(const std::vector<std::string>& lines) {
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

void drawHelp() {
    static const std::vector<std::string> lines = helpLines();
    drawBoxedLines(lines);
}

std::vector<std::string> wrapWords(const std::string& text, std::size_t columns) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > columns) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// A window too narrow for the line (as a held world's often is) gets it
// in as many lines as it needs.
void drawHeldNotice(const char* line) {
    const int columns = (state.windowWidth - 2 * (helpMargin + helpPadding)) / glyphWidth;
    drawBoxedLines(wrapWords(line, std::size_t(columns > 1 ? columns : 1)));
}
