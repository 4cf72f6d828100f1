#include "tests/support/glfixture.h"

#include "tests/support/statereference.h"

#include "tests/fixtures/patternfiles.h"

#include "engine/home.h"
#include "engine/world.h"

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

using Clock = std::chrono::steady_clock;

static bool windowHasSize(int width, int height) {
    return glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height;
}

void settleGlut() {
    for (int pass = 0; pass < 3; ++pass) {
        glutMainLoopEvent();
        XSync(glXGetCurrentDisplay(), False);
    }
    glutMainLoopEvent();
}

bool pumpUntil(const std::function<bool()>& done, int milliseconds) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void pumpEvents(int milliseconds) {
    // A condition that never holds makes pumpUntil use up the whole time. The extra pass below
    // handles events at least once even for 0 ms.
    pumpUntil([] { return false; }, milliseconds);
    glutMainLoopEvent();
}

void resizeWindow(int width, int height) {
    if (windowHasSize(width, height))
        return;
    glutReshapeWindow(width, height);
    // Waits for the program's own sizes besides GLUT's, so the reshape callback has done its work
    // before the test goes on.
    if (!pumpUntil([&] { return windowHasSize(width, height) && state.windowWidth == width &&
                                state.windowHeight == height; },
                   5000))
        ADD_FAILURE() << "the window did not take the size " << width << " x " << height;
    pumpEvents(20);
}

// The world home's lower-left width x height pixels, 1 where alpha is set.
static Cells readBackAlpha(int width, int height) {
    Cells cells(size_t(width) * height);
    enterWorld(WorldAccess::read);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_ALPHA, GL_UNSIGNED_BYTE, cells.data());
    leaveWorld();
    for (auto& cell : cells)
        cell = cell != 0;
    return cells;
}

Cells readWorld() {
    return readBackAlpha(state.worldWidth, state.worldHeight);
}

Cells readBackBuffer() {
    if (worldHome() == WorldHome::framebuffer)
        return readBackAlpha(state.worldWidth, state.worldHeight);
    return readBackAlpha(state.windowWidth, state.windowHeight);
}

void takeTestHome() {
    static const bool offscreen = [] {
        const char* home = std::getenv("TESSEL_TEST_HOME");
        return home != nullptr && std::string(home) == "offscreen";
    }();
    forceOffscreenHome(offscreen);
    if (!offscreen || !moveWorldHome(WorldHome::framebuffer))
        moveWorldHome(WorldHome::backBuffer);
}

Cells readSnapshot(int* width, int* height) {
    bindSnapshot();
    GLint w = 0;
    GLint h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    Cells cells(size_t(w) * h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, cells.data());
    for (auto& cell : cells)
        cell = cell != 0;
    if (width)
        *width = w;
    if (height)
        *height = h;
    return cells;
}

// Live cells and dead are states 1 and 0.
void writeWorld(const Cells& cells) {
    writeWorldStates(cells);
}

bool Picture::isGrey(int x, int y) const {
    const unsigned char* p = at(x, y);
    // The channels are judged apart, so (127, 128, 128) is grey too.
    auto half = [](unsigned char c) { return c >= 126 && c <= 129; };
    return half(p[0]) && half(p[1]) && half(p[2]);
}

Picture readPicture() {
    Picture picture;
    picture.width = state.windowWidth;
    picture.height = state.windowHeight;
    picture.rgba.resize(size_t(picture.width) * picture.height * 4);
    glFinish();
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.rgba.data());
    // The read buffer is GL state that lasts, so it is pointed back at the buffer that holds the
    // world.
    glReadBuffer(GL_BACK);
    return picture;
}

Point greenCentre(const Picture& picture, int* count) {
    double sumX = 0;
    double sumY = 0;
    *count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.isGreen(x, y)) {
                // Sums pixel indices, so a block over the columns 10 and 11 has its middle at
                // 10.5.
                sumX += x;
                sumY += y;
                ++*count;
            }
    if (*count == 0)
        return {NAN, NAN};
    return {float(sumX / *count), float(sumY / *count)};
}

std::vector<Cell> liveCells(const Cells& cells, int worldWidth) {
    std::vector<Cell> live;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i])
            live.push_back({int(i % worldWidth), int(i / worldWidth)});
    return live;
}

std::ostream& operator<<(std::ostream& out, const Cell& cell) {
    return out << "(" << cell.x << ", " << cell.y << ")";
}

void GlTestWithFolder::SetUp() {
    GlTest::SetUp();
    folder = makeTempFolder();
    ASSERT_FALSE(folder.empty());
}

void GlTestWithFolder::TearDown() {
    std::filesystem::remove_all(folder);
    GlTest::TearDown();
}

void WithoutOffscreenHomes::SetUp() {
    allowOffscreenHomes(false);
    GlTest::SetUp();
}

void WithoutOffscreenHomes::TearDown() {
    allowOffscreenHomes(true);
    GlTest::TearDown();
}
