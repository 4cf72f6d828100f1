// Which plan steps the rule in force. Conway's and Life-like rules have one;
// a rule on whole neighbourhoods has two that give the same cells, its
// passes and the lookup, and which is faster depends on the driver: a
// read-back may cost a real graphics card more than the passes it saves,
// and a software rasteriser less. So the first steps under such a rule take
// turns and are timed, and the faster plan runs from then on, until the
// rule changes. GL-free: the step does the timing.
#pragma once

#include "rules/rule.h"
#include "engine/stepplan.h"

// How a rule on whole neighbourhoods is stepped.
enum class MethodPreference {
    fastest,  // the plan the timed steps found faster, the program's way
    passes,   // always the passes (StepMethod::neighbourhoods)
    lookup,   // always the lookup (StepMethod::lookup)
};

// Steps of each plan in the trial: the first of each is not timed, since
// the driver builds its code for each state combination on first use.
constexpr int trialStepsPerPlan = 4;

// Puts a preference in force from the next step on; the tests and the
// benchmark force each plan in turn. A timing already made is kept.
void preferStepMethod(MethodPreference preference);

// The plan the next step under `rule` runs, made when the rule is met
// (a new rule starts a new trial).
const StepPlan& planForStep(const Rule& rule);

// Whether the step about to run the plan planForStep gave is a timed trial.
bool stepIsTimed();

// Tells the trial how long that step took, from a drained pipeline to a
// drained pipeline.
void noteStepSeconds(double seconds);

// Whether the trial for the rule planned last is over and its choice made.
bool methodChosen();

// How many trials have ended in a choice since the program started: one
// per rule on whole neighbourhoods put in force, not one per frame.
int methodChoicesMade();

// The method the trial for the rule planned last chose;
// StepMethod::neighbourhoods until it has.
StepMethod chosenMethod();

// Seconds of the fastest timed step of each plan in the last trial.
struct TrialTimes {
    double passes;
    double lookup;
};
TrialTimes lastTrialTimes();
