// glReadPixels of stencil indices applies GL_PIXEL_MAP_S_TO_S under
// GL_MAP_STENCIL on Mesa, where glCopyPixels and glDrawPixels of the
// stencil leave it out: so the map is taken on the way out and the codes go
// back in unmapped. Where the driver has pixel buffer objects the codes
// stay in one of its buffers (measured a little faster on llvmpipe than
// client memory); elsewhere they go through client memory.
#include "engine/lookup.h"

#include "engine/glentry.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <vector>

namespace {

// Cells a band of the read-back holds at most: 4 MB whatever the world's size.
constexpr int largestBandCells = 4 << 20;

// The buffer object entry points, from GL 2.1 or from the extension.
struct BufferFunctions {
    PFNGLGENBUFFERSPROC genBuffers = nullptr;
    PFNGLBINDBUFFERPROC bindBuffer = nullptr;
    PFNGLBUFFERDATAPROC bufferData = nullptr;
};

BufferFunctions buffers;
GLuint codeBuffer = 0;  // the pixel buffer object of the codes, made on first use

bool loadBufferFunctions() {
    // glXGetProcAddress gives an address for any name, so the version or
    // the extension string decides which names are real.
    const char* suffix = nullptr;
    if (glVersionAtLeast(2, 1))
        suffix = "";
    else if (glHasExtension("GL_ARB_pixel_buffer_object"))
        suffix = "ARB";
    else
        return false;
    buffers.genBuffers = lookUpGlFunction<PFNGLGENBUFFERSPROC>("glGenBuffers", suffix);
    buffers.bindBuffer = lookUpGlFunction<PFNGLBINDBUFFERPROC>("glBindBuffer", suffix);
    buffers.bufferData = lookUpGlFunction<PFNGLBUFFERDATAPROC>("glBufferData", suffix);
    if (!buffers.genBuffers || !buffers.bindBuffer || !buffers.bufferData)
        return false;
    buffers.genBuffers(1, &codeBuffer);
    GLint packed = 0;
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packed);
    buffers.bindBuffer(GL_PIXEL_PACK_BUFFER, codeBuffer);
    buffers.bufferData(GL_PIXEL_PACK_BUFFER, largestBandCells, nullptr, GL_STREAM_COPY);
    buffers.bindBuffer(GL_PIXEL_PACK_BUFFER, GLuint(packed));
    return true;
}

bool hasCodeBuffer() {
    static const bool has = loadBufferFunctions();
    return has;
}

// Where the codes of a band go: the buffer object, or client memory that
// grows to the largest band, then stays.
GLubyte* codeStore(size_t cells) {
    if (hasCodeBuffer())
        return nullptr;  // offset 0 in the bound buffer
    static std::vector<GLubyte> codes;
    codes.resize(cells);
    return codes.data();
}

// The stencil map in force before the step's, put back afterwards; the
// vector grows to the longest map met, then stays. As floats: Mesa 22's
// glGetPixelMapuiv hands out the bits of the floats it keeps, and a float
// holds every stencil index exactly.
const std::vector<GLfloat>& saveStencilMap() {
    static std::vector<GLfloat> saved;
    GLint size = 0;
    glGetIntegerv(GL_PIXEL_MAP_S_TO_S_SIZE, &size);
    saved.resize(size_t(std::max(size, 1)));
    glGetPixelMapfv(GL_PIXEL_MAP_S_TO_S, saved.data());
    return saved;
}

void loadCodes(const StepPlan& plan) {
    GLuint codes[neighbourhoodCount];
    for (int h = 0; h < neighbourhoodCount; ++h)
        codes[h] = GLuint(plan.codes[h]);
    glPixelMapuiv(GL_PIXEL_MAP_S_TO_S, neighbourhoodCount, codes);
}

// The raster position at world pixel (x, y), wherever that lies in the
// viewport: from the origin, moved by a bitmap of no pixels.
void moveRasterTo(int x, int y) {
    glRasterPos2i(0, 0);
    glBitmap(0, 0, 0.0f, 0.0f, GLfloat(x), GLfloat(y), nullptr);
}

// The pixel transfer state the read-back and the draw need, over what the
// caller had; undone by endPixelTransfer.
struct BufferBindings {
    GLint pack = 0;
    GLint unpack = 0;
};

BufferBindings beginPixelTransfer(const StepPlan& plan) {
    BufferBindings found;
    glPushAttrib(GL_PIXEL_MODE_BIT | GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelZoom(1.0f, 1.0f);
    glPixelTransferi(GL_INDEX_SHIFT, 0);
    glPixelTransferi(GL_INDEX_OFFSET, 0);
    loadCodes(plan);  // the stencil is read from the world's home, which the step binds
    if (hasCodeBuffer()) {
        glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &found.pack);
        glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &found.unpack);
        buffers.bindBuffer(GL_PIXEL_PACK_BUFFER, codeBuffer);
        buffers.bindBuffer(GL_PIXEL_UNPACK_BUFFER, codeBuffer);
    }
    return found;
}

void endPixelTransfer(const std::vector<GLfloat>& savedMap, const BufferBindings& found) {
    if (hasCodeBuffer()) {
        buffers.bindBuffer(GL_PIXEL_PACK_BUFFER, GLuint(found.pack));
        buffers.bindBuffer(GL_PIXEL_UNPACK_BUFFER, GLuint(found.unpack));
    }
    glPixelMapfv(GL_PIXEL_MAP_S_TO_S, GLsizei(savedMap.size()), savedMap.data());
    glPopClientAttrib();
    glPopAttrib();
}

}  // namespace

void lookUpNeighbourhoods(const StepPlan& plan, const CellBox& box) {
    if (box.width <= 0 || box.height <= 0)
        return;
    const int bandRows = std::clamp(largestBandCells / box.width, 1, box.height);
    GLubyte* codes = codeStore(size_t(box.width) * size_t(bandRows));
    const std::vector<GLfloat>& savedMap = saveStencilMap();
    const BufferBindings found = beginPixelTransfer(plan);
    for (int y = box.y; y < box.y + box.height; y += bandRows) {
        const int rows = std::min(bandRows, box.y + box.height - y);
        glPixelTransferi(GL_MAP_STENCIL, GL_TRUE);
        glReadPixels(box.x, y, box.width, rows, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, codes);
        glPixelTransferi(GL_MAP_STENCIL, GL_FALSE);
        moveRasterTo(box.x, y);
        glDrawPixels(box.width, rows, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, codes);
    }
    endPixelTransfer(savedMap, found);
}
