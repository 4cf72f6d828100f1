/*
 * Keeps a rung on the ladder and writes speeds as text; rung 20 becomes 13, the last, and -1
 * becomes 0.
 */
#include "ground/speeds.h"

#include <algorithm>
#include <cstdio>

int clampedRung(int rung) {
    return std::clamp(rung, 0, speedCount - 1);
}

void formatSpeed(const Speed& speed, char* text, std::size_t size) {
    if (speed.pace == Pace::perSecond)
        std::snprintf(text, size, "%d/s", speed.count);
    else if (speed.count == 1)
        std::snprintf(text, size, "full");
    else
        std::snprintf(text, size, "%d per frame", speed.count);
}
