// The population of the generation on screen: the live cells of the
// snapshot as the view lays it over the world, one cell per world pixel.
#pragma once

#include <cstdint>

// How countLiveCells counts.
enum class CellCounter {
    occlusionQuery,  // GL 1.5 or GL_ARB_occlusion_query: one alpha-tested world quad, nothing read back
    readBack,        // neither is there: the snapshot is read back and counted on the CPU
};

// The counter this GL context offers; decided on the first call, which
// needs the window's context.
CellCounter cellCounter();

// The live cells of the snapshot, counted with cellCounter(). Costs one
// world-sized pass (or one read-back) and changes no pixel. Leaves the draw
// buffer front, the snapshot's filters at cellFilter, texturing and the
// alpha test off, and the modelview matrix as it was.
std::int64_t countLiveCells();

// The same count by reading the snapshot back, whatever the context offers.
std::int64_t countLiveCellsByReadBack();
