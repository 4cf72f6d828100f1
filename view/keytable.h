// The keys and mouse gestures as the user reads about them: one table that
// the help overlay (`h`) shows in the window and that README.md's key table
// is written from (the readme-keys build target), so the two agree.
// GL-free.
#pragma once

#include <string>
#include <vector>

// How the keys of one row share its text.
enum class KeyChoice {
    alternatives,  // any of the keys does the same ("+ or =")
    respectively,  // one command per key, in the order the text names them
};

// Where a row shows: the README's table lists every row that names keys;
// the help overlay, which must fit the default window, shows the editing
// keys as one summary line.
enum class KeyShown {
    everywhere,
    readmeOnly,
    helpOnly,  // a line of the help that names no key; the README says it in prose
};

struct KeyHelp {
    const char* keys;  // empty for a line without keys, else names separated by single spaces: a character, "Esc",
                       // "Space", "Tab", "Enter", "Del", "Backspace", an arrow
                       // key ("Left", "Right", "Down", "Up") or "Ctrl+" and a letter
    KeyChoice choice;
    const char* text;  // what the keys do; short enough for the help overlay
    KeyShown shown = KeyShown::everywhere;
};

struct GestureHelp {
    const char* gesture;  // buttons and modifiers, "Left drag"
    const char* text;
};

extern const std::vector<KeyHelp> keyTable;

// The longest help line, in characters: 54 characters of 9 pixels and the
// backing box's margins fit the default 512-pixel window.
constexpr int helpLineLength = 54;
extern const std::vector<GestureHelp> gestureTable;

// The help overlay's line for the rows it leaves to the README, the Edit
// menu and the main menu: the editing keys and the prompts' keys.
extern const char* const editingKeysHelp;

// The help overlay's lines, top to bottom: a title, one line per key row
// it shows (a row without keys as its text alone), the summary of the
// editing keys, then the mouse gestures.
std::vector<std::string> helpLines();

// The Markdown table of keyTable's rows that name keys for the README,
// header row included.
std::string readmeKeyTable();

// `readme` with the text between the key table's two marker lines
// replaced by readmeKeyTable(). False, with `readme` unchanged in *result,
// when the markers are missing.
bool withReadmeKeyTable(const std::string& readme, std::string* result);
