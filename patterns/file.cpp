// Pattern files from the file system, and what the user is told about them.
#include "patterns/pattern.h"

#include "app/shell.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

enum class Opening { read, unreadable, notRegular };

// The whole file. O_NONBLOCK keeps open() from waiting for a FIFO's writer;
// fstat then refuses everything but regular files, so no device is read
// forever. A read that fails after some bytes keeps them and says why.
Opening readWholeFile(const char* path, std::string& bytes, std::string& failure) {
    const int file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return Opening::unreadable;
    struct stat status;
    Opening opening = Opening::read;
    if (fstat(file, &status) != 0 || S_ISDIR(status.st_mode))
        opening = Opening::unreadable;
    else if (!S_ISREG(status.st_mode))
        opening = Opening::notRegular;
    // Files under /proc report a size of 0 and still have content.
    if (opening == Opening::read && status.st_size > 0)
        bytes.reserve(std::size_t(status.st_size));
    char buffer[1 << 16];
    while (opening == Opening::read) {
        const ssize_t got = read(file, buffer, sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, std::size_t(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            if (bytes.empty())
                opening = Opening::unreadable;
            else
                failure = std::string("reading stopped: ") + std::strerror(errno);
            break;
        }
    }
    close(file);
    return opening;
}

// The world size Tessel would choose for the file by itself, as the
// -size that holds every cell.
std::string sizeHint(const PatternResult& result) {
    if (!result.box)
        return "no world size holds them all";
    const WorldSize size = worldSizeHolding(*result.box);
    if (size.width > largestWorldSide || size.height > largestWorldSide)
        return "they lie too far apart for any world size";
    return "-size " + std::to_string(size.width) + " " + std::to_string(size.height) +
           " would hold every cell";
}

void printResult(const std::string& file, const PatternResult& result) {
    for (const std::string& line : result.descriptions)
        std::fputs(harmlessText(line).c_str(), stdout);
    if (result.refused)
        tellLine(stdout, file + " is " + result.problem);
    else if (!result.problem.empty())
        tellLine(stdout, file + " is broken, " + result.problem);
    // Life 1.05 files keep the output they always had.
    if (result.cellsDropped > 0 && result.format != PatternFormat::life105) {
        const bool one = result.cellsDropped == 1;
        tellLine(stdout, file + ": " + countOf(result.cellsDropped, "cell", "cells") +
                             (one ? " lies" : " lie") + " outside the world and " +
                             (one ? "was" : "were") + " dropped; " + sizeHint(result));
    }
}

}  // namespace

PatternResult readPatternFile(const char* path, int ox, int oy, int width, int height,
                              CellSink sink, void* context) {
    std::string bytes, failure;
    const Opening opening = readWholeFile(path, bytes, failure);
    PatternResult result;
    const std::string file = "Pattern file '" + std::string(path) + "'";
    if (opening == Opening::unreadable)
        tellLine(stdout, "Couldn't open pattern file '" + std::string(path) + "'");
    else if (opening == Opening::notRegular)
        tellLine(stdout, file + " is not a regular file");
    if (opening == Opening::read) {
        result = readPatternBytes(bytes, ox, oy, width, height, sink, context);
        if (!failure.empty() && result.problem.empty())
            result.problem = failure;
        printResult(file, result);
    }
    // The descriptions show now, even when stdout is a pipe.
    std::fflush(stdout);
    return result;
}

std::optional<PatternBox> measurePatternFile(const char* path) {
    std::string bytes, failure;
    if (readWholeFile(path, bytes, failure) != Opening::read)
        return std::nullopt;
    return measurePatternBytes(bytes);
}
