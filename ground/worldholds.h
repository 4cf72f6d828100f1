// How the world in the back buffer stands to the generation counter, and
// what lies beyond its edges. GL-free.
#pragma once

// Which generation the world in the back buffer holds, counted against
// `generation` and the snapshot on screen.
enum class WorldHolds {
    counted,          // generation `generation`, as the snapshot shows it once
                      // refreshed: cells just put in by "l" or a world size
    nextGeneration,   // generation `generation`, one step after the snapshot on
                      // screen: what every step leaves
    shownGeneration,  // generation `generation` - 1, the one on screen: brought
                      // back for an edit made while stopped, or emptied by "c";
                      // the next step computes one generation more to catch up
};

// What lies beyond the world's edges, as the Edge mode menu names it.
enum class EdgeMode {
    die,        // dead cells
    wrap,       // the opposite edge: a torus
    unbounded,  // the plane: the world follows the live cells (world/plane.h)
};
