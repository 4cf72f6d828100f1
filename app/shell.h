// The application shell: command line, window, start-up and the frame cycle.
#pragma once

#include "ground/limits.h"

#include <optional>

// What --version prints.
constexpr const char* versionText = "Tessel 1.0";

// Answers --help and -h (usage on stdout) and --version, and refuses an
// unknown option that starts with "--" (one line on stderr), scanning up to
// a "--" that ends the options. Gives the exit status (0 or 2) when one of
// them ends the program; needs no display, so it runs before glutInit.
std::optional<int> answerOptions(int argc, char** argv);

// Reads "-size W H" (window follows the world, zoom 1), "-rule RULE" and the
// pattern path (the last other argument; every argument behind "--") from
// what GLUT left of the command line. Says on stderr what it made of sloppy input: a side
// that isn't a whole number, several pattern paths, "-size" without two
// values behind it.
void parseArguments(int argc, char** argv);

// Clamps the world to [smallestWorldSide, maxSide] in both directions; when
// anything changed, prints one line on stderr and lets the window follow.
// Returns true when the size changed.
bool limitWorldSize(int maxSide);

// With a pattern file and no -size: the world worldForFile gives (the
// file's bounded grid, else the unbounded plane around its cells), the
// window at its zoom. With -size, a grid the file names is replaced, with
// one line. The pattern is read once without a world for its size.
// Anything else leaves the sizes alone.
void sizeWorldForPattern(int screenWidth, int screenHeight, int maxSide);

// Where the driver gives the world no home of its own: the world a
// pattern file had before the unbounded plane (worldForPattern), so that
// the window covers it. Nothing for a world that fits the screen already.
void sizeWorldWithoutOffscreenHomes(int screenWidth, int screenHeight, int maxSide);

// A window larger than the screen becomes no larger than the screen: the
// world then lives in a home of its own, and the view is fitted to it as
// "F" fits it. True when the window changed.
bool fitWindowToScreen(int screenWidth, int screenHeight);

// Creates the window with an RGBA, double-buffered, alpha and stencil visual,
// registers the callbacks, and puts the first generation into the world.
void initWindow();

// Right after the window was created: when the world exceeds `maxSide`,
// the GL limits, clamps it (limitWorldSize) and asks the window to shrink
// to it; the reshapes that follow restore the world.
void shrinkToGlLimits(int maxSide);

// initWindow's last part: an empty world, the view set up by a direct
// reshape, the first content (pattern file or seed) and the step that
// leaves generation 1 in the world and the content in the snapshot.
void startWorld();

// GLUT callbacks of the frame: the world's part (world/lifecycle.h), the
// view and the overlays drawn into the front buffer; and the reshape.
void onDisplay();
void onReshape(int width, int height);

// The reshape's view: projection, viewport, window size and a centred
// world; the window's phase stays (startWorld's own call).
void setUpWindowSize(int width, int height);
