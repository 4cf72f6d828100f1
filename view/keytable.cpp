/*
 * Turns fixed tables of keys and gestures into two texts: the plain lines of the help overlay and
 * the Markdown key table of the README. Both walk keyTable in its own order, pick rows by their
 * `shown` value and spell the keys through joinKeys, so an edited row changes both. The README
 * text is then spliced between two marker lines in a string the caller supplies; no file is read
 * or written here. The tables are filled during static initialisation, so another file's static
 * initialiser must not call these functions.
 */
#include "view/keytable.h"

#include <sstream>

// The order is the order of the README and the help overlay. Lines stay
// within helpLineLength; details go to the README's prose below its table.
const std::vector<KeyHelp> keyTable = {
    {"Esc", KeyChoice::alternatives, "Quit at once"},
    {"Space Tab", KeyChoice::alternatives, "Stop if running, then step one generation"},
    {"g Enter", KeyChoice::alternatives, "Run at the chosen speed, or stop"},
    {". >", KeyChoice::alternatives, "Faster: one rung up the speed ladder"},
    {", <", KeyChoice::alternatives, "Slower: one rung down the speed ladder"},
    {"c", KeyChoice::alternatives, "Clear the world"},
    {"z", KeyChoice::alternatives, "Add 10,000 random cells (the same every run)"},
    {"l", KeyChoice::alternatives, "Clear and load the pattern file again"},
    {"Ctrl+Z Ctrl+Y", KeyChoice::respectively, "Undo, redo; Ctrl+Shift+Z redoes too"},
    {"s", KeyChoice::alternatives, "Save the cells on screen as an RLE file"},
    {"m d e t b", KeyChoice::respectively, "Tool: Move, Draw, Erase, Toggle cell, Select"},
    {"k", KeyChoice::alternatives, "Next state to draw (rules of more than two states)",
     KeyShown::readmeOnly},
    {"+ =", KeyChoice::alternatives, "Zoom in by one pixel per cell"},
    {"-", KeyChoice::alternatives, "Zoom out by one pixel per cell, down to 1"},
    {"/ [", KeyChoice::alternatives, "Turn 45 degrees counter-clockwise"},
    {"* ]", KeyChoice::alternatives, "Turn 45 degrees clockwise"},
    {"4 6 2 8", KeyChoice::respectively, "Move the picture right, left, up, down"},
    {"Left Right Down Up", KeyChoice::respectively, "As 4, 6, 2, 8: move the picture"},
    // Rows shared so that the help still fits the default window.
    {"f i", KeyChoice::respectively, "Square or blobby cells; grid lines on or off"},
    {"n G", KeyChoice::respectively, "Overlay of figures; graph of the population"},
    // The help's title names h and ?: the help leaves their row to the README.
    {"h ?", KeyChoice::alternatives, "This help on or off", KeyShown::readmeOnly},
    {"p", KeyChoice::alternatives, "Flat or perspective view"},
    {"x", KeyChoice::alternatives, "Zoom 1 at the window's corner, switch view"},
    {"r F", KeyChoice::respectively, "Reset the view (zoom 1); fit the live cells"},
    {"u", KeyChoice::alternatives, "Print the view parameters on the console"},
    {"", KeyChoice::alternatives, "Colours: dying fades; head blue, tail red, wire yellow",
     KeyShown::helpOnly},
    {"Ctrl+A", KeyChoice::alternatives, "Select the box around every live cell",
     KeyShown::readmeOnly},
    {"Ctrl+C", KeyChoice::alternatives, "Copy the selection, onto the clipboard too",
     KeyShown::readmeOnly},
    {"Ctrl+X", KeyChoice::alternatives, "Cut: copy the selection, then clear it",
     KeyShown::readmeOnly},
    {"Ctrl+V", KeyChoice::alternatives, "Paste at the pointer; a left click lays it down",
     KeyShown::readmeOnly},
    {"Del Backspace", KeyChoice::alternatives, "Clear the selection, or drop the paste",
     KeyShown::readmeOnly},
    {"Ctrl+R", KeyChoice::alternatives, "Turn the selection or the paste clockwise",
     KeyShown::readmeOnly},
    {"Ctrl+L", KeyChoice::alternatives, "Turn the selection or the paste anticlockwise",
     KeyShown::readmeOnly},
    {"Ctrl+F", KeyChoice::alternatives, "Flip the selection or the paste left-right",
     KeyShown::readmeOnly},
    {"Ctrl+U", KeyChoice::alternatives, "Flip the selection or the paste top-bottom",
     KeyShown::readmeOnly},
    {"Ctrl+O", KeyChoice::alternatives, "Open: a pattern file, typed at the prompt",
     KeyShown::readmeOnly},
    {"Ctrl+S", KeyChoice::alternatives, "Save as: .rle saves the pattern, .png the picture",
     KeyShown::readmeOnly},
    {"Ctrl+G", KeyChoice::alternatives, "Go to generation: run there and stop",
     KeyShown::readmeOnly},
    {"Ctrl+K", KeyChoice::alternatives, "Rule: any rule Tessel runs, in any notation",
     KeyShown::readmeOnly},
};

