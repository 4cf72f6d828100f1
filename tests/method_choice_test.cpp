// The step's method chosen by timing, on the program's frames: made once
// for a rule and kept frame after frame.
#include "app/shell.h"
#include "engine/planchoice.h"
#include "engine/world.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"
#include "world/commands.h"

namespace {

using MethodChoice = GlTest;

// The first steps under a rule on whole neighbourhoods time both plans;
// the choice is made once and kept, frame after frame, until another
// such rule comes; a forced plan, and a rule with one plan, time nothing.
// The cells follow the rule throughout.
TEST_F(MethodChoice, MadeOnceByTimingAndKept) {
    constexpr int side = 128;
    resetProgram(side, side);
    preferStepMethod(MethodPreference::fastest);
    ASSERT_TRUE(chooseRule("B3/S2-i34q"));
    Cells expected = randomCells(side, side, 3, 12);
    writeWorld(expected);
    const int before = methodChoicesMade();
    state.running = true;
    StepMethod kept = StepMethod::conway;
    for (int frame = 1; frame <= 40; ++frame) {
        onDisplay();
        expected = stepRuleReference(expected, side, side, false, state.rule.rule);
        ASSERT_EQ(readWorld(), expected) << "frame " << frame;
        ASSERT_EQ(methodChosen(), frame >= 2 * trialStepsPerPlan) << "frame " << frame;
        ASSERT_EQ(methodChoicesMade(), before + (frame >= 2 * trialStepsPerPlan ? 1 : 0))
            << "frame " << frame;
        if (frame == 2 * trialStepsPerPlan)
            kept = chosenMethod();
        if (frame >= 2 * trialStepsPerPlan) {
            ASSERT_EQ(chosenMethod(), kept) << "frame " << frame;
        }
    }
    EXPECT_TRUE(kept == StepMethod::lookup || kept == StepMethod::neighbourhoods);
    const TrialTimes times = lastTrialTimes();
    EXPECT_GT(times.passes, 0.0);
    EXPECT_GT(times.lookup, 0.0);

    const struct {
        const char* rule;
        MethodPreference method;
        int choices;  // further choices after 20 frames under it
    } cases[] = {
        {"B2-a/S12", MethodPreference::fastest, 1},
        {"B36/S23", MethodPreference::fastest, 0},
        {"B2ci3ai4c8/S02ea3ekiqj4iz5ar6i7e", MethodPreference::passes, 0},
        {"B3/S2-i34q", MethodPreference::lookup, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        preferStepMethod(c.method);
        const int choices = methodChoicesMade();
        ASSERT_TRUE(chooseRule(c.rule));
        expected = readWorld();
        for (int frame = 1; frame <= 20; ++frame) {
            onDisplay();
            expected = stepRuleReference(expected, side, side, false, state.rule.rule);
            ASSERT_EQ(readWorld(), expected) << "frame " << frame;
        }
        EXPECT_EQ(methodChoicesMade(), choices + c.choices);
    }
    preferStepMethod(MethodPreference::fastest);
    state.running = false;
}

}  // namespace
