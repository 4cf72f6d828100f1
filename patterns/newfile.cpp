// Writing a new file the way careful tools do: into a temporary file in the
// target folder, flushed and closed with every error checked, then given
// its name with link(), which fails rather than replace an existing file.
#include "patterns/writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// How many names writeNewFile tries: stem, stem-2, ... stem-1000.
constexpr int mostCopies = 1000;

std::string inFolder(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

std::string copyName(const std::string& stem, int copy, const std::string& extension) {
    return copy == 1 ? stem + extension : stem + "-" + std::to_string(copy) + extension;
}

std::string reason() {
    return std::strerror(errno);
}

// A hidden name of our own beside the file; O_EXCL makes sure it is ours,
// and the mode lets the umask decide as for any file the user creates.
int createTemporary(const std::string& folder, const std::string& name, std::string& path) {
    for (int attempt = 0; attempt < mostCopies; ++attempt) {
        path = inFolder(folder, "." + name + "." + std::to_string(getpid()) + "-" +
                                    std::to_string(attempt) + ".tmp");
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;  // errno is still EEXIST
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;  // a regular file takes at least one byte or says why not
            return false;
        }
        text.remove_prefix(std::size_t(written));
    }
    return true;
}

// The text on the disk and the descriptor closed, or false with errno set.
// Disk full may show only in fsync or close, so both are checked.
bool fillTemporary(int fd, std::string_view text) {
    const bool filled = writeAll(fd, text) && fsync(fd) == 0;
    const int fillError = errno;
    const bool closed = close(fd) == 0;
    if (!filled)
        errno = fillError;
    return filled && closed;
}

// Links the complete temporary file to the first free name.
void nameFile(const std::string& temporary, const std::string& folder, const std::string& stem,
              const std::string& extension, NewFile& file) {
    for (int copy = 1; copy <= mostCopies; ++copy) {
        file.path = inFolder(folder, copyName(stem, copy, extension));
        if (link(temporary.c_str(), file.path.c_str()) == 0) {
            file.written = true;
            return;
        }
        if (errno != EEXIST) {
            file.problem = reason();
            return;
        }
    }
    file.path = inFolder(folder, copyName(stem, 1, extension));
    file.problem = "every name up to '" + copyName(stem, mostCopies, extension) + "' is taken";
}

}  // namespace

NewFile writeNewFile(const std::string& folder, const std::string& stem,
                     const std::string& extension, std::string_view text) {
    NewFile file;
    file.path = inFolder(folder, copyName(stem, 1, extension));
    std::string temporary;
    const int fd = createTemporary(folder, stem + extension, temporary);
    if (fd < 0) {
        file.problem = reason();
        return file;
    }
    if (fillTemporary(fd, text))
        nameFile(temporary, folder, stem, extension, file);
    else
        file.problem = reason();
    // Linked or not, the temporary name goes; a saved file keeps its own.
    if (unlink(temporary.c_str()) != 0 && file.written)
        file.problem = "Couldn't remove temporary file '" + temporary + "': " + reason();
    return file;
}
