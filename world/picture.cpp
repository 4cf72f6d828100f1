// The window's picture as a PNG file: the front buffer read back after a
// frame, as the screen shows it.
#include "world/files.h"

#include "ground/state.h"
#include "ground/text.h"

#include <GL/gl.h>

#include <algorithm>
#include <new>
#include <vector>

namespace {

// RGB, rows top-down as the PNG takes them. Puts back the read buffer and
// the pack alignment it found.
std::vector<unsigned char> readFrontBuffer(int width, int height) {
    std::vector<unsigned char> rgb(std::size_t(width) * std::size_t(height) * 3);
    GLint readBuffer = GL_BACK;
    GLint alignment = 4;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glReadBuffer(GLenum(readBuffer));
    // GL's rows run from the bottom.
    const std::size_t row = std::size_t(width) * 3;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgb.begin() + std::ptrdiff_t(y * row),
                         rgb.begin() + std::ptrdiff_t((y + 1) * row),
                         rgb.begin() + std::ptrdiff_t((height - 1 - y) * row));
    return rgb;
}

}  // namespace

NewFile savePicture(const std::string& path, Replacing replacing) {
    const int width = std::max(state.windowWidth, 0);
    const int height = std::max(state.windowHeight, 0);
    NewFile file;
    file.path = path;
    try {
        const std::string png = encodePng(readFrontBuffer(width, height).data(), width, height);
        if (png.empty())
            file.problem = "the picture couldn't be made into a PNG image";
        else
            file = writeFileAt(path, png, replacing);
    } catch (const std::bad_alloc&) {
        file.problem = "not enough memory is free for the picture";
    }
    if (file.written)
        tellLine(stdout, "Saved the window's picture, " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels, to " + file.path);
    else
        tellLine(stderr, "Couldn't save picture '" + file.path + "': " + file.problem);
    return file;
}
