// The program's clock for rates.
#pragma once

#include <cstdint>

// Milliseconds since the first call, from a monotonic clock. 64 bits wide:
// unlike GLUT's elapsed time, an int that wraps after 24.8 days, it never
// wraps or runs backwards in a run.
std::int64_t elapsedMilliseconds();
