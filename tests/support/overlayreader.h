// Reads text that tessel drew with GLUT_BITMAP_9_BY_15 out of a window
// picture: each character cell is compared with the glyphs freeglut draws
// in a small GL window of the test's own on the same display.
#pragma once

#include "tests/support/xdriver.h"

#include <string>

// The text of `length` character cells of white text whose first glyph
// starts at window pixel x0 on the baseline y (GL window coordinates, as
// drawText takes them), with trailing blanks removed. A cell that matches
// no glyph reads as '\x7f'.
std::string readOverlayText(const WindowPicture& picture, int x0, int baseline, int length);

// Reads that text from the window's picture until it is `expected` or
// `timeoutMs` have passed; gives the last text read.
std::string waitForOverlayText(Display* display, Window window, int x0, int baseline, int length,
                               const std::string& expected, int timeoutMs = 3000);
