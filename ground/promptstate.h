// What the prompt at the bottom of the window keeps between keys: the line
// being edited, each prompt's history, and a run towards a generation that
// the prompt started. GL-free: the editing is in input/promptline.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The prompts, each with a history of its own.
enum class PromptKind {
    open,    // Ctrl+O "Open:"
    saveAs,  // Ctrl+S "Save as:"
    goTo,    // Ctrl+G "Go to generation:"
    rule,    // Ctrl+K "Rule:"
};
constexpr int promptKindCount = 4;

// One line of text and the cursor in it, a byte position.
struct PromptLine {
    std::string text;
    std::size_t cursor = 0;
};

// The entries given at one prompt, oldest first, and where Up and Down
// stand in them: `position` == entries.size() is the line being written,
// kept in `draft` while an older entry shows.
struct PromptHistory {
    std::vector<std::string> entries;
    std::size_t position = 0;
    std::string draft;
    bool loaded = false;  // read from the state folder once
};

// What Enter does next at the Save as prompt.
enum class PromptQuestion {
    none,     // Enter carries out the line
    replace,  // "replace? y/n" for a file that exists
};

struct PromptState {
    bool open = false;               // the prompt takes every key
    PromptKind kind = PromptKind::open;
    PromptLine line;
    PromptQuestion question = PromptQuestion::none;
    std::string message;             // why the last entry was refused, or the question
    std::vector<std::string> choices;  // what a second Tab found; shown above the line
    bool tabbed = false;             // the last key was a Tab that completed nothing more
    bool pictureDue = false;         // the next frame saves the window's picture to `picturePath`
    std::string picturePath;
    bool pictureReplaces = false;    // that save may replace an existing file
    PromptHistory histories[promptKindCount];
};

// A run towards a generation (Ctrl+G): it stops exactly there, or at the
// first key.
struct GoalRun {
    bool active = false;
    std::int64_t generation = 0;  // the generation to show, as the overlay numbers it
    std::int64_t start = 0;       // the generation on screen when it started
};
