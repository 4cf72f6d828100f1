// The one display connection of Tessel's desktop services: the clipboard
// opens it and serves it from a GLUT timer; drag and drop rides on it, so
// that every event of the connection is read in one place.
#pragma once

#include <X11/Xlib.h>

// The connection openClipboard opened; null before, after closeClipboard
// and without an X server.
Display* desktopDisplay();

// Receives the events of the connection that the clipboard doesn't take.
using DesktopEventHandler = void (*)(XEvent& event);

// Gives every event the clipboard doesn't take to `handler` from now on,
// wherever the clipboard reads the connection (null: they are dropped).
void setDesktopEventHandler(DesktopEventHandler handler);

// While one lives, X errors on the connection (a window that has gone) are
// ignored, and those of other connections go to the handler that was in
// place; the outermost scope collects the errors before it ends. Scopes
// nest.
class DesktopErrorScope {
public:
    DesktopErrorScope();
    ~DesktopErrorScope();
    DesktopErrorScope(const DesktopErrorScope&) = delete;
    DesktopErrorScope& operator=(const DesktopErrorScope&) = delete;
};