// The prompts' keys share the line: the help fills the default window.
const char* const editingKeysHelp = "Edit: Ctrl+A C X V R L F U, Del; prompt: Ctrl+O S G K";

// helpLines puts the gesture in a column of 14 characters, which leaves 40 for the text within
// helpLineLength. The "Left drag" row uses all of them: 14 + 40 = 54.
const std::vector<GestureHelp> gestureTable = {
    {"Left drag", "Pan; paint (Draw, Erase); a box (Select)"},
    {"Middle drag", "Zoom (also Shift and left)"},
    {"Ctrl drag", "Turn (also left and middle)"},
    {"Left click", "Flip a cell in Toggle cell"},
    {"Wheel", "Zoom about the pointer"},
    {"Right button", "The menu"},
};

namespace {

// Searched for character by character, the final newline included: a change here without the same
// change in the README makes withReadmeKeyTable return false.
constexpr const char* readmeKeysBegin =
    "<!-- The key table is written from view/keytable.cpp: "
    "cmake --build build --target readme-keys -->\n";
constexpr const char* readmeKeysEnd = "<!-- End of the key table -->\n";

// Splits at white space, so a row with empty keys gives no names and joinKeys then returns an
// empty string.
std::vector<std::string> keyNames(const KeyHelp& row) {
    std::vector<std::string> names;
    std::istringstream words(row.keys);
    for (std::string name; words >> name;)
        names.push_back(name);
    return names;
}

// "+ or =" for alternatives, "m d e t" for keys taken one by one.
std::string joinKeys(const KeyHelp& row, bool markdown) {
    // Alternatives read " or " in both texts; only keys taken one by one differ, "f, i" in
    // Markdown and "f i" in the help.
    const char* separator = row.choice == KeyChoice::alternatives ? " or " : markdown ? ", " : " ";
    std::string joined;
    for (const std::string& name : keyNames(row)) {
        if (!joined.empty())
            joined += separator;
        // Characters and key chords are code; named keys are words.
        const bool code = name.size() == 1 || name.rfind("Ctrl+", 0) == 0;
        // The condition groups as (markdown && code): "Ctrl+Z" gets backticks in the README, "Esc"
        // stays a plain word there, and the help has no backticks at all.
        joined += markdown && code ? "`" + name + "`" : name;
    }
    return joined;
}

// Only lengthens: text already at or past the width comes back whole, so a long key list pushes
// its description to the right instead of losing characters.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width)
        text.resize(width, ' ');
    return text;
}

}  // namespace

std::vector<std::string> helpLines() {
    std::vector<std::string> lines = {"Keys (h or ? hides this help)"};
    for (const KeyHelp& row : keyTable) {
        if (row.shown == KeyShown::readmeOnly)
            continue;
        // Reads the first character, so keys may be empty but must not be null.
        const bool keyless = row.keys[0] == '\0';
        // The space added before padding keeps a gap when the keys overrun the 9 columns: "c"
        // fills up to 9, while "Space or Tab" takes 13 and its 41 characters of text end exactly
        // at 54. A keyless row starts at the left edge, as its text may need the full width.
        lines.push_back(keyless ? row.text : padded(joinKeys(row, false) + " ", 9) + row.text);
    }
    // A fixed string, not built from the skipped rows: a new readmeOnly row shows up in the help
    // only if this summary is edited too.
    lines.push_back(editingKeysHelp);
    lines.push_back("Mouse (tool keys m, d, e, t, b)");
    for (const GestureHelp& row : gestureTable)
        lines.push_back(padded(row.gesture, 14) + row.text);
    return lines;
}

std::string readmeKeyTable() {
    std::string table = "| Key | What it does |\n|---|---|\n";
    // The filter looks at `shown`, not at the keys, so a row without keys must be helpOnly or it
    // would appear with an empty first cell.
    for (const KeyHelp& row : keyTable)
        if (row.shown != KeyShown::helpOnly)
            table += "| " + joinKeys(row, true) + " | " + row.text + " |\n";
    return table;
}

// Copies first and edits the copy, so both early returns leave the caller with the whole text.
// `result` must not be null.
bool withReadmeKeyTable(const std::string& readme, std::string* result) {
    *result = readme;
    const std::size_t begin = readme.find(readmeKeysBegin);
    if (begin == std::string::npos)
        return false;
    // Skips the marker and its newline, so the replaced range starts at the beginning of the next
    // line.
    const std::size_t tableStart = begin + std::string(readmeKeysBegin).size();
    // Searching from tableStart ignores an end marker that stands before the begin marker, which
    // keeps the length end - tableStart from wrapping around.
    const std::size_t end = readme.find(readmeKeysEnd, tableStart);
    if (end == std::string::npos)
        return false;
    // Positions found in `readme` hold in *result because the two are still equal here. Both
    // markers survive and the table ends in a newline, so a second run finds them again and gives
    // the same text.
    result->replace(tableStart, end - tableStart, readmeKeyTable());
    return true;
}
