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
// world-sized pass (or one read-back) and changes no pixel. Puts back the
// draw buffer and the snapshot's filter it found, and leaves texturing and
// the alpha test off and the modelview matrix as it was.
std::int64_t countLiveCells();

// The same count by reading the snapshot back, whatever the context offers.
std::int64_t countLiveCellsByReadBack();

// The count that comes almost free: a step draws, among its counting
// quads, one whose fragments are exactly the live cells of the snapshot it
// takes, each once (step.cpp); an occlusion query around that quad counts
// them. The step brackets that quad with these two calls.
void beginStepCount();
void endStepCount();

// While set, steps count nothing, even while the overlay shows. A frame
// of several steps shows only the last one's count, and llvmpipe does work
// for a query on every tile of the window, however few cells a step
// covers: in a sparse world the queries of the steps before the last made
// the rate fall with the window's size.
void leaveStepsUncounted(bool uncounted);

// The snapshot was written other than by a step (a refresh, an undo): the
// step's count no longer holds for it.
void forgetStepCount();

// Whether the last step's count holds for the snapshot as it is now, at
// the world's present size.
bool stepCountHolds();

// The population of the picture: the last step's count while it holds,
// read when the overlay needs it; else countLiveCells(), as after an edit,
// a load or a world size.
std::int64_t shownPopulation();

// How shownPopulation counts; the benchmark compares them side by side.
enum class PopulationCounting {
    stepCounts,  // the step's count while it holds, the program's way
    ownPass,     // countLiveCells in every frame, as before the step counted
    none,        // no count at all (shown as 0): the overlay's text alone
};
void choosePopulationCounting(PopulationCounting counting);
