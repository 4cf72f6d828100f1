// WM_NORMAL_HINTS on GLUT's window, over GLUT's own display connection.
#include "world/windowhints.h"

#include "engine/home.h"
#include "ground/state.h"

#include <GL/glx.h>
#include <X11/Xutil.h>

namespace {

// GLUT's window is the drawable of its current context.
bool findGlutWindow(Display** display, Window* window) {
    *display = glXGetCurrentDisplay();
    *window = glXGetCurrentDrawable();
    return *display != nullptr && *window != 0;
}

// The size last asked for; 0 x 0 before the first request.
int hintedWidth = 0;
int hintedHeight = 0;

}  // namespace

void renewMinimumWindowSize() {
    Display* display = nullptr;
    Window window = 0;
    if (!findGlutWindow(&display, &window))
        return;
    XSizeHints* hints = XAllocSizeHints();
    if (hints == nullptr)
        return;
    hintedWidth = state.worldWidth;
    hintedHeight = state.worldHeight;
    // freeglut set the position and size hints when it made the window: keep them.
    long supplied = 0;
    if (!XGetWMNormalHints(display, window, hints, &supplied))
        hints->flags = 0;
    // A world that can have a home of its own ties the window to no size.
    const bool tied = !offscreenHomesAvailable();
    hints->flags |= PMinSize;
    hints->min_width = tied ? state.worldWidth : 1;
    hints->min_height = tied ? state.worldHeight : 1;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
    XFlush(display);
}

void keepMinimumWindowSize() {
    if (hintedWidth != state.worldWidth || hintedHeight != state.worldHeight)
        renewMinimumWindowSize();
}
