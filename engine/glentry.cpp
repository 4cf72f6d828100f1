/*
 * Both checks parse strings of the current GL context, and answer false when glGetString returns
 * null.
 */
#include "engine/glentry.h"

#include <cstdio>
#include <cstring>

bool glVersionAtLeast(int wantMajor, int wantMinor) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2)
        return false;
    // The minor number counts only between equal majors: 3.0 satisfies a wanted 2.1.
    return major > wantMajor || (major == wantMajor && minor >= wantMinor);
}

// Whole words only: one extension's name can begin another's.
bool glHasExtension(const char* name) {
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::size_t length = std::strlen(name);
    // A null list ends the loop at once; testing p == list first keeps p[-1] from reading before
    // the string.
    for (const char* p = list; p != nullptr && (p = std::strstr(p, name)) != nullptr; p += length)
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0'))
            return true;
    return false;
}
