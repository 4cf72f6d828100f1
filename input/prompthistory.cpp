/*
 * Keeps each prompt's entries in a text file, one entry a line with the oldest first. loadHistory
 * reads the file once and puts its entries before those of the running session; keepHistory writes
 * the whole list back through a temporary file. Both pass lines through keptLine, so that what is
 * written reads back the same. When a file can't be read or written, the list in memory goes on
 * working.
 */
#include "input/prompthistory.h"

#include "input/promptline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// Indexed by the value of PromptKind, so the order must follow that enum.
const char* const fileNames[promptKindCount] = {"open-history", "save-history",
                                                "generation-history", "rule-history"};

// Enough bytes for a full history of the longest lines.
constexpr std::size_t mostHistoryBytes = mostHistoryEntries * (longestPromptLine + 1);

// A newline inside an entry would come back as two entries. Bytes from 128 up pass, since UTF-8
// text needs them.
bool keptLine(const std::string& line) {
    if (line.empty() || line.size() > longestPromptLine)
        return false;
    for (const char c : line)
        if ((unsigned char)c < 32 || c == 127)
            return false;
    return true;
}

// Makes every missing folder of `path`, as mkdir -p does.
bool makeFolders(const std::string& path) {
    // Starting at 1 skips the root's slash. "/a/b" makes "/a" and then, with no slash left, the
    // whole path.
    for (std::size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // mkdir gives EEXIST for a plain file as well, so the result still has to prove a folder.
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// One write may take fewer bytes than offered, so the rest is offered again until none is left.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += std::size_t(written);
    }
    return true;
}

}  // namespace

std::string historyFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative path is passed over; it would make the folder depend on where the program was
    // started.
    if (state && state[0] == '/')
        return std::string(state) + "/tessel";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/state/tessel";
    return "";
}

std::string historyFile(PromptKind kind) {
    const std::string folder = historyFolder();
    return folder.empty() ? "" : folder + "/" + fileNames[int(kind)];
}

void loadHistory(PromptHistory& history, PromptKind kind) {
    if (history.loaded)
        return;
    // Set before the file is opened, so a failed read isn't tried again.
    history.loaded = true;
    const std::string path = historyFile(kind);
    // O_NONBLOCK: a FIFO put in the file's place never holds the prompt up.
    const int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status;
    std::string bytes;
    // Asks the open descriptor, not the path, so the file checked is the file read.
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        char buffer[1 << 14];
        while (bytes.size() < mostHistoryBytes) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            bytes.append(buffer, std::size_t(got));
        }
    }
    close(fd);
    std::vector<std::string> entries;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        // A last line without a newline still counts.
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        if (keptLine(line))
            entries.push_back(line);
        start = end + 1;
    }
    // The entries of this session so far stay the newest.
    const std::vector<std::string> given = history.entries;
    // Adding one by one drops repeats and surplus as for typed entries: a file of a, b and a
    // session of a give b, a.
    history.entries.clear();
    for (const std::string& entry : entries)
        addHistoryEntry(history, entry);
    for (const std::string& entry : given)
        addHistoryEntry(history, entry);
}

bool keepHistory(const PromptHistory& history, PromptKind kind) {
    const std::string folder = historyFolder();
    if (folder.empty() || !makeFolders(folder))
        return false;
    std::string text;
    for (const std::string& entry : history.entries)
        if (keptLine(entry))
            text += entry + "\n";
    const std::string path = historyFile(kind);
    // The process id keeps two running programs off the same temporary file. It lies in the same
    // folder, so rename can swap it in as one step.
    const std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, text);
    // close can report a late write error, so the rename depends on it too; it is called even
    // after a failed write, to release the descriptor.
    const bool closed = close(fd) == 0;
    if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}
