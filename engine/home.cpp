// The world's home in the back buffer or in a framebuffer object.
#include "engine/home.h"

#include "engine/glentry.h"
#include "ground/state.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// The framebuffer entry points, from ARB_framebuffer_object (core names)
// or from EXT_framebuffer_object; their enums are the same.
struct FramebufferFunctions {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
};

// One offscreen home: the framebuffer and its two renderbuffers.
struct Offscreen {
    GLuint framebuffer = 0;
    GLuint colour = 0;        // GL_RGBA8: the alpha is the cell
    GLuint depthStencil = 0;  // GL_DEPTH24_STENCIL8: the step counts in its stencil
    int width = 0;
    int height = 0;
};

FramebufferFunctions fb;
bool looked = false;       // the driver was asked
bool available = false;    // it offers offscreen homes
bool forced = false;       // tests keep every world offscreen
bool allowed = true;       // tests may take offscreen homes away
WorldHome home = WorldHome::backBuffer;
Offscreen offscreen;
int depth = 0;             // enterWorld calls not yet left
GLint windowViewport[4] = {0, 0, 0, 0};

template <typename Function>
bool load(Function& function, const char* base, const char* suffix) {
    function = lookUpGlFunction<Function>(base, suffix);
    return function != nullptr;
}

bool loadFunctions() {
    const char* suffix = nullptr;
    if (glVersionAtLeast(3, 0) || glHasExtension("GL_ARB_framebuffer_object"))
        suffix = "";
    else if (glHasExtension("GL_EXT_framebuffer_object") &&
             glHasExtension("GL_EXT_packed_depth_stencil"))
        suffix = "EXT";
    else
        return false;
    return load(fb.genFramebuffers, "glGenFramebuffers", suffix) &&
           load(fb.deleteFramebuffers, "glDeleteFramebuffers", suffix) &&
           load(fb.bindFramebuffer, "glBindFramebuffer", suffix) &&
           load(fb.genRenderbuffers, "glGenRenderbuffers", suffix) &&
           load(fb.deleteRenderbuffers, "glDeleteRenderbuffers", suffix) &&
           load(fb.bindRenderbuffer, "glBindRenderbuffer", suffix) &&
           load(fb.renderbufferStorage, "glRenderbufferStorage", suffix) &&
           load(fb.framebufferRenderbuffer, "glFramebufferRenderbuffer", suffix) &&
           load(fb.checkFramebufferStatus, "glCheckFramebufferStatus", suffix);
}

void deleteOffscreen(Offscreen& home) {
    if (home.framebuffer != 0)
        fb.deleteFramebuffers(1, &home.framebuffer);
    if (home.colour != 0)
        fb.deleteRenderbuffers(1, &home.colour);
    if (home.depthStencil != 0)
        fb.deleteRenderbuffers(1, &home.depthStencil);
    home = Offscreen{};
}

// A renderbuffer of `format`, attached at `attachments`; false when the
// driver ran out of memory for it.
bool attachRenderbuffer(GLuint* name, GLenum format, int width, int height,
                        std::initializer_list<GLenum> attachments) {
    fb.genRenderbuffers(1, name);
    fb.bindRenderbuffer(GL_RENDERBUFFER, *name);
    while (glGetError() != GL_NO_ERROR) {
    }
    fb.renderbufferStorage(GL_RENDERBUFFER, format, width, height);
    const bool stored = glGetError() == GL_NO_ERROR;
    fb.bindRenderbuffer(GL_RENDERBUFFER, 0);
    for (GLenum attachment : attachments)
        fb.framebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, *name);
    return stored;
}

// A complete, cleared offscreen home of width x height, or none. Leaves the
// window's framebuffer bound.
Offscreen makeOffscreen(int width, int height) {
    Offscreen made;
    if (width < 1 || height < 1 || width > largestOffscreenSide() ||
        height > largestOffscreenSide())
        return made;
    made.width = width;
    made.height = height;
    fb.genFramebuffers(1, &made.framebuffer);
    fb.bindFramebuffer(GL_FRAMEBUFFER, made.framebuffer);
    const bool stored =
        attachRenderbuffer(&made.colour, GL_RGBA8, width, height, {GL_COLOR_ATTACHMENT0}) &&
        attachRenderbuffer(&made.depthStencil, GL_DEPTH24_STENCIL8, width, height,
                           {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT});
    const bool complete =
        stored && fb.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    fb.bindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete)
        deleteOffscreen(made);
    return made;
}

