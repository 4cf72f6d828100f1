#include "world/pacing.h"

#include "ground/clock.h"
#include "ground/state.h"
#include "world/change.h"

#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

// GLUT can't cancel a timer, so each one carries the token of the run that
// set it; starting, stopping and changing speed take a new token and leave
// older timers to fire once and do nothing.
static int stepTimerToken = 0;    // token of the live step timer
static double nextStepTime = 0;   // elapsedMilliseconds() when the next timed step is due

static double stepInterval() {
    return 1000.0 / currentSpeed().count;
}

static void setStepTimer(double now) {
    const double delay = std::ceil(nextStepTime - now);
    glutTimerFunc(delay > 0 ? unsigned(delay) : 0u, onStepTimer, stepTimerToken);
}

static void startPacing() {
    ++stepTimerToken;
    state.stepDue = false;
    if (state.goal.active || currentSpeed().pace == Pace::perFrame) {
        glutIdleFunc(onIdle);
        return;
    }
    glutIdleFunc(nullptr);
    const double now = double(elapsedMilliseconds());
    nextStepTime = now + stepInterval();
    setStepTimer(now);
}

// A run is one step of the undo history, from its start until it stops:
// the world is kept at both ends, never in between, so the run's steps
// read nothing back for it.
void startRunning() {
    if (!state.running)
        beginLongChange(LongChange::run);
    state.running = true;
    startPacing();
}

void stopRunning() {
    const bool wasRunning = state.running;
    state.running = false;
    state.goal.active = false;
    if (wasRunning)
        endLongChange(LongChange::run);
    state.stepDue = false;
    ++stepTimerToken;
    glutIdleFunc(nullptr);
}

void changeSpeed(int rungs) {
    const int rung = clampedRung(state.speed + rungs);
    if (rung == state.speed)
        return;
    state.speed = rung;
    resetRate();
    if (state.running)
        startPacing();
}

// A run towards a generation takes as many steps a frame as keep frames
// between these bounds, doubling or halving them from frame to frame.
constexpr std::int64_t shortFrame = 25;  // milliseconds
constexpr std::int64_t longFrame = 50;
constexpr int mostGoalSteps = 1 << 16;
static int goalSteps = 1;
static std::int64_t lastGoalFrame = 0;

static std::int64_t shownGeneration() {
    return state.generation - 1;
}

static void tell(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

static int takeGoalSteps() {
    const std::int64_t remaining = state.goal.generation - shownGeneration();
    if (remaining <= 0) {
        tell("Reached generation " + std::to_string(state.goal.generation));
        stopRunning();
        return 0;
    }
    const std::int64_t now = elapsedMilliseconds();
    if (now - lastGoalFrame < shortFrame)
        goalSteps = std::min(goalSteps * 2, mostGoalSteps);
    else if (now - lastGoalFrame > longFrame)
        goalSteps = std::max(goalSteps / 2, 1);
    lastGoalFrame = now;
    return int(std::min<std::int64_t>(goalSteps, remaining));
}

void startGoalRun(std::int64_t generation) {
    if (state.running)
        stopRunning();
    state.goal.active = true;
    state.goal.generation = generation;
    state.goal.start = shownGeneration();
    goalSteps = 1;
    lastGoalFrame = elapsedMilliseconds();
    startRunning();
    glutPostRedisplay();
}

void stopGoalRun() {
    if (!state.goal.active)
        return;
    tell("Stopped at generation " + std::to_string(shownGeneration()) + " on the way to " +
         std::to_string(state.goal.generation));
    stopRunning();
}

int takeFrameSteps() {
    if (!state.running)
        return 0;
    if (state.goal.active)
        return takeGoalSteps();
    const Speed& speed = currentSpeed();
    if (speed.pace == Pace::perFrame)
        return speed.count;
    const bool due = state.stepDue;
    state.stepDue = false;
    return due ? 1 : 0;
}

// One step per tick. A tick that comes late is not made up for: the next
// one is an interval from now, so a slow frame never brings a burst.
void onStepTimer(int token) {
    if (token != stepTimerToken || !state.running || currentSpeed().pace != Pace::perSecond)
        return;
    state.stepDue = true;
    glutPostRedisplay();
    const double now = double(elapsedMilliseconds());
    nextStepTime += stepInterval();
    if (nextStepTime < now)
        nextStepTime = now + stepInterval();
    setStepTimer(now);
}

void onIdle() {
    glutPostRedisplay();
}
