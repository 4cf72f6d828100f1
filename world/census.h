// The population of each generation on screen, recorded for the graph
// (state.populations) from the counts the frames already have.
#pragma once

// Records the population of the generation the picture shows, where it is
// known without a count of its own: the step that made the snapshot
// counted it, or the overlay or the graph shows and counts it anyway.
// Once per frame, after the frame's steps.
void recordShownPopulation();

// A new start of the world (a load, a clear, a world size): the graph
// starts again from the next generation recorded.
void restartPopulations();
