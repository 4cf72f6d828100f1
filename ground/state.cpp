/*
 * Holds the one shared program state and answers questions worked out from it on each call. Only
 * resetRate changes it, storing the generation and clock reading together as the rate's base.
 */
#include "ground/state.h"

#include "ground/clock.h"

ProgramState state;

const Speed& currentSpeed() {
    return speedLadder[clampedRung(state.speed)];
}

bool steppingEveryFrame() {
    return state.running && currentSpeed().pace == Pace::perFrame;
}

bool worldHeld() {
    return state.windowPhase == WindowPhase::held;
}

bool worldAwaitsRestore() {
    const WindowPhase phase = state.windowPhase;
    return phase == WindowPhase::restoreDue || phase == WindowPhase::awaitingSize ||
           phase == WindowPhase::held;
}

bool windowCoversWorld() {
    return state.windowWidth >= state.worldWidth && state.windowHeight >= state.worldHeight;
}

std::string heldWorldLine() {
    return "World held: enlarge the window to " + std::to_string(state.worldWidth) + " x " +
           std::to_string(state.worldHeight) + ", or choose a smaller world size";
}

void resetRate() {
    state.rateBaseGeneration = state.generation;
    state.rateBaseTime = elapsedMilliseconds();
}

PlaneOrigin worldOrigin() {
    if (state.unbounded)
        return {state.planeX, state.planeY};
    // A 256 x 256 world gives (-128, 127), so column 128 and row 127 lie on the plane's 0.
    return {-std::int64_t(state.worldWidth / 2), std::int64_t((state.worldHeight - 1) / 2)};
}

EdgeMode edgeMode() {
    // Tested first, so unbounded wins whatever wrapEdges holds.
    if (state.unbounded)
        return EdgeMode::unbounded;
    return state.wrapEdges ? EdgeMode::wrap : EdgeMode::die;
}
