// The in-process test fixture: the one real GLUT window of a test process,
// program state resets, and read-back of the world and the picture.
#pragma once

#include "ground/state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Opens the window the first time it is called; GLUT initialises once per
// process. The program's tests (tesselfixture) open it with the program's
// own start-up; the engine's (tesselenginefixture) open a bare GLUT window
// with the same visual and GL state, without the program above the engine.
void openTestWindow();

// Pumps GLUT until `done` holds or `milliseconds` have passed; false then.
bool pumpUntil(const std::function<bool()>& done, int milliseconds);

// Runs what GLUT has queued (reshape notifications, a posted redisplay,
// which may step when running) for at least `milliseconds`.
void pumpEvents(int milliseconds = 0);

// Resets every state variable to its start value, gives the window and the
// world the sizes asked for (zoom stays 2, as at start-up), centres the world
// and empties it with generation 0. The snapshot is refreshed from the empty
// world, the undo history emptied, and no reshape is pending afterwards.
void resetProgram(int worldWidth = 256, int worldHeight = 256, int windowWidth = 512,
                  int windowHeight = 512);

// Puts the world, of the state's size, in the home the tests run in: an
// offscreen framebuffer when TESSEL_TEST_HOME is "offscreen" (and the
// driver has one), else the back buffer. resetProgram calls it.
void takeTestHome();

// Asks the window system for a new window size and waits until the reshape
// callback has seen it.
void resizeWindow(int width, int height);

// The world as one byte per cell, 1 alive and 0 dead, row by row from the
// bottom: cells[y * worldWidth + x].
using Cells = std::vector<unsigned char>;
Cells readWorld();

// The snapshot texture as cells, in its own size (normally the world's).
Cells readSnapshot(int* width = nullptr, int* height = nullptr);

// What the program's own start-up left, taken when the window first opened.
struct StartUpRecord {
    ProgramState stateAfterInit;     // right after initWindow
    ProgramState stateAfterShowing;  // after the window system's first reshape
    Cells world;                     // the back buffer after start-up
    Cells snapshot;                  // the snapshot after start-up
};
const StartUpRecord& startUpRecord();

// Writes every cell of the world from `cells` (same layout as readWorld).
void writeWorld(const Cells& cells);

// The front buffer as RGBA bytes, rows from the bottom, windowWidth wide.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
    bool isGreen(int x, int y) const { return at(x, y)[0] == 0 && at(x, y)[1] == 255 && at(x, y)[2] == 0; }
    bool isBlack(int x, int y) const { return at(x, y)[0] == 0 && at(x, y)[1] == 0 && at(x, y)[2] == 0; }
    bool isGrey(int x, int y) const;
};
Picture readPicture();

// The middle of the picture's green pixels, in GL window coordinates (y
// up); `count` gets how many there are, and the middle is (NAN, NAN) for none.
Point greenCentre(const Picture& picture, int* count);

// A pointer position as GLUT hands it to the callbacks: window pixels, y down.
struct Pointer {
    int x;
    int y;
};

// The pointer over the middle of where the view draws `cell`, found in the
// picture of a world holding only that cell; (-1, -1), with a failure, when
// the picture doesn't show it. The world is put back, the snapshot
// refreshed from it: find the pointers before setting up a generation.
Pointer pointerOverCell(Cell cell);

// Every pixel of the window's back buffer, alive or not, like readWorld.
Cells readBackBuffer();

// Cells of `cells` that are alive, as (x, y) positions, for messages.
std::vector<Cell> liveCells(const Cells& cells, int worldWidth);

// GLUT sends a window size asked for to the server and draws posted frames
// only from its loop; the round trip brings the reshape back, so that the
// loop's next pass hands it over.
void settleGlut();

// Leaves nothing of a case to the next one in the same process: runs what
// GLUT still has queued (a window size asked for, posted frames), waits for
// the frame a world size's timer draws, lets go of the clipboard and resets
// the program.
void finishTestCase();

// A test on the real window, reset to the default start before each case
// and cleaned up after it. A fixture that has its own TearDown calls this one.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        openTestWindow();
        resetProgram();
    }
    void TearDown() override { finishTestCase(); }
};

// A GlTest with a temp folder of its own for the case's files, made before
// each case and removed, with everything in it, after it.
class GlTestWithFolder : public GlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string folder;
};

// A test of Tessel on a driver without offscreen homes: the world stays in
// the back buffer, and a window that doesn't cover it holds it.
class WithoutOffscreenHomes : public GlTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

std::ostream& operator<<(std::ostream& out, const Cell& cell);
