// What this GL context offers beyond GL 1.1, and its entry points.
#pragma once

#include <GL/glx.h>

#include <string>

// Whether the context's version is at least major.minor.
bool glVersionAtLeast(int major, int minor);

// Whether the context names `name` among its extensions; whole words only,
// as one extension's name can begin another's.
bool hasGlExtension(const char* name);

// The entry point `base` with the suffix of the API that offers it ("" for
// core GL, "ARB", "EXT"). glXGetProcAddress gives an address for any name,
// so the version or the extension string must say first that it is real.
template <typename Function>
Function lookUpGl(const char* base, const char* suffix) {
    const std::string name = std::string(base) + suffix;
    return reinterpret_cast<Function>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name.c_str())));
}
