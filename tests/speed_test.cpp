// The speed ladder: its keys, generations per frame against the reference,
// and the timer that paces the speeds per second.
#include "ground/clock.h"
#include "app/shell.h"
#include "world/pacing.h"
#include "engine/world.h"
#include "input/keyboard.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"

#include <GL/glut.h>

#include <cstdlib>
#include <string>

namespace {

void pressKeys(const std::string& keys) {
    for (char key : keys)
        onKey(static_cast<unsigned char>(key), 0, 0);
}

std::string speedText(int rung) {
    char text[32];
    formatSpeed(speedLadder[rung], text, sizeof text);
    return text;
}

Cells stepTimes(Cells cells, int generations, int width, int height, bool wrap) {
    for (int i = 0; i < generations; ++i)
        cells = stepReference(cells, width, height, wrap);
    return cells;
}

class Speeds : public GlTest {
protected:
    void TearDown() override {
        stopRunning();
        GlTest::TearDown();
    }
};

TEST(SpeedLadder, ReadsAsTheOverlayWritesIt) {
    const char* texts[speedCount] = {"1/s",         "2/s",         "5/s",          "10/s",
                                     "20/s",        "30/s",        "60/s",         "full",
                                     "2 per frame", "4 per frame", "8 per frame",  "16 per frame",
                                     "32 per frame", "64 per frame"};
    for (int rung = 0; rung < speedCount; ++rung)
        EXPECT_EQ(speedText(rung), texts[rung]) << "rung " << rung;
}

TEST_F(Speeds, StartsAtOneGenerationPerFrame) {
    EXPECT_EQ(state.speed, fullSpeed);
    EXPECT_EQ(speedText(state.speed), "full");
}

TEST_F(Speeds, EachKeyMovesOneRungAndTheEndsStayPut) {
    struct Case {
        int from;
        const char* keys;
        int to;
    } cases[] = {
        {fullSpeed, ".", fullSpeed + 1},
        {fullSpeed, ">", fullSpeed + 1},
        {fullSpeed, ",", fullSpeed - 1},
        {fullSpeed, "<", fullSpeed - 1},
        {fullSpeed, ".,", fullSpeed},
        {fullSpeed, "......", speedCount - 1},
        {fullSpeed, ".......", speedCount - 1},  // 64 per frame is the top
        {speedCount - 1, ".>", speedCount - 1},
        {speedCount - 1, ",", speedCount - 2},
        {fullSpeed, ",,,,,,,", 0},  // 1/s is the bottom
        {0, ",<", 0},
        {0, ".", 1},
    };
    for (const Case& c : cases) {
        state.speed = c.from;
        pressKeys(c.keys);
        EXPECT_EQ(state.speed, c.to) << "from rung " << c.from << " with \"" << c.keys << "\"";
    }
}

// The rate measures the new speed, not the average with the old one.
TEST_F(Speeds, AChangeOfSpeedRestartsTheRate) {
    state.generation = 40;
    state.rateBaseGeneration = 3;
    state.rateBaseTime = elapsedMilliseconds() - 5000;
    pressKeys(",");
    EXPECT_EQ(state.rateBaseGeneration, 40);
    EXPECT_GE(state.rateBaseTime, elapsedMilliseconds() - 1000);
}

// Every frame at k per frame computes k generations and shows the one
// before the newest.
TEST_F(Speeds, KPerFrameStepsExactlyKAndMatchesTheReference) {
    struct Case {
        int rung;
        bool wrap;
    } cases[] = {
        {fullSpeed, false}, {fullSpeed + 1, true}, {fullSpeed + 3, false},
        {fullSpeed + 3, true}, {speedCount - 1, false}, {speedCount - 1, true},
    };
    for (const Case& c : cases) {
        const int k = speedLadder[c.rung].count;
        SCOPED_TRACE(std::to_string(k) + " per frame, wrap " + std::to_string(c.wrap));
        resetProgram(64, 48, 512, 512);
        state.wrapEdges = c.wrap;
        const Cells start = randomCells(64, 48, 3, unsigned(c.rung));
        writeWorld(start);
        state.speed = c.rung;
        state.running = true;
        onDisplay();
        EXPECT_EQ(state.generation, k);
        EXPECT_EQ(readWorld(), stepTimes(start, k, 64, 48, c.wrap));
        EXPECT_EQ(readSnapshot(), stepTimes(start, k - 1, 64, 48, c.wrap));
        onDisplay();
        EXPECT_EQ(state.generation, 2 * k);
        EXPECT_EQ(readWorld(), stepTimes(start, 2 * k, 64, 48, c.wrap));
    }
}

// The picture of a frame at 8 per frame is the one a single step from the
// seventh generation gives: the view is drawn from the last step's snapshot.
TEST_F(Speeds, KPerFrameDrawsTheGenerationBeforeTheNewest) {
    const Cells start = randomCells(256, 256, 4, 11);
    writeWorld(start);
    state.speed = fullSpeed + 3;
    state.running = true;
    onDisplay();
    const Picture fast = readPicture();
    writeWorld(stepTimes(start, 7, 256, 256, false));
    state.generation = 0;
    state.speed = fullSpeed;
    onDisplay();
    EXPECT_EQ(fast.rgba, readPicture().rgba);
}

// Between two ticks of a speed per second, frames (a key, a gesture, the
// window system) draw at once and step nothing.
TEST_F(Speeds, TimedSpeedStepsOnTheTimerAndNotInBetween) {
    const Cells start = cellsFromText(256, 256, 100, 100, {"***"});
    writeWorld(start);
    state.speed = 0;  // 1/s: the frames below have a second before the first tick
    startRunning();
    for (int i = 0; i < 5; ++i) {
        onDisplay();
        pressKeys("+");
        pumpEvents(10);
    }
    EXPECT_EQ(state.generation, 0) << "stepped before the first tick, a second after the start";
    EXPECT_EQ(readWorld(), start);
    // The ticks come on their own and step once each.
    const std::int64_t started = elapsedMilliseconds();
    while (state.generation < 2 && elapsedMilliseconds() - started < 5000)
        pumpEvents(5);
    EXPECT_EQ(state.generation, 2);
    EXPECT_GE(elapsedMilliseconds() - started, 1000) << "two ticks at 1/s take two seconds";
    EXPECT_EQ(readWorld(), start);  // a blinker after two generations
    stopRunning();
    const std::int64_t generation = state.generation;
    pumpEvents(1200);  // past the tick that was due next
    EXPECT_EQ(state.generation, generation) << "a stopped simulation stepped";
}

// Between the ticks of a speed per second an edit works as when stopped:
// it changes the picture by exactly the edit at once, the overlay keeps its
// number, and the next tick moves on from the edited picture.
TEST_F(Speeds, EditBetweenTicksChangesThePictureByTheEdit) {
    const Cells blinker = cellsFromText(256, 256, 100, 100, {"***"});
    writeWorld(blinker);
    stepGeneration();  // on screen: the blinker; in the world: its next phase
    state.speed = 0;   // 1/s
    startRunning();
    std::srand(1);
    pressKeys("z");
    onDisplay();
    const Cells edited = readSnapshot();
    EXPECT_EQ(state.generation, 1);
    EXPECT_EQ(readWorld(), edited);
    int changed = 0;
    for (size_t i = 0; i < edited.size(); ++i)
        changed += edited[i] != blinker[i];
    EXPECT_GT(changed, 5000);
    EXPECT_EQ(edited[size_t(100) * 256 + 100] | edited[size_t(100) * 256 + 102], 1)
        << "the blinker's ends are on screen until the next tick";
    state.stepDue = true;  // the tick
    onDisplay();
    EXPECT_EQ(state.generation, 2);
    EXPECT_EQ(readSnapshot(), stepTimes(edited, 1, 256, 256, false));
    EXPECT_EQ(readWorld(), stepTimes(edited, 2, 256, 256, false));
}

// A change of speed while running switches the pacing at once: from a
// timed speed to one per frame, the next frame steps.
TEST_F(Speeds, SpeedChangeWhileRunningTakesEffectAtOnce) {
    state.speed = fullSpeed - 1;  // 60/s
    startRunning();
    onDisplay();
    EXPECT_EQ(state.generation, 0);
    pressKeys(".");
    onDisplay();
    EXPECT_EQ(state.generation, 1);
    pressKeys(".");
    onDisplay();
    EXPECT_EQ(state.generation, 3);
}

// Space stops any speed and steps exactly one generation; g runs at the
// chosen speed and stops again.
TEST_F(Speeds, SpaceStepsOneAndGRunsAtTheChosenSpeed) {
    state.speed = speedCount - 1;
    pressKeys("g");
    EXPECT_TRUE(state.running);
    onDisplay();
    EXPECT_EQ(state.generation, 64);
    pressKeys(" ");
    EXPECT_FALSE(state.running);
    EXPECT_EQ(state.generation, 65);
    onDisplay();
    EXPECT_EQ(state.generation, 65);
    pressKeys("g");
    pressKeys("g");
    EXPECT_FALSE(state.running);
    onDisplay();
    EXPECT_EQ(state.generation, 65);
}

}  // namespace
