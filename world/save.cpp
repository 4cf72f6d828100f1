// Saving the picture's cells: read back once, written as RLE into a new
// file (multi-state RLE under a rule of more than two states), reported on
// the console.
#include "world/files.h"

#include "ground/state.h"
#include "ground/text.h"
#include "rules/rule.h"
#include "engine/world.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include <sys/stat.h>

namespace {

// "patterns/glider.rle" gives "glider"; a name without one, "tessel", as
// does a world that no longer holds the file's cells.
std::string patternStem() {
    if (state.patternCellsGone)
        return "tessel";
    const std::string& path = state.patternPath;
    std::string name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name.empty() ? "tessel" : name;
}

// The loaded file's own name, else its file name.
std::string patternName() {
    if (state.patternCellsGone)
        return "Tessel world";
    if (!state.patternName.empty())
        return state.patternName;
    return state.patternPath.empty() ? "Tessel world" : patternStem();
}

void report(const SavedWorld& saved) {
    if (saved.file.written) {
        tellLine(stdout, "Saved " + countOf(saved.cells, "cell", "cells") + " to " +
                             saved.file.path);
        if (!saved.file.problem.empty())
            tellLine(stderr, saved.file.problem);
    } else {
        tellLine(stderr, "Couldn't save pattern file '" + saved.file.path +
                             "': " + saved.file.problem);
    }
}

}  // namespace

namespace {

// Writes the RLE text of the picture's cells as `write` does, into the
// file `path` names when the world can't be read.
template <typename Write>
SavedWorld saveShownCells(const std::string& path, long long generation, Write write) {
    std::vector<unsigned char> cells = readShownCells();
    SavedWorld saved;
    if (cells.empty()) {
        saved.file.path = path;
        saved.file.problem = "the world is changing size; save again once the new size shows";
        return saved;
    }
    WorldRecord world;
    world.cells = cells.data();
    world.width = state.worldWidth;
    world.height = state.worldHeight;
    world.generation = generation;
    world.wrapEdges = state.wrapEdges;
    world.unbounded = state.unbounded;
    const PlaneOrigin origin = worldOrigin();
    world.originX = origin.x;
    world.originY = origin.y;
    world.name = patternName();
    world.rule = formatStateRule(state.rule);
    saved.cells = std::count_if(cells.begin(), cells.end(),
                                [](unsigned char cell) { return cell != 0; });
    if (state.rule.states <= 2) {
        saved.file = write(encodeRle(world));
        return saved;
    }
    turnAlphasIntoStates(cells);  // the states themselves, not their alpha bytes
    saved.file = write(encodeStateRle(world));
    return saved;
}

// The picture's cells through `write`, reported; the cells of the largest
// world and their text take some hundred MB.
template <typename Write>
SavedWorld saveAndReport(const std::string& path, Write write) {
    // The picture shows the generation before the counter, as the overlay says.
    const long long generation = (long long)state.generation - 1;
    SavedWorld saved;
    try {
        saved = saveShownCells(path, generation, write);
    } catch (const std::bad_alloc&) {
        saved = SavedWorld{};
        saved.file.path = path;
        saved.file.problem = "not enough memory is free for the world's text";
    }
    report(saved);
    return saved;
}

std::string saveStem() {
    return patternStem() + "-" + std::to_string((long long)state.generation - 1);
}

bool exists(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

}  // namespace

SavedWorld saveWorld(const std::string& folder) {
    const std::string stem = saveStem();
    return saveAndReport((folder.empty() ? "" : folder + "/") + stem + ".rle",
                         [&](const std::string& text) {
                             return writeNewFile(folder, stem, ".rle", text);
                         });
}

SavedWorld saveWorldAs(const std::string& path, Replacing replacing) {
    return saveAndReport(path, [&](const std::string& text) {
        return writeFileAt(path, text, replacing);
    });
}

std::string saveName() {
    const std::string stem = saveStem();
    std::string name = stem + ".rle";
    for (int copy = 2; copy <= 1000 && exists(name); ++copy)
        name = stem + "-" + std::to_string(copy) + ".rle";
    return name;
}
