// How fast a running simulation goes: one ladder of speeds, from one
// generation a second to 64 generations per frame. The pacing that runs
// them is world/pacing.h. GL-free.
#pragma once

#include <cstddef>

// A speed counts generations per second of the clock, or per drawn frame.
enum class Pace {
    perSecond,  // paced by a timer; frames in between draw without stepping
    perFrame,   // paced by the idle callback: every frame steps `count` times
};

struct Speed {
    Pace pace;
    int count;  // generations per second or per frame, at least 1
};

// Slowest first. One generation per frame ("full", as fast as frames are
// drawn) is the start value.
constexpr Speed speedLadder[] = {
    {Pace::perSecond, 1},  {Pace::perSecond, 2},  {Pace::perSecond, 5},
    {Pace::perSecond, 10}, {Pace::perSecond, 20}, {Pace::perSecond, 30},
    {Pace::perSecond, 60}, {Pace::perFrame, 1},   {Pace::perFrame, 2},
    {Pace::perFrame, 4},   {Pace::perFrame, 8},   {Pace::perFrame, 16},
    {Pace::perFrame, 32},  {Pace::perFrame, 64},
};
constexpr int speedCount = int(sizeof speedLadder / sizeof speedLadder[0]);
constexpr int fullSpeed = 7;  // the rung of one generation per frame
static_assert(speedLadder[fullSpeed].pace == Pace::perFrame && speedLadder[fullSpeed].count == 1);

// The rung `rung` names, clamped onto the ladder.
int clampedRung(int rung);

// "10/s", "8 per frame" or "full" for one generation per frame.
void formatSpeed(const Speed& speed, char* text, std::size_t size);
