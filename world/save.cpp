// Saving the picture's cells: read back once, written as RLE into a new
// file, reported on the console.
#include "world/files.h"

#include "ground/state.h"
#include "ground/text.h"
#include "rules/rule.h"
#include "engine/world.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

// "patterns/glider.rle" gives "glider"; a name without one, "tessel".
std::string patternStem() {
    const std::string& path = state.patternPath;
    std::string name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name.empty() ? "tessel" : name;
}

// The loaded file's own name, else its file name.
std::string patternName() {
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

SavedWorld saveShownCells(const std::string& folder, const std::string& stem,
                          long long generation) {
    const std::vector<unsigned char> cells = readShownCells();
    SavedWorld saved;
    if (cells.empty()) {
        saved.file.path = (folder.empty() ? "" : folder + "/") + stem + ".rle";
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
    world.rule = formatRule(state.rule);
    saved.cells = std::count_if(cells.begin(), cells.end(),
                                [](unsigned char cell) { return cell != 0; });
    saved.file = writeNewFile(folder, stem, ".rle", encodeRle(world));
    return saved;
}

}  // namespace

SavedWorld saveWorld(const std::string& folder) {
    // The picture shows the generation before the counter, as the overlay says.
    const long long generation = (long long)state.generation - 1;
    const std::string stem = patternStem() + "-" + std::to_string(generation);
    SavedWorld saved;
    // The cells of the largest world and their text take some hundred MB.
    try {
        saved = saveShownCells(folder, stem, generation);
    } catch (const std::bad_alloc&) {
        saved = SavedWorld{};
        saved.file.path = (folder.empty() ? "" : folder + "/") + stem + ".rle";
        saved.file.problem = "not enough memory is free for the world's text";
    }
    report(saved);
    return saved;
}
