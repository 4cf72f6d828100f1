// The lookup of the neighbourhood: the stencil's neighbourhoods replaced by
// what the rule makes of them, through the driver's stencil index map.
#pragma once

#include "engine/region.h"
#include "engine/stepplan.h"

// Replaces every stencil value h in `box` (world pixels) by plan.codes[h]:
// a read-back through GL_PIXEL_MAP_S_TO_S, the codes drawn back raw. Goes
// through client memory in bands of bounded size. Puts back the pixel map,
// the pixel transfer and store state and the raster position it found.
void lookUpNeighbourhoods(const StepPlan& plan, const CellBox& box);
