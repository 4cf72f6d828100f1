// The one set of program state, shared by every part of Tessel.
//
// Coordinates: the world, the back buffer and GL window coordinates have y
// growing upward; pointer positions from the window system have y growing
// downward. Cell (x, y) of the world is back-buffer pixel (x, y).
#pragma once

#include "ground/cell.h"
#include "ground/editstate.h"
#include "ground/promptstate.h"
#include "ground/populations.h"
#include "ground/speeds.h"
#include "ground/worldholds.h"
#include "rules/staterule.h"

#include <GL/gl.h>

#include <cstdint>
#include <string>

// A point in floating-point units (world units or window pixels).
struct Point {
    float x;
    float y;
};

// What the window leaves of the world in its back buffer: the world
// survives there only where the window covers it, and a reshape may replace
// the whole back buffer, leaving the snapshot the only copy of the picture.
// Every change of phase happens in world/lifecycle.cpp, which tells what
// each phase makes the next frame do.
enum class WindowPhase {
    opening,       // window just made: the reshapes of its setting up restore nothing
    steady,        // the window covers the world and the world is intact
    restoreDue,    // a reshape may have replaced the back buffer
    awaitingSize,  // a world size asked the window for its size
    held,          // the window doesn't cover the world: the world waits in the snapshot
};

// What the view drew the last frame with, which picking maps back through:
// each orthographic frame sets the pivot, each perspective frame the rest.
struct ViewFrame {
    float pivotX = 0.0f;  // world units: centre of zoom and rotation
    float pivotY = 0.0f;
    GLdouble modelview[16] = {};   // the perspective frame's matrices and
    GLdouble projection[16] = {};  // viewport, for picking on the tilted plane
    GLint viewport[4] = {};
};

// What the left button does in the window (the middle button and the
// wheel keep their view gestures in every tool).
enum class ToolMode {
    move,    // pans, zooms and turns the view
    draw,    // strokes of live cells (of drawState under a rule of more states)
    erase,   // strokes of dead cells
    toggle,  // flips the cell under a press (steps it through the states)
    select,  // drags out the selected box of cells
};

