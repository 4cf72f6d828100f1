// Which X connection made a window: the server hands each client a range of
// resource ids of its own, and every window a client makes lies in it.
#pragma once

#include <X11/Xlib.h>

// The ids one connection makes its windows (and pixmaps, cursors, ...) in:
// those whose bits outside `mask` are `base`. The empty range holds none.
struct ResourceRange {
    XID base = 0;
    XID mask = 0;
};

// The range of `display`'s connection, kept apart from the connection so
// that it may be asked after the connection is closed.
ResourceRange resourceRange(Display* display);

// True when `id` lies in `range`: the connection of the range made it.
bool isInRange(const ResourceRange& range, XID id);
