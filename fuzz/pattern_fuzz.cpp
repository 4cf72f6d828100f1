// Drives the pattern parser on arbitrary bytes: every cell it hands on must
// lie inside the world, whatever the origin.
#include "patterns/pattern.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int worldWidth = 64;
constexpr int worldHeight = 48;

void checkCell(void*, int x, int y) {
    if (x < 0 || x >= worldWidth || y < 0 || y >= worldHeight) {
        std::fprintf(stderr, "cell (%d, %d) outside the world\n", x, y);
        std::abort();
    }
}

// The world centre as the program uses it, and origins at the int limits,
// where narrow sums would wrap around into the world.
constexpr int origins[][2] = {
    {worldWidth / 2, worldHeight / 2},
    {INT_MAX, INT_MAX},
    {INT_MIN, INT_MIN},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto& origin : origins)
        readPatternBytes(bytes, origin[0], origin[1], worldWidth, worldHeight, checkCell, nullptr);
    return 0;
}
