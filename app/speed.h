// How fast a running simulation goes: one ladder of speeds, from one
// generation a second to 64 generations per frame, and the pacing that
// runs it (the idle callback for speeds per frame, a GLUT timer for speeds
// per second).
#pragma once

#include <cstddef>

// A speed counts generations per second of the clock, or per drawn frame.
enum class Pace {
    perSecond,  // paced by glutTimerFunc; frames in between draw without stepping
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

// The rung state.speed names, clamped onto the ladder.
const Speed& currentSpeed();

// Sets `running` and starts the pacing of the current speed: the idle
// callback, or the step timer whose first step comes one interval later.
// A run opens a step of the undo history (engine/undo.h) that its stop
// closes.
void startRunning();

// Clears `running`, removes the idle callback and makes every pending step
// timer a no-op: a stopped simulation schedules nothing at all.
void stopRunning();

// Moves `rungs` rungs up the ladder (down when negative); the ends stay
// put. A running simulation goes on at the new speed at once, and the rate
// counts from now.
void changeSpeed(int rungs);

// The number of generations the frame being drawn computes: 0 when
// stopped, `count` per frame, and at a speed per second 1 when the step
// timer has fired since the last such frame (which takes the step), else 0.
int takeFrameSteps();

// The overlay's rate counts from now and from the current generation.
void resetRate();

// Running at a speed per frame: every frame steps.
bool steppingEveryFrame();

// GLUT timer callback of the speeds per second; `token` tells a timer of
// the current run from stale ones.
void onStepTimer(int token);

// "10/s", "8 per frame" or "full" for one generation per frame.
void formatSpeed(const Speed& speed, char* text, std::size_t size);
