// Each prompt's history kept across sessions, one file a prompt in the
// user's state folder. GL-free. A folder that is missing and can't be
// made, or can't be written, costs only the history: nothing is said.
#pragma once

#include "ground/promptstate.h"

#include <string>

// $XDG_STATE_HOME/tessel when XDG_STATE_HOME is an absolute path, else
// ~/.local/state/tessel; empty when neither can be told.
std::string historyFolder();

// The file of `kind`'s history in historyFolder(): "open-history",
// "save-history", "generation-history" or "rule-history".
std::string historyFile(PromptKind kind);

// Reads the history of `kind` once (history.loaded): its newest
// mostHistoryEntries lines, each up to longestPromptLine bytes; a line
// with a control character, or one longer, is left out, and a file larger
// than those lines can fill is read only as far as they fill.
void loadHistory(PromptHistory& history, PromptKind kind);

// Writes the history of `kind` anew, making the folder when it is missing;
// a new file takes its name only when complete. False when it couldn't.
bool keepHistory(const PromptHistory& history, PromptKind kind);
