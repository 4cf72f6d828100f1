// The keyboard commands against the program state they must leave, and the
// new frame every key but Esc asks for.
#include "ground/clock.h"
#include "engine/world.h"
#include "input/keyboard.h"
#include "tests/fixtures/patternfiles.h"
#include "tests/support/glfixture.h"

#include <GL/glut.h>

#include <filesystem>
#include <string>

namespace {

// Sends the characters one by one straight to the key handler, with the mouse at 0, 0. No event
// loop runs in between, so a redisplay that a key asks for stays queued and the state checked
// afterwards is the work of the handler alone.
void pressKeys(const std::string& keys) {
    for (char key : keys)
        onKey(static_cast<unsigned char>(key), 0, 0);
}

// One row of the table. A row names only what the keys change: the expected state starts as a copy
// of the state after setUp, so a field that expect doesn't mention must come through the keys
// unaltered.
struct KeyCase {
    const char* name;
    void (*setUp)(ProgramState& s);   // applied to the state before the keys
    const char* keys;
    void (*expect)(ProgramState& s);  // turns the state before into the one expected
    // Such a time can't be written into the table, so the test checks it against a range of clock
    // readings instead of an exact value.
    bool resetsRateTime = false;      // rateBaseTime becomes the present
};

// Without this GoogleTest would print a failing case as raw bytes, because it knows no other way
// to show the struct.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

// As setUp it keeps the fixture's fresh state; as expect it says that the keys must leave the
// compared state as it was, for example after a toggle pressed twice.
void nothing(ProgramState&) {}

// 256 x 256 world centred in the 512 x 512 window at zoom 2: offsets 128.
const KeyCase keyCases[] = {
    {"PlusZoomsIn", nothing, "+", [](ProgramState& s) { s.zoom = 3.0f; }},
    {"EqualsZoomsIn", nothing, "=", [](ProgramState& s) { s.zoom = 3.0f; }},
    {"SixPlusesReachEight", nothing, "++++++", [](ProgramState& s) { s.zoom = 8.0f; }},
    {"PlusHasNoUpperLimit", [](ProgramState& s) { s.zoom = 100.0f; }, "+",
     [](ProgramState& s) { s.zoom = 101.0f; }},
    {"MinusZoomsOut", [](ProgramState& s) { s.zoom = 5.0f; }, "-",
     [](ProgramState& s) { s.zoom = 4.0f; }},
    {"MinusAtOneAndAHalfGivesAHalf", [](ProgramState& s) { s.zoom = 1.5f; }, "-",
     [](ProgramState& s) { s.zoom = 0.5f; }},
    {"MinusAtAHalfGivesOne", [](ProgramState& s) { s.zoom = 1.5f; }, "--",
     [](ProgramState& s) { s.zoom = 1.0f; }},
    {"MinusAtOneStaysAtOne", [](ProgramState& s) { s.zoom = 1.0f; }, "-",
     [](ProgramState& s) { s.zoom = 1.0f; }},
    {"MinusBelowOneGivesOne", [](ProgramState& s) { s.zoom = 0.25f; }, "-",
     [](ProgramState& s) { s.zoom = 1.0f; }},
    {"SlashTurnsLeft", nothing, "/", [](ProgramState& s) { s.rotation = 45.0f; }},
    {"OpenBracketTurnsLeft", nothing, "[", [](ProgramState& s) { s.rotation = 45.0f; }},
    {"StarTurnsRight", nothing, "*", [](ProgramState& s) { s.rotation = -45.0f; }},
    {"CloseBracketTurnsRight", nothing, "]", [](ProgramState& s) { s.rotation = -45.0f; }},
    {"EightSlashesMakeAFullTurn", nothing, "////////",
     [](ProgramState& s) { s.rotation = 360.0f; }},
    {"FourPansRight", nothing, "4", [](ProgramState& s) { s.offsetX = 129.0f; }},
    {"SixPansLeft", nothing, "6", [](ProgramState& s) { s.offsetX = 127.0f; }},
    {"TwoPansUp", nothing, "2", [](ProgramState& s) { s.offsetY = 129.0f; }},
    {"EightPansDown", nothing, "8", [](ProgramState& s) { s.offsetY = 127.0f; }},
    {"PanStepsAreCellsAtAnyZoom", [](ProgramState& s) { s.zoom = 5.0f; }, "44",
     [](ProgramState& s) { s.offsetX = 130.0f; }},
    // Turned a quarter left, the world's own axes point up and left on screen.
    {"FourTurnedAQuarter", [](ProgramState& s) { s.rotation = 90.0f; }, "4",
     [](ProgramState& s) { s.offsetY = 127.0f; }},
    {"TwoTurnedAQuarter", [](ProgramState& s) { s.rotation = 90.0f; }, "2",
     [](ProgramState& s) { s.offsetX = 129.0f; }},
    {"MChoosesMove", [](ProgramState& s) { s.toolMode = ToolMode::toggle; }, "m",
     [](ProgramState& s) { s.toolMode = ToolMode::move; }},
    {"DChoosesDraw", nothing, "d", [](ProgramState& s) { s.toolMode = ToolMode::draw; }},
    {"EChoosesErase", nothing, "e", [](ProgramState& s) { s.toolMode = ToolMode::erase; }},
    {"TChoosesToggle", nothing, "t", [](ProgramState& s) { s.toolMode = ToolMode::toggle; }},
    {"BChoosesSelect", nothing, "b", [](ProgramState& s) { s.toolMode = ToolMode::select; }},
    {"FMakesBlobbyCells", nothing, "f", [](ProgramState& s) { s.cellFilter = GL_LINEAR; }},
    {"FTwiceMakesSquareCells", nothing, "ff", nothing},
    {"IHidesTheGrid", nothing, "i", [](ProgramState& s) { s.showGrid = false; }},
    {"ITwiceShowsTheGrid", nothing, "ii", nothing},
    {"NShowsTheOverlayFromNow",
     [](ProgramState& s) {
         // The generation and the rate base differ on purpose: with equal numbers the move of the
         // base from 3 to 7 could not be seen.
         s.generation = 7;
         s.rateBaseGeneration = 3;
     },
     "n",
     [](ProgramState& s) {
         s.showInfo = true;
         s.rateBaseGeneration = 7;
     },
     true},
    {"NHidesTheOverlayAndKeepsTheRateBase",
     [](ProgramState& s) {
         // Hiding must not restart the rate measurement, so the base generation 3 and the base
         // time 40 are set to values that a restart would replace.
         s.showInfo = true;
         s.generation = 7;
         s.rateBaseGeneration = 3;
         s.rateBaseTime = 40;
     },
     "n", [](ProgramState& s) { s.showInfo = false; }},
    {"PSwitchesToPerspective", nothing, "p", [](ProgramState& s) { s.perspective = true; }},
    {"PSwitchesBack", [](ProgramState& s) { s.perspective = true; }, "p",
     [](ProgramState& s) { s.perspective = false; }},
    {"XResetsZoomAndOffsetAndSwitchesMode",
     [](ProgramState& s) {
         // Rotation, cameraZ and tilt also get unusual values here but are missing from the
         // expectation below: x must keep them while it resets the zoom and the offsets.
         s.zoom = 3.0f;
         s.rotation = 45.0f;
         s.offsetX = 10.0f;
         s.offsetY = 20.0f;
         s.cameraZ = -300.0f;
         s.tilt = -30.0f;
     },
     "x",
     [](ProgramState& s) {
         s.zoom = 1.0f;
         s.offsetX = 0.0f;
         s.offsetY = 0.0f;
         s.perspective = true;
     }},
    {"XSwitchesBackFromPerspective",
     [](ProgramState& s) {
         s.perspective = true;
         s.zoom = 4.0f;
     },
     "x",
     [](ProgramState& s) {
         // The offsets become 0 and not the centred 128 that r gives, so x and r leave different
         // views.
         s.zoom = 1.0f;
         s.offsetX = 0.0f;
         s.offsetY = 0.0f;
         s.perspective = false;
     }},
    {"RResetsTheView",
     [](ProgramState& s) {
         // Every field r resets starts away from its reset value. Perspective and the cell filter
         // are changed too, but the expectation doesn't mention them, so r has to leave both
         // alone.
         s.zoom = 6.0f;
         s.rotation = 135.0f;
         s.offsetX = -40.0f;
         s.offsetY = 77.5f;
         s.cameraX = 12.0f;
         s.cameraY = -8.0f;
         s.cameraZ = -350.0f;
         s.tilt = -10.0f;
         s.perspective = true;
         s.cellFilter = GL_LINEAR;
     },
     "r",
     [](ProgramState& s) {
         s.zoom = 1.0f;
         s.rotation = 0.0f;
         // Half the window less half the world: 512 / 2 - 256 / 2 = 128 on both axes.
         s.offsetX = 128.0f;
         s.offsetY = 128.0f;
         s.cameraX = 0.0f;
         s.cameraY = 0.0f;
         s.cameraZ = -200.0f;
         s.tilt = -60.0f;
     }},
    {"SpaceStepsOnce", nothing, " ", [](ProgramState& s) { s.generation = 1; }},
    {"SpaceStopsAndSteps",
     [](ProgramState& s) {
         // Starts from a running world to show that the key does both things: it stops the run and
         // still advances one generation, from 4 to 5.
         s.running = true;
         s.generation = 4;
     },
     " ",
     [](ProgramState& s) {
         s.running = false;
         s.generation = 5;
     }},
    {"GStartsRunning", nothing, "g", [](ProgramState& s) { s.running = true; }},
    {"GTwiceStops", nothing, "gg", nothing},
    {"EnterStartsRunning", nothing, "\r", [](ProgramState& s) { s.running = true; }},
    {"EnterTwiceStops", nothing, "\r\r", nothing},
    {"TabStepsOnce", nothing, "\t", [](ProgramState& s) { s.generation = 1; }},
    {"TabStopsAndSteps",
     [](ProgramState& s) {
         s.running = true;
         s.generation = 4;
     },
     "\t",
     [](ProgramState& s) {
         s.running = false;
         s.generation = 5;
     }},
    {"UpperCaseGShowsTheGraph", nothing, "G", [](ProgramState& s) { s.showGraph = true; }},
    {"UpperCaseGTwiceHidesIt", nothing, "GG", nothing},
    {"CClearsToGenerationOne",
     [](ProgramState& s) {
         s.generation = 9;
         s.rateBaseGeneration = 4;
     },
     "c",
     [](ProgramState& s) {
         // Clearing sets the generation to 1 but the rate base to 0, so the two differ by one
         // right after the key. The base time restarts as well, which the true at the end of this
         // case asks for.
         s.generation = 1;
         s.rateBaseGeneration = 0;
         s.snapshotStale = true;
     },
     true},
    {"ZMarksTheSnapshotStale", nothing, "z", [](ProgramState& s) { s.snapshotStale = true; }},
    {"LWithoutPatternFileChangesNothing", [](ProgramState& s) { s.generation = 3; }, "l", nothing},
    // F fits the view to the live cells: with none, as r.
    {"UpperCaseFOnAnEmptyWorldResetsTheView",
     [](ProgramState& s) {
         // Perspective is switched on here and not named in the expectation, so fitting an empty
         // world must keep the projection, just as r does.
         s.zoom = 6.0f;
         s.rotation = 135.0f;
         s.offsetX = -40.0f;
         s.cameraZ = -350.0f;
         s.perspective = true;
     },
     "F",
     [](ProgramState& s) {
         s.zoom = 1.0f;
         s.rotation = 0.0f;
         s.offsetX = 128.0f;
         s.offsetY = 128.0f;
         s.cameraZ = -200.0f;
     }},
    {"OtherUpperCaseLettersDoNothing", nothing, "ZCLMDETINPXRU", nothing},
    {"UnknownKeysDoNothing", nothing, "qaA013579;'\\`~!@#$%^&()_{}|:\"", nothing},
    {"DeleteAndBackspaceWithoutSelectionChangeNothing", nothing, "\x7f\b", nothing},
};

// Both macros need variables called want and got where they are used. The field's name is added to
// the message, so that a failure tells which of the many comparisons it was.
#define EXPECT_FIELD(field) EXPECT_EQ(want.field, got.field) << #field
// The tolerance absorbs float rounding: a pan in a view turned by 90 degrees may go through a sine
// and cosine that aren't exactly 1 and 0.
#define EXPECT_FLOAT_FIELD(field) EXPECT_NEAR(want.field, got.field, 1e-4) << #field

// Every variable a key may touch; the pivot belongs to the frame.
void expectState(const ProgramState& want, const ProgramState& got) {
    // The base time of the rate is not compared here, since it may come from the clock; the
    // callers that care about it check it themselves.
    EXPECT_FLOAT_FIELD(zoom);
    EXPECT_FLOAT_FIELD(rotation);
    EXPECT_FLOAT_FIELD(offsetX);
    EXPECT_FLOAT_FIELD(offsetY);
    EXPECT_FIELD(perspective);
    EXPECT_FLOAT_FIELD(cameraX);
    EXPECT_FLOAT_FIELD(cameraY);
    EXPECT_FLOAT_FIELD(cameraZ);
    EXPECT_FLOAT_FIELD(tilt);
    EXPECT_FIELD(cellFilter);
    EXPECT_FIELD(showGrid);
    EXPECT_FIELD(showInfo);
    EXPECT_FIELD(showGraph);
    EXPECT_FIELD(running);
    EXPECT_FIELD(wrapEdges);
    EXPECT_FIELD(generation);
    EXPECT_FIELD(rateBaseGeneration);
    EXPECT_FIELD(snapshotStale);
    EXPECT_FIELD(windowPhase);
    EXPECT_FIELD(toolMode);
    EXPECT_FIELD(dragButtons);
    EXPECT_FIELD(worldWidth);
    EXPECT_FIELD(worldHeight);
    EXPECT_FIELD(windowWidth);
    EXPECT_FIELD(windowHeight);
    EXPECT_FIELD(patternPath);
    EXPECT_FIELD(patternNamed);
}

// Runs each row as a test of its own on a fresh fixture, so no case sees what another case's keys
// left behind.
class KeyEffect : public GlTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyEffect, LeavesTheExpectedState) {
    const KeyCase& c = GetParam();
    c.setUp(state);
    // The copy has to be taken after setUp and before the keys. Earlier it would lack the case's
    // starting values, later it would hold the very changes under test.
    ProgramState want = state;
    c.expect(want);
    // The clock is read on both sides of the keys, so a base time set by a key must lie between
    // the two readings, ends included, however slowly the test runs.
    const std::int64_t before = elapsedMilliseconds();
    pressKeys(c.keys);
    const std::int64_t after = elapsedMilliseconds();
    expectState(want, state);
    if (c.resetsRateTime) {
        EXPECT_GE(state.rateBaseTime, before);
        EXPECT_LE(state.rateBaseTime, after);
    } else {
        // Here want still holds the time from before the keys, such as the 40 of the case that
        // hides the overlay, so a restart that nobody asked for fails.
        EXPECT_EQ(state.rateBaseTime, want.rateBaseTime);
    }
}

