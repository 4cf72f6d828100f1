// The pacing of a running simulation at the speeds of ground/speeds.h:
// the idle callback for speeds per frame, a GLUT timer for speeds per
// second.
#pragma once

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