// Binds `home` with a viewport and projection of its size; unbindOffscreen
// puts back the window's.
void bindOffscreen(const Offscreen& target) {
    fb.bindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glGetIntegerv(GL_VIEWPORT, windowViewport);
    glViewport(0, 0, target.width, target.height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, target.width, 0.0, target.height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
}

void unbindOffscreen() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glViewport(windowViewport[0], windowViewport[1], windowViewport[2], windowViewport[3]);
    fb.bindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The cells of `box` of the bound home's colour, one alpha byte each.
std::vector<unsigned char> readAlpha(int x, int y, int width, int height) {
    std::vector<unsigned char> alpha(std::size_t(width) * std::size_t(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    return alpha;
}

// Writes alpha bytes at (x, y) of the bound home, as they are.
void drawAlpha(int x, int y, int width, int height, const unsigned char* alpha) {
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos2i(x, y);
    glDrawPixels(width, height, GL_ALPHA, GL_UNSIGNED_BYTE, alpha);
    glPopMatrix();
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

// The part of a world of `width` x `height` that stays in one of
// `newWidth` x `newHeight` when its cells move by (dx, dy).
struct Overlap {
    int x0, y0, x1, y1;  // in the old world's cells, x1 and y1 past the end
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

Overlap overlapOf(int width, int height, int newWidth, int newHeight, int dx, int dy) {
    return {std::max(0, -dx), std::max(0, -dy), std::min(width, newWidth - dx),
            std::min(height, newHeight - dy)};
}

}  // namespace

WorldHome worldHome() {
    return home;
}

bool offscreenHomesAvailable() {
    if (!looked) {
        looked = true;
        available = loadFunctions();
    }
    return available && allowed;
}

void allowOffscreenHomes(bool allow) {
    allowed = allow;
}

int largestOffscreenSide() {
    if (!offscreenHomesAvailable())
        return 0;
    GLint renderbuffer = 0, texture = 0;
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    return std::min({int(renderbuffer), int(texture), int(viewport[0]), int(viewport[1])});
}

void forceOffscreenHome(bool force) {
    forced = force;
}

bool offscreenHomeForced() {
    return forced;
}

bool homeFitsWorld() {
    return home == WorldHome::backBuffer ||
           (offscreen.width == state.worldWidth && offscreen.height == state.worldHeight);
}

void enterWorld(WorldAccess access) {
    if (home == WorldHome::backBuffer) {
        if (access != WorldAccess::read)
            glDrawBuffer(GL_BACK);
        if (access != WorldAccess::draw)
            glReadBuffer(GL_BACK);
        return;
    }
    if (depth++ == 0)
        bindOffscreen(offscreen);
}

void leaveWorld() {
    if (home == WorldHome::backBuffer || depth == 0)
        return;
    if (--depth == 0)
        unbindOffscreen();
}

bool moveWorldHome(WorldHome to) {
    if (to == WorldHome::backBuffer) {
        deleteOffscreen(offscreen);
        home = WorldHome::backBuffer;
        return true;
    }
    if (!offscreenHomesAvailable())
        return false;
    Offscreen made = makeOffscreen(state.worldWidth, state.worldHeight);
    if (made.framebuffer == 0)
        return false;
    deleteOffscreen(offscreen);
    offscreen = made;
    home = WorldHome::framebuffer;
    return true;
}

bool relocateWorld(int width, int height, int dx, int dy) {
    if (home != WorldHome::framebuffer)
        return false;
    Offscreen made = makeOffscreen(width, height);
    if (made.framebuffer == 0)
        return false;
    const Overlap kept = overlapOf(offscreen.width, offscreen.height, width, height, dx, dy);
    if (!kept.empty()) {
        const int w = kept.x1 - kept.x0, h = kept.y1 - kept.y0;
        bindOffscreen(offscreen);
        const std::vector<unsigned char> cells = readAlpha(kept.x0, kept.y0, w, h);
        unbindOffscreen();
        bindOffscreen(made);
        drawAlpha(kept.x0 + dx, kept.y0 + dy, w, h, cells.data());
        unbindOffscreen();
    }
    deleteOffscreen(offscreen);
    offscreen = made;
    state.worldWidth = width;
    state.worldHeight = height;
    return true;
}
