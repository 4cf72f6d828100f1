/*
 * Edits the prompt's line, walks its history and completes paths, without drawing anything. The
 * cursor is a byte offset into UTF-8 text, and moves and deletions go through characterBefore and
 * characterAfter to step over whole characters. showOlderEntry, showNewerEntry and addHistoryEntry
 * share the history's position and draft; a position equal to the number of entries stands for the
 * line being typed. completeLine puts to use what completePath finds by reading the folder.
 */
#include "input/promptline.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Continuation bytes have the form 10xxxxxx: in é (C3 A9), A9 & C0 is 80, while C3 & C0 is C0.
bool continuesCharacter(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The start of the character before `position`, and the end of the one at it.
std::size_t characterBefore(const std::string& text, std::size_t position) {
    if (position == 0)
        return 0;
    // In "aé" (61 C3 A9), position 3 steps to 2, a continuation byte, and then to 1, where é
    // starts.
    --position;
    while (position > 0 && continuesCharacter((unsigned char)text[position]))
        --position;
    return position;
}

std::size_t characterAfter(const std::string& text, std::size_t position) {
    if (position >= text.size())
        return text.size();
    ++position;
    while (position < text.size() && continuesCharacter((unsigned char)text[position]))
        ++position;
    return position;
}

bool printable(unsigned char byte) {
    return byte >= 32 && byte != 127;
}

}  // namespace

void insertText(PromptLine& line, const std::string& text) {
    std::string kept;
    for (const char c : text)
        if (printable((unsigned char)c))
            kept += c;
    // The min keeps this unsigned subtraction from wrapping when the line is already over the
    // limit.
    const std::size_t room = longestPromptLine - std::min(longestPromptLine, line.text.size());
    if (kept.size() > room) {
        // Cut on a character's start, so that no half sequence goes in.
        std::size_t end = room;
        // kept[end] is the first byte left out; if it continues a character, that character began
        // before the cut and must go whole. With room for 1 byte, é moves end from 1 to 0 and
        // nothing is inserted.
        while (end > 0 && continuesCharacter((unsigned char)kept[end]))
            --end;
        kept.erase(end);
    }
    line.text.insert(line.cursor, kept);
    line.cursor += kept.size();
}

void deleteBefore(PromptLine& line) {
    const std::size_t start = characterBefore(line.text, line.cursor);
    line.text.erase(start, line.cursor - start);
    line.cursor = start;
}

// The cursor stays, as the following text moves up to it; at the end of the line nothing is
// erased.
void deleteAt(PromptLine& line) {
    line.text.erase(line.cursor, characterAfter(line.text, line.cursor) - line.cursor);
}

void moveLeft(PromptLine& line) {
    line.cursor = characterBefore(line.text, line.cursor);
}

void moveRight(PromptLine& line) {
    line.cursor = characterAfter(line.text, line.cursor);
}

void moveHome(PromptLine& line) {
    line.cursor = 0;
}

void moveEnd(PromptLine& line) {
    line.cursor = line.text.size();
}

void killBefore(PromptLine& line) {
    line.text.erase(0, line.cursor);
    line.cursor = 0;
}

void setLine(PromptLine& line, const std::string& text) {
    line.text = text.substr(0, longestPromptLine);
    line.cursor = line.text.size();
}

void showOlderEntry(PromptHistory& history, PromptLine& line) {
    history.position = std::min(history.position, history.entries.size());
    if (history.position == 0)
        return;
    // The walk is leaving the typed line, so it is put aside for showNewerEntry to bring back.
    // Changes made to an older entry while walking aren't kept.
    if (history.position == history.entries.size())
        history.draft = line.text;
    --history.position;
    setLine(line, history.entries[history.position]);
}

void showNewerEntry(PromptHistory& history, PromptLine& line) {
    if (history.position >= history.entries.size())
        return;
    ++history.position;
    // With two entries, positions 0 and 1 show them and 2 brings the draft back.
    setLine(line, history.position == history.entries.size() ? history.draft
                                                             : history.entries[history.position]);
}