// GoogleTest uses this as the last part of the test's name, so the names in the table must be
// unique and made of letters and digits only.
std::string caseName(const ::testing::TestParamInfo<KeyCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyEffect, ::testing::ValuesIn(keyCases), caseName);

// The reset view centres with integer halves of odd sizes.
TEST_F(GlTest, ResetViewCentresWithIntegerHalves) {
    // A world of 255 x 101 in a window of 301 x 300. Across, 301 / 2 - 255 / 2 is 150 - 127 = 23,
    // the same as with exact halves; only the height tells them apart, with 150 - 50 = 100 against
    // 99.5.
    resetProgram(255, 101, 301, 300);
    // The keys before r move the zoom, the offsets and the rotation off their reset values, so the
    // checks can't pass merely because nothing had changed.
    pressKeys("++4/r");
    EXPECT_EQ(state.offsetX, 150.0f - 127.0f);
    EXPECT_EQ(state.offsetY, 150.0f - 50.0f);
    EXPECT_EQ(state.zoom, 1.0f);
    EXPECT_EQ(state.rotation, 0.0f);
}

// The front buffer painted red, so that a frame drawn afterwards shows.
void paintFrontRed() {
    glDrawBuffer(GL_FRONT);
    glClearColor(1.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear colour is part of the GL context and outlasts this function; left red, it would
    // colour later clears that don't set their own.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // Waits until the clear has been carried out, so that the red is in place before anything else
    // happens.
    glFinish();
}

// One pixel a third of the way in from the left and the bottom stands for the whole picture. It
// must be pure red, so a frame drawn over it in any other colour counts as a redraw.
bool frontIsRed() {
    const Picture picture = readPicture();
    const unsigned char* p = picture.at(picture.width / 3, picture.height / 3);
    return p[0] == 255 && p[1] == 0 && p[2] == 0;
}

// Runs what earlier steps of a test left queued.
class Redisplay : public GlTest {
protected:
    // The base class must come first, since it prepares the window and state whose events are then
    // pumped. A redisplay still queued from there would paint over the red and look like the
    // answer to a key.
    void SetUp() override {
        GlTest::SetUp();
        pumpEvents(20);
    }
};

// The counterpart of the next test: if frames came by themselves, finding the red gone after a key
// would prove nothing about that key.
TEST_F(Redisplay, NothingRedrawsWithoutAKey) {
    paintFrontRed();
    pumpEvents(20);
    EXPECT_TRUE(frontIsRed());
}

// "s" saves into the current directory: a folder of the test's own.
TEST_F(Redisplay, EveryKeyButEscapeAsksForAFrame) {
    const std::string folder = makeTempFolder();
    ASSERT_FALSE(folder.empty());
    // The current directory belongs to the whole process, so it is remembered here and put back at
    // the end, before the temporary folder is removed.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    testing::internal::CaptureStdout();  // "u" prints
    // The keys follow one another without a reset, so each meets the state left by the codes
    // before it; Space, 32, for instance stops a run that Enter, 13, may have started.
    for (int code = 0; code < 256; ++code) {
        if (code == 27)
            continue;
        // Painted anew for each code, because the frame drawn for the previous key has already
        // covered the red.
        paintFrontRed();
        onKey(static_cast<unsigned char>(code), 0, 0);
        // The handler only asks for a frame; it is drawn when the events are handled, so without
        // this call the red would still be there.
        pumpEvents();
        EXPECT_FALSE(frontIsRed()) << "key code " << code;
    }
    testing::internal::GetCapturedStdout();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

TEST_F(GlTest, UPrintsTheViewParameters) {
    // Six different numbers, so that swapped values show in the printed line. The pivot is written
    // by hand, and no frame runs before the key that could compute it again.
    state.offsetX = 12.5f;
    state.offsetY = -3.0f;
    state.zoom = 2.0f;
    state.rotation = 45.0f;
    state.viewFrame.pivotX = 243.5f;
    state.viewFrame.pivotY = 259.0f;
    const ProgramState before = state;
    testing::internal::CaptureStdout();
    onKey('u', 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "t: 12.500000 -3.000000  z: 2.000000  r: 45.000000  c: 243.500000 259.000000\n");
    // Printing must be free of side effects on the state, so it is compared with the copy taken
    // just before the key.
    expectState(before, state);
}

}  // namespace
