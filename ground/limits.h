// The sizes Tessel accepts before the GL limits are known. GL-free.
#pragma once

// Smallest and largest world side the command line accepts; the window is
// created at the world size.
constexpr int smallestWorldSide = 1;
constexpr int largestWorldSide = 16384;
