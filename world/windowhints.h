// The size hints Tessel gives the window manager, through Xlib on GLUT's
// window: freeglut has no call for them.
#pragma once

// Asks the window manager never to make the window smaller than the world,
// whose cells live only where the window covers the back buffer, where the
// driver gives the world no home of its own; otherwise the window may take
// any size (a minimum of 1 x 1). Call on
// every change of the world's size, before asking for the window's new
// size; does nothing without a current GLX window.
void renewMinimumWindowSize();

// Renews the minimum size when the world's size changed since it was last
// asked for: a change that didn't call renewMinimumWindowSize.
void keepMinimumWindowSize();
