#include "world/census.h"

#include "engine/population.h"
#include "ground/populations.h"
#include "ground/state.h"

void recordShownPopulation() {
    if (!stepCountHolds() && !state.showInfo && !state.showGraph)
        return;  // a count of its own would cost the frame a world-sized pass
    recordPopulation(state.populations, state.generation - 1, shownPopulation());
}

void restartPopulations() {
    forgetPopulations(state.populations);
}
