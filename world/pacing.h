// The pacing of a running simulation at the speeds of ground/speeds.h:
// the idle callback for speeds per frame, a GLUT timer for speeds per
// second.
#pragma once

#include <cstdint>

// Sets `running` and starts the pacing of the current speed: the idle
// callback, or the step timer whose first step comes one interval later.
// A run is one step of the undo history, which its stop closes.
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

// GLUT timer callback of the speeds per second; `token` tells a timer of
// the current run from stale ones.
void onStepTimer(int token);

// GLUT idle callback of the speeds per frame: asks for the next frame.
void onIdle();

// Ctrl+G: a run from the generation on screen to exactly `generation`, as
// fast as the frames allow (as many steps a frame as keep a frame short),
// one step of the undo history as any run. A running simulation stops
// first, closing its own step. The run stops by itself at that generation
// with "Reached generation N" on stdout.
void startGoalRun(std::int64_t generation);

// Ends the run towards a generation early (any key): "Stopped at
// generation G on the way to N" on stdout.
void stopGoalRun();
