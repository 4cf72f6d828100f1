// Finding GL entry points beyond GL 1.1, which the headers may declare but
// the driver need not offer.
#pragma once

#include <GL/gl.h>
#include <GL/glx.h>

#include <string>

// Whether the context's GL_VERSION is at least major.minor.
bool glVersionAtLeast(int major, int minor);

// Whether GL_EXTENSIONS names `name`, as a whole word.
bool glHasExtension(const char* name);

// The entry point `base` with the suffix of the API that offers it ("" for
// core GL, "ARB" for an extension); null when the driver has none.
template <typename Function>
Function lookUpGlFunction(const char* base, const char* suffix) {
    const std::string name = std::string(base) + suffix;
    return reinterpret_cast<Function>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name.c_str())));
}
