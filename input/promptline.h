// The prompt's line editing as in a shell: the cursor, Home and End,
// Backspace and Delete, Ctrl+U, Up and Down through the history, and Tab
// completion of paths. GL-free, so the plain tests run it without a window.
#pragma once

#include "ground/promptstate.h"

#include <cstddef>
#include <string>
#include <vector>

// The longest line the prompt takes, in bytes; typing past it adds nothing.
constexpr std::size_t longestPromptLine = 4096;

// Puts `text` (printable characters only: control characters are left out)
// in at the cursor and moves the cursor behind it, up to longestPromptLine.
void insertText(PromptLine& line, const std::string& text);

// Backspace: removes the character before the cursor (a whole UTF-8
// sequence); Delete: the one under it.
void deleteBefore(PromptLine& line);
void deleteAt(PromptLine& line);

// The cursor one character left or right, or to the start or the end.
void moveLeft(PromptLine& line);
void moveRight(PromptLine& line);
void moveHome(PromptLine& line);
void moveEnd(PromptLine& line);

// Ctrl+U: removes everything before the cursor, as a shell does.
void killBefore(PromptLine& line);

// The line replaced by `text`, the cursor at its end.
void setLine(PromptLine& line, const std::string& text);

// Up: the entry before the one shown (the line being written is kept as
// the draft); Down: the one after, and past the newest the draft again.
// At either end nothing changes.
void showOlderEntry(PromptHistory& history, PromptLine& line);
void showNewerEntry(PromptHistory& history, PromptLine& line);

// The most entries a history keeps; the oldest go first.
constexpr std::size_t mostHistoryEntries = 100;

// Adds an entry given at the prompt as the newest: an empty one or one the
// same as the newest adds nothing, an older copy of it moves up, and the
// history keeps mostHistoryEntries. Up and Down start again from the newest.
void addHistoryEntry(PromptHistory& history, const std::string& entry);

// What completing a path found.
struct PathCompletion {
    std::vector<std::string> choices;  // the names in its folder that begin with it, sorted;
                                       // a folder's name ends in '/'
    std::string completed;             // the path extended as far as every choice agrees
};

// The most names completion looks at in one folder, so that a huge folder
// costs bounded time and memory; choicesLeftOut counts the rest.
constexpr std::size_t mostCompletionNames = 4096;

// The names of `path`'s folder (the part up to its last '/', the current
// directory without one; a leading "~/" is the home folder) that begin
// with its last part; names starting with '.' only when that part does.
// One choice completes to it, a folder's with its '/'.
PathCompletion completePath(const std::string& path, std::size_t* choicesLeftOut = nullptr);

// Tab at the prompt: completes the path before the cursor. A Tab that
// completes nothing more, right after one that did the same, lists the
// choices in `choices` (`tabbed` carries that between the keys); any
// completion clears them.
void completeLine(PromptLine& line, std::vector<std::string>& choices, bool& tabbed);

// A leading "~" or "~/" made the home folder ($HOME), as a shell does.
std::string expandHome(const std::string& path);
