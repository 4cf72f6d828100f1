#include "engine/planchoice.h"

#include <limits>

namespace {

constexpr double untimed = std::numeric_limits<double>::infinity();

// The plans for the rule met last and how far its trial has come.
struct Choice {
    bool planned = false;
    Rule rule;
    StepPlan passes;         // planStep's plan
    StepPlan lookup;         // planLookup's, when the passes work on whole neighbourhoods
    bool twoPlans = false;   // the rule works on whole neighbourhoods
    int trialSteps = 0;      // steps of the trial handed out so far
    bool lookupNext = false; // the step about to run is the lookup's
    bool timedNext = false;  // the step about to run is timed
    TrialTimes fastest = {untimed, untimed};
    bool chosen = false;
    StepMethod method = StepMethod::neighbourhoods;
};

Choice choice;
MethodPreference preference = MethodPreference::fastest;
int choicesMade = 0;
TrialTimes lastTimes = {untimed, untimed};

void planRule(const Rule& rule) {
    choice.planned = true;
    choice.rule = rule;
    choice.passes = planStep(rule);
    choice.twoPlans = choice.passes.method == StepMethod::neighbourhoods;
    if (choice.twoPlans)
        choice.lookup = planLookup(rule);
    choice.trialSteps = 0;
    choice.fastest = {untimed, untimed};
    choice.chosen = false;
    choice.method = StepMethod::neighbourhoods;
}

const StepPlan& planOf(StepMethod method) {
    return method == StepMethod::lookup ? choice.lookup : choice.passes;
}

}  // namespace

void preferStepMethod(MethodPreference chosen) {
    preference = chosen;
}

const StepPlan& planForStep(const Rule& rule) {
    if (!choice.planned || rule != choice.rule)
        planRule(rule);
    choice.timedNext = false;
    if (!choice.twoPlans || preference == MethodPreference::passes)
        return choice.passes;
    if (preference == MethodPreference::lookup)
        return choice.lookup;
    if (choice.chosen)
        return planOf(choice.method);
    // The plans take turns; each one's first step only warms the driver up.
    choice.lookupNext = choice.trialSteps % 2 == 1;
    choice.timedNext = choice.trialSteps >= 2;
    choice.trialSteps += 1;
    return choice.lookupNext ? choice.lookup : choice.passes;
}

bool stepIsTimed() {
    return choice.timedNext;
}

void noteStepSeconds(double seconds) {
    if (!choice.timedNext)
        return;
    choice.timedNext = false;
    double& fastest = choice.lookupNext ? choice.fastest.lookup : choice.fastest.passes;
    if (seconds < fastest)
        fastest = seconds;
    if (choice.trialSteps < 2 * trialStepsPerPlan)
        return;
    choice.chosen = true;
    choice.method = choice.fastest.lookup < choice.fastest.passes ? StepMethod::lookup
                                                                  : StepMethod::neighbourhoods;
    lastTimes = choice.fastest;
    choicesMade += 1;
}

bool methodChosen() {
    return choice.chosen;
}

int methodChoicesMade() {
    return choicesMade;
}

StepMethod chosenMethod() {
    return choice.chosen ? choice.method : StepMethod::neighbourhoods;
}

TrialTimes lastTrialTimes() {
    return lastTimes;
}
