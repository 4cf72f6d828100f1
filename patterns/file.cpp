// Pattern files from the file system, and what the user is told about them.
#include "patterns/pattern.h"

#include "ground/limits.h"
#include "patterns/statepattern.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

enum class Opening { read, unreadable, notRegular, tooLarge, outOfMemory };

// Reads to the end of `file`, or past largestPatternFile for a file whose
// size said less (it grew, or is a /proc file).
void readBytes(int file, Opening& opening, std::string& bytes, std::string& failure) {
    char buffer[1 << 16];
    while (opening == Opening::read) {
        const ssize_t got = read(file, buffer, sizeof buffer);
        if (got > 0) {
            if ((long long)bytes.size() + got > largestPatternFile)
                opening = Opening::tooLarge;
            else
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
}

// The whole file. O_NONBLOCK keeps open() from waiting for a FIFO's writer;
// fstat then refuses everything but regular files, so no device is read
// forever, and files past largestPatternFile, which aren't read at all. A
// read that fails after some bytes keeps them and says why. Memory that
// can't be had for the bytes gives outOfMemory and no bytes.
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
    else if (status.st_size > largestPatternFile)
        opening = Opening::tooLarge;
    try {
        // Files under /proc report a size of 0 and still have content.
        if (opening == Opening::read && status.st_size > 0)
            bytes.reserve(std::size_t(status.st_size));
        readBytes(file, opening, bytes, failure);
        if (opening == Opening::tooLarge)
            std::string().swap(bytes);
    } catch (const std::bad_alloc&) {
        std::string().swap(bytes);
        opening = Opening::outOfMemory;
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
    // A Life 1.05 description may end without a line end; what is told
    // about the file starts a line of its own all the same.
    bool lineOpen = !result.descriptions.empty() && !result.descriptions.back().empty() &&
                    result.descriptions.back().back() != '\n';
    const auto tell = [&lineOpen](const std::string& line) {
        if (lineOpen)
            std::fputc('\n', stdout);
        lineOpen = false;
        tellLine(stdout, line);
    };
    if (result.descriptionsLeftOut > 0)
        tell(file + ": " +
             countOf(result.descriptionsLeftOut, "more description line", "more description lines") +
             " not shown");
    if (result.refused)
        tell(file + " is " + result.problem);
    else if (!result.problem.empty())
        tell(file + " is broken, " + result.problem);
    // Life 1.05 files keep the output they always had.
    if (result.cellsDropped > 0 && result.format != PatternFormat::life105) {
        const bool one = result.cellsDropped == 1;
        tell(file + ": " + countOf(result.cellsDropped, "cell", "cells") +
             (one ? " lies" : " lie") + " outside the world and " + (one ? "was" : "were") +
             " dropped; " + sizeHint(result));
    }
    // An empty world is no fault, but it shouldn't open without a word. A
    // broken file may hold cells past its fault, so it isn't told so.
    if (!result.refused && result.problem.empty() && result.cellsSet == 0 &&
        result.cellsDropped == 0)
        tell(file + " holds no live cell");
}

}  // namespace

namespace {

// Reads the file at `path` whole, has `read` turn its bytes into a result
// and prints what the user should see of it.
template <typename Read>
StatePatternResult readAndTell(const char* path, Read read) {
    std::string bytes, failure;
    Opening opening = readWholeFile(path, bytes, failure);
    StatePatternResult result;
    const std::string file = "Pattern file '" + std::string(path) + "'";
    if (opening == Opening::unreadable)
        tellLine(stdout, "Couldn't open pattern file '" + std::string(path) + "'");
    else if (opening == Opening::notRegular)
        tellLine(stdout, file + " is not a regular file");
    else if (opening == Opening::tooLarge)
        tellLine(stdout, file + " is larger than 4 GiB, the most Tessel reads");
    if (opening == Opening::read) {
        try {
            result = read(std::string_view(bytes));
        } catch (const std::bad_alloc&) {
            result = StatePatternResult{};
            opening = Opening::outOfMemory;
        }
    }
    if (opening == Opening::outOfMemory) {
        result.pattern.refused = true;
        tellLine(stdout, file + " needs more memory than is free to read it");
    } else if (opening == Opening::read) {
        if (!failure.empty() && result.pattern.problem.empty())
            result.pattern.problem = failure;
        printResult(file, result.pattern);
    }
    // The descriptions show now, even when stdout is a pipe.
    std::fflush(stdout);
    return result;
}

void ignoreStateCell(void*, int, int, int) {}

// What the reader of states makes of `bytes`, no cell placed.
StatePatternResult probeStates(std::string_view bytes) {
    return readStatePatternBytes(bytes, 0, 0, 0, 0, ignoreStateCell, nullptr);
}

}  // namespace

PatternResult readPatternFile(const char* path, int ox, int oy, int width, int height,
                              CellSink sink, void* context) {
    return readAndTell(path, [&](std::string_view bytes) {
               StatePatternResult result;
               result.pattern = readPatternBytes(bytes, ox, oy, width, height, sink, context);
               return result;
           })
        .pattern;
}

bool loadsStates(const StatePatternResult& read) {
    if (read.pattern.refused || !read.rule.accepted)
        return false;
    return read.pattern.format == PatternFormat::mcell ||
           read.rule.rule.kind != StateKind::twoStates;
}

// Files of live and dead cells as readPatternFile reads them, so that they
// load as they always did; only a file their readers refuse is read again
// for its states.
StatePatternResult readStatePatternFile(const char* path, int ox, int oy, int width, int height,
                                        CellSink liveSink, StateSink stateSink, void* context) {
    return readAndTell(path, [&](std::string_view bytes) {
        StatePatternResult result;
        result.pattern = readPatternBytes(bytes, ox, oy, width, height, liveSink, context);
        if (result.pattern.refused && loadsStates(probeStates(bytes)))
            return readStatePatternBytes(bytes, ox, oy, width, height, stateSink, context);
        readDeclaredStateRule(result.pattern.rule, result);
        return result;
    });
}

std::optional<PatternBox> measurePatternFile(const char* path) {
    std::string bytes, failure;
    if (readWholeFile(path, bytes, failure) != Opening::read)
        return std::nullopt;
    try {
        return measurePatternBytes(bytes);
    } catch (const std::bad_alloc&) {
        return std::nullopt;  // the loading that follows says so
    }
}

namespace {

void ignoreCell(void*, int, int) {}

// The line printResult gives a file of no live cells.
std::string refusalOf(const std::string& file, const PatternResult& result) {
    if (result.refused)
        return file + " is " + result.problem;
    if (!result.problem.empty())
        return file + " is broken, " + result.problem;
    return file + " holds no live cell";
}

// The grid an MCell board names, as a rule's suffix writes it.
std::string boardSuffix(const StatePatternResult& read) {
    if (read.pattern.format != PatternFormat::mcell || !read.grid)
        return "";
    return (read.grid->wraps ? ":T" : ":P") + std::to_string(read.grid->width) + "," +
           std::to_string(read.grid->height);
}

// A file whose cells load with their states: its box, rule and grid, or
// the line that says why it gives no cell. False for other files.
bool checkStates(const std::string& file, std::string_view bytes, PatternCheck& check) {
    const StatePatternResult read = probeStates(bytes);
    if (!loadsStates(read))
        return false;
    check.box = read.pattern.box;
    check.rule = read.pattern.rule;
    check.grid = boardSuffix(read);
    if (!check.box)
        check.refusal = refusalOf(file, read.pattern);
    return true;
}

}  // namespace

PatternCheck checkPatternFile(const char* path) {
    std::string bytes, failure;
    const Opening opening = readWholeFile(path, bytes, failure);
    const std::string file = "Pattern file '" + harmlessText(path) + "'";
    PatternCheck check;
    if (opening == Opening::unreadable)
        check.refusal = "Couldn't open pattern file '" + harmlessText(path) + "'";
    else if (opening == Opening::notRegular)
        check.refusal = file + " is not a regular file";
    else if (opening == Opening::tooLarge)
        check.refusal = file + " is larger than 4 GiB, the most Tessel reads";
    if (opening != Opening::read && opening != Opening::outOfMemory)
        return check;
    try {
        if (opening == Opening::read) {
            check.box = measurePatternBytes(bytes);
            if (check.box)
                check.rule = readPatternBytes(bytes, 0, 0, 1, 1, ignoreCell, nullptr).rule;
            else if (checkStates(file, bytes, check))
                return check;
        }
        if (opening == Opening::read && !check.box)
            check.refusal =
                refusalOf(file, readPatternBytes(bytes, 0, 0, 1, 1, ignoreCell, nullptr));
        else if (opening == Opening::outOfMemory)
            check.refusal = file + " needs more memory than is free to read it";
    } catch (const std::bad_alloc&) {
        check.box.reset();
        check.refusal = file + " needs more memory than is free to read it";
    }
    return check;
}