void addHistoryEntry(PromptHistory& history, const std::string& entry) {
    if (!entry.empty()) {
        auto& entries = history.entries;
        // An entry given again moves to the newest place instead of standing twice. The argument
        // must not be an element of this list, because remove shifts the elements while it
        // compares.
        entries.erase(std::remove(entries.begin(), entries.end(), entry), entries.end());
        entries.push_back(entry.substr(0, longestPromptLine));
        if (entries.size() > mostHistoryEntries)
            entries.erase(entries.begin(), entries.end() - std::ptrdiff_t(mostHistoryEntries));
    }
    // Done for an empty entry too: openPrompt passes one just to restart the walk at the newest
    // end.
    history.position = history.entries.size();
    history.draft.clear();
}

// With HOME at /h, "~/a.rle" becomes "/h/a.rle"; "~name/a.rle" stays as typed.
std::string expandHome(const std::string& path) {
    if (path != "~" && path.rfind("~/", 0) != 0)
        return path;
    const char* home = std::getenv("HOME");
    return (home ? std::string(home) : std::string()) + path.substr(1);
}

namespace {

// stat follows links, so a link to a folder counts as one.
bool isFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The names in `folder` that begin with `prefix`, a folder's with '/'.
std::vector<std::string> namesBeginning(const std::string& folder, const std::string& prefix,
                                        std::size_t* leftOut) {
    std::vector<std::string> names;
    DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
    if (!directory)
        return names;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // Hidden names are offered only once the typed prefix itself starts with a dot.
        if (name[0] == '.' && (prefix.empty() || prefix[0] != '.'))
            continue;
        // Past the limit, names are only counted, for the "more" note in completeLine.
        if (names.size() == mostCompletionNames) {
            if (leftOut)
                ++*leftOut;
            continue;
        }
        names.push_back(isFolder((folder.empty() ? "." : folder) + "/" + name) ? name + "/" : name);
    }
    closedir(directory);
    // readdir returns names in no set order.
    std::sort(names.begin(), names.end());
    return names;
}

// Needs at least one name, which completePath checks. "glider.rle" and "glob/" shrink to "gl".
std::string commonStart(const std::vector<std::string>& names) {
    std::string common = names.front();
    for (const std::string& name : names) {
        std::size_t length = 0;
        while (length < common.size() && length < name.size() && common[length] == name[length])
            ++length;
        common.erase(length);
    }
    // A name cut inside a UTF-8 sequence would show as a broken character.
    std::size_t end = common.size();
    // é (C3 A9) and è (C3 A8) share their first byte; the byte after the common part continues a
    // character, so the cut moves back before C3.
    while (end > 0 && end < names.front().size() &&
           continuesCharacter((unsigned char)names.front()[end]))
        --end;
    return common.substr(0, end);
}

}  // namespace

PathCompletion completePath(const std::string& path, std::size_t* choicesLeftOut) {
    if (choicesLeftOut)
        *choicesLeftOut = 0;
    const std::size_t slash = path.find_last_of('/');
    // "~/pat/gl" splits into "~/pat/" and "gl". Only the folder to read is expanded, so the
    // completed path keeps the "~" as typed.
    const std::string written = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string prefix = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string folder = expandHome(written);
    // The size test keeps "/" itself, which would otherwise become empty and be read as the
    // current folder.
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    PathCompletion completion;
    completion.choices = namesBeginning(folder, prefix, choicesLeftOut);
    completion.completed =
        completion.choices.empty() ? path : written + commonStart(completion.choices);
    return completion;
}

// Works on the text before the cursor; what follows stays behind the completion. A Tab that adds
// nothing sets tabbed, and the next one lists the names.
void completeLine(PromptLine& line, std::vector<std::string>& choices, bool& tabbed) {
    const std::string before = line.text.substr(0, line.cursor);
    std::size_t leftOut = 0;
    const PathCompletion completion = completePath(before, &leftOut);
    if (completion.completed.size() > before.size()) {
        line.text.replace(0, line.cursor, completion.completed);
        line.cursor = completion.completed.size();
        // The completion may push the line over its limit; the tail is cut, and the cursor must
        // not be left beyond it.
        if (line.text.size() > longestPromptLine) {
            line.text.erase(longestPromptLine);
            line.cursor = std::min(line.cursor, line.text.size());
        }
        choices.clear();
        tabbed = false;
        return;
    }
    // A single match has nothing to choose from, so it is never listed.
    if (tabbed && completion.choices.size() > 1) {
        choices = completion.choices;
        if (leftOut > 0)
            choices.push_back("(" + std::to_string(leftOut) + " more)");
    }
    tabbed = true;
}