// Every variable lives for the whole run. The start values here are the
// program's start values; `state = ProgramState{}` restores all of them.
struct ProgramState {
    int windowWidth = 512;        // pixels, current window size
    int windowHeight = 512;       // pixels
    int worldWidth = 256;         // cells; the world is the back buffer's lower-left corner
    int worldHeight = 256;        // cells
    float zoom = 2.0f;            // pixels per cell in the orthographic view
    float rotation = 0.0f;        // degrees about the screen normal, both view modes
    float offsetX = 0.0f;         // window pixels: the world origin at zoom 1, rotation 0
    float offsetY = 0.0f;         // window pixels
    bool perspective = false;     // view mode: false orthographic, true perspective
    float cameraX = 0.0f;         // perspective camera shift
    float cameraY = 0.0f;
    float cameraZ = -200.0f;      // perspective camera distance (translation along z)
    float tilt = -60.0f;          // degrees, perspective tilt about the x axis
    float perspectiveShiftX = 0.0f;  // world units: the perspective view's centre from the
    float perspectiveShiftY = 0.0f;  // world's, as the world moved on the plane
    GLenum cellFilter = GL_NEAREST;  // GL_NEAREST "Square" cells, GL_LINEAR "Blobby" cells
    bool showGrid = true;         // grid lines when zoomed in far enough
    bool showInfo = false;        // generation and rate overlay, with the population and speed above
    bool showHelp = false;        // the keys and mouse gestures listed over the picture
    bool showGraph = false;       // the population graph in the top-right corner
    PopulationSeries populations; // the graph's points since the last load, clear or world size
    bool running = false;         // the simulation steps at `speed`
    int speed = fullSpeed;        // rung of speedLadder (ground/speeds.h); fullSpeed: one generation per frame
    bool stepDue = false;         // at a speed per second: the step timer fired, the next frame steps
    bool wrapEdges = false;       // edge mode: false "Die", true "Wrap around"
    bool unbounded = false;       // edge mode "Unbounded": the world follows the live cells
                                  // over the plane (wrapEdges false), growing and moving
    std::int64_t planeX = 0;      // cells: on the plane, the plane's x of world column 0
    std::int64_t planeY = 0;      //   and its y (down) of world row 0 (see worldOrigin)
    StateRule rule = conwayRule;  // the rule of the next step: B3/S23, another two-state
                                  // rule, a Generations rule or WireWorld
    bool ruleFixed = false;       // -rule was given: pattern files don't change the rule
    std::int64_t generation = 0;          // generation counter; the picture shows generation - 1
    std::int64_t rateBaseGeneration = 0;  // generation at the last rate reset
    std::int64_t rateBaseTime = 0;        // milliseconds of elapsedMilliseconds() at the last rate reset
    bool snapshotStale = false;   // the world was changed outside a step
    WorldHolds worldHolds = WorldHolds::counted;  // the back buffer's generation
    WindowPhase windowPhase = WindowPhase::opening;  // what the window leaves of the world
    std::int64_t sizeAskedTime = 0;  // elapsedMilliseconds() when a world size asked for the window's size
    bool runsAfterHold = false;   // the simulation ran when the world was held: it runs on once back
    ToolMode toolMode = ToolMode::move;  // mouse tool
    int drawState = aliveState;   // the state Draw draws (ground/drawstate.h); 1 again
                                  // when the rule changes to one without it
    int dragButtons = 0;          // gesture bits: 1 pan, 2 zoom, 1 and 2 rotate, 4 nothing
    int lastMouseX = 0;           // window pixels, y down: last pointer position seen
    int lastMouseY = 0;
    int lastCellX = 0;            // cells: last cell reached by the drawing tools,
    int lastCellY = 0;            // noCell's coordinates while there is none
    int pointerX = 0;             // window pixels, y down: the pointer as last seen,
    int pointerY = 0;             // buttons held or not, for the floating paste
    bool pointerInside = false;   // the pointer moved over the window and hasn't left it
    EditState edit;               // selection, floating paste and Tessel's own copy
    PromptState prompt;           // the line at the bottom of the window and its histories
    GoalRun goal;                 // a run towards a generation
    ViewFrame viewFrame;          // what the last frame drew with, for picking
    std::string patternPath;      // pattern file from the command line, or the one opened since
    std::string patternName;      // its "#N" name as last loaded; empty for none
    bool patternNamed = false;    // the command line or the Open prompt named a pattern path
    bool patternCellsGone = false;  // after "c", or once the world held none of that file's
                                    // cells: a save is named "tessel" as without a file
    bool worldSizeGiven = false;  // the command line gave -size: a pattern file doesn't size the world
};

extern ProgramState state;

// Written into the back buffer; only the alpha carries the cell state.
constexpr GLfloat liveColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr GLfloat deadColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
// Live cells in the view: green.
constexpr GLfloat cellColor[4] = {0.0f, 1.0f, 0.0f, 0.0f};
// Grid lines and the world border.
constexpr GLfloat gridColor[3] = {0.5f, 0.5f, 0.5f};
// Overlay text.
constexpr GLfloat textColor[3] = {1.0f, 1.0f, 1.0f};

// The start pattern, an R-pentomino, y upward.
constexpr Cell seedPattern[] = {{1, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}};
constexpr int seedPatternLength = sizeof seedPattern / sizeof seedPattern[0];

constexpr const char* windowTitle = "Tessel v1.0";

// Questions about the state, for every floor.

// The rung state.speed names, clamped onto the ladder.
const Speed& currentSpeed();

// Running at a speed per frame: every frame steps.
bool steppingEveryFrame();

// The window doesn't cover the world, which waits in the snapshot.
bool worldHeld();

// The back buffer isn't the picture's world until a restore: one is due,
// the window is still to take a world size, or the world is held.
bool worldAwaitsRestore();

// Whether the window covers the world, so that the back buffer holds all of it.
bool windowCoversWorld();

// The line that says why the world is held and what to do.
std::string heldWorldLine();

// Where the world lies on the plane of file coordinates (x right, y down):
// world cell (x, y) is plane cell (x + originX, originY - y). A bounded
// world is centred on the plane's origin as bounded grids are (column
// width / 2 and row (height - 1) / 2 are the plane's 0); the unbounded
// plane keeps state.planeX and planeY as the world moves over it.
struct PlaneOrigin {
    std::int64_t x;
    std::int64_t y;
};
PlaneOrigin worldOrigin();

// The edge mode the state holds, as the menu names it.
EdgeMode edgeMode();

// The overlay's rate counts from now and from the current generation.
void resetRate();
