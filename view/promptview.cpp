// The prompt's box at the bottom of the window, and the progress of a run
// towards a generation in its place.
#include "view/view.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

constexpr int promptLeft = 5;       // pixels from the left edge to the text
constexpr int promptBaseline = 5;   // pixels from the bottom to the prompt line's baseline
constexpr int promptPadding = 4;    // pixels the box reaches above the top line

const char* label(PromptKind kind) {
    switch (kind) {
    case PromptKind::open: return "Open: ";
    case PromptKind::saveAs: return "Save as: ";
    case PromptKind::goTo: return "Go to generation: ";
    case PromptKind::rule: return "Rule: ";
    }
    return "";
}

// Characters, not bytes: a UTF-8 sequence shows in one glyph cell.
std::size_t glyphsIn(const std::string& text, std::size_t end) {
    std::size_t glyphs = 0;
    for (std::size_t i = 0; i < end && i < text.size(); ++i)
        glyphs += ((unsigned char)text[i] & 0xC0) != 0x80;
    return glyphs;
}

// The byte where the glyph `glyph` of `text` starts.
std::size_t byteOfGlyph(const std::string& text, std::size_t glyph) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size(); ++i) {
        if (((unsigned char)text[i] & 0xC0) != 0x80) {
            if (seen == glyph)
                return i;
            ++seen;
        }
    }
    return i;
}

// The label and as much of the line as fits, the cursor always shown: a
// line too long for the window scrolls, "<" marking text cut off on the left.
std::string promptLine(std::size_t columns, int* cursorColumn) {
    const PromptState& prompt = state.prompt;
    const std::string head = label(prompt.kind);
    const std::string& text = prompt.line.text;
    const std::size_t room = columns > head.size() + 2 ? columns - head.size() - 1 : 1;
    const std::size_t cursor = glyphsIn(text, prompt.line.cursor);
    const std::size_t first = cursor >= room ? cursor - room + 1 : 0;
    std::string shown = text.substr(byteOfGlyph(text, first));
    shown = shown.substr(0, byteOfGlyph(shown, room));
    if (first > 0)
        shown = "<" + shown.substr(byteOfGlyph(shown, 1));
    *cursorColumn = int(head.size() + cursor - first);
    return head + shown;
}

void addChoiceLines(std::vector<std::string>& lines, std::size_t columns) {
    const std::vector<std::string>& choices = state.prompt.choices;
    std::string joined;
    for (const std::string& choice : choices)
        joined += (joined.empty() ? "" : "  ") + choice;
    std::vector<std::string> wrapped = wrapWords(joined, columns);
    if (wrapped.size() > std::size_t(mostChoiceLines)) {
        wrapped.resize(std::size_t(mostChoiceLines));
        wrapped.back() = "... (type more of the name and Tab again)";
    }
    lines.insert(lines.end(), wrapped.begin(), wrapped.end());
}

std::vector<std::string> shownLines(int* cursorColumn) {
    const int columns = std::max(1, (state.windowWidth - 2 * promptLeft) / glyphWidth);
    return promptLines(columns, cursorColumn);
}

}  // namespace

std::vector<std::string> promptLines(int columns, int* cursorColumn) {
    *cursorColumn = -1;
    std::vector<std::string> lines;
    const std::size_t width = std::size_t(std::max(columns, 1));
    if (state.goal.active) {
        lines.push_back("Going to generation " + std::to_string(state.goal.generation) + ": " +
                        std::to_string(state.generation - 1) + " (any key stops)");
        return lines;
    }
    // A picture saved from the prompt is the window without it.
    if (!state.prompt.open || state.prompt.pictureDue)
        return lines;
    addChoiceLines(lines, width);
    for (const std::string& line : wrapWords(state.prompt.message, width))
        lines.push_back(line);
    lines.push_back(promptLine(width, cursorColumn));
    return lines;
}

int promptBoxHeight() {
    int cursor = 0;
    const std::size_t count = shownLines(&cursor).size();
    if (count == 0)
        return 0;
    return promptBaseline + int(count - 1) * overlayLineHeight + glyphAscent + promptPadding;
}

// Into the buffer the view left selected, the front one, with the
// reshape's projection: window pixels from the lower-left corner.
void drawPrompt() {
    int cursor = -1;
    const std::vector<std::string> lines = shownLines(&cursor);
    if (lines.empty())
        return;
    const int height = promptBoxHeight();
    glColor3fv(textBoxColor);
    glRecti(0, 0, state.windowWidth, height);
    glColor3fv(textColor);
    int baseline = promptBaseline + int(lines.size() - 1) * overlayLineHeight;
    for (const std::string& line : lines) {
        drawText(promptLeft, baseline, line.c_str());
        baseline -= overlayLineHeight;
    }
    // The cursor: a bar under its glyph cell, in the descent below the text.
    if (cursor >= 0) {
        const int x = promptLeft + cursor * glyphWidth;
        glRecti(x, promptBaseline - glyphDescent, x + glyphWidth, promptBaseline - glyphDescent + 2);
    }
}
