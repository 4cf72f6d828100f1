// Only Xlib's internal header names a connection's range; it stays in this
// file, away from its macros (min, max, Data, ...).
#include "desktop/xresources.h"

#include <X11/Xlibint.h>

ResourceRange resourceRange(Display* display) {
    return {display->resource_base, display->resource_mask};
}

bool isInRange(const ResourceRange& range, XID id) {
    return range.mask != 0 && id != None && (id & ~range.mask) == range.base;
}
