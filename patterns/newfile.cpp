// Writing a new file the way careful tools do: into a temporary file in the
// target folder, flushed and closed with every error checked, then given
// its name with link(), which fails rather than replace an existing file.
// File systems without hard links (FAT, the usual USB stick) refuse link();
// there the name is given with renameat2's RENAME_NOREPLACE, which never
// replaces a file either, and where that is refused too the text is
// written under its name in place, created with O_EXCL and removed again
// on any error.
#include "patterns/writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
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

// ".NAME.PID-ATTEMPT.tmp", NAME cut (never inside a UTF-8 sequence) so
// that the whole stays within NAME_MAX: a name that fits has a temporary
// name that fits.
std::string temporaryName(const std::string& name, int attempt) {
    const std::string suffix = "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
    std::size_t length = std::min(name.size(), std::size_t(NAME_MAX) - 1 - suffix.size());
    while (length > 0 && length < name.size() && ((unsigned char)name[length] & 0xC0) == 0x80)
        --length;
    return "." + name.substr(0, length) + suffix;
}

// A hidden name of our own beside the file; O_EXCL makes sure it is ours,
// and the mode lets the umask decide as for any file the user creates.
int createTemporary(const std::string& folder, const std::string& name, std::string& path) {
    for (int attempt = 0; attempt < mostCopies; ++attempt) {
        path = inFolder(folder, temporaryName(name, attempt));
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

// How a complete temporary file gets its name: each way never replaces a
// file, and a file system that refuses one is asked for the next.
enum class Naming { link, rename, inPlace };

// Hard links refused by the file system, not by the name.
bool refusesLinks(int error) {
    return error == EPERM || error == ENOSYS || error == EOPNOTSUPP;
}

// RENAME_NOREPLACE unknown to the file system or the kernel.
bool refusesNoReplace(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// The text written under `path`, created new; the file is removed again
// when anything fails. False with errno set.
bool writeInPlace(const std::string& path, std::string_view text) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    if (fillTemporary(fd, text))
        return true;
    const int error = errno;
    unlink(path.c_str());
    errno = error;
    return false;
}

// One try at giving the file the name `path`: true when done, false with
// errno set (EEXIST: the name is taken; the way may move on to the next).
bool giveName(Naming& naming, const std::string& temporary, const std::string& path,
              std::string_view text) {
    if (naming == Naming::link) {
        if (link(temporary.c_str(), path.c_str()) == 0)
            return true;
        if (!refusesLinks(errno))
            return false;
        naming = Naming::rename;
    }
    if (naming == Naming::rename) {
        if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (!refusesNoReplace(errno))
            return false;
        naming = Naming::inPlace;
    }
    return writeInPlace(path, text);
}

// Names the complete temporary file with the first free name; `naming`
// says afterwards whether the temporary name is still there to remove.
void nameFile(const std::string& temporary, const std::string& folder, const std::string& stem,
              const std::string& extension, std::string_view text, Naming& naming,
              NewFile& file) {
    for (int copy = 1; copy <= mostCopies; ++copy) {
        file.path = inFolder(folder, copyName(stem, copy, extension));
        if (giveName(naming, temporary, file.path, text)) {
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
    Naming naming = Naming::link;
    if (fillTemporary(fd, text))
        nameFile(temporary, folder, stem, extension, text, naming, file);
    else
        file.problem = reason();
    // Named or not, the temporary name goes (a rename took it already); a
    // saved file keeps its own.
    const bool renamed = file.written && naming == Naming::rename;
    if (!renamed && unlink(temporary.c_str()) != 0 && file.written)
        file.problem = "Couldn't remove temporary file '" + temporary + "': " + reason();
    return file;
}

NewFile writeFileAt(const std::string& path, std::string_view text, Replacing replacing) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    NewFile file;
    file.path = path;
    std::string temporary;
    // A path ending in '/' names a folder, "/" included.
    const int fd = name.empty() ? -1 : createTemporary(slash == 0 ? "/" : folder, name, temporary);
    if (fd < 0) {
        file.problem = name.empty() ? std::strerror(EISDIR) : reason();
        return file;
    }
    Naming naming = Naming::link;
    if (!fillTemporary(fd, text))
        file.problem = reason();
    else if (replacing == Replacing::allowed && std::rename(temporary.c_str(), path.c_str()) == 0)
        naming = Naming::rename;
    else if (replacing == Replacing::allowed)
        file.problem = reason();
    else if (!giveName(naming, temporary, path, text))
        file.problem = reason();
    file.written = file.problem.empty();
    const bool renamed = file.written && naming == Naming::rename;
    if (!renamed && unlink(temporary.c_str()) != 0 && file.written)
        file.problem = "Couldn't remove temporary file '" + temporary + "': " + reason();
    return file;
}
