/*
 * Measures time on a steady clock from a start that the first call fixes.
 */
#include "ground/clock.h"

#include <chrono>

std::int64_t elapsedMilliseconds() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}
