#include "tests/support/glfixture.h"

#include "app/clipboard.h"
#include "app/clock.h"
#include "app/shell.h"
#include "engine/undo.h"
#include "engine/world.h"
#include "view/view.h"

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Pumps GLUT until `done` holds or `milliseconds` have passed.
template <typename Condition>
bool pumpUntil(Condition done, int milliseconds) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool windowHasSize(int width, int height) {
    return glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height;
}

// GLUT can't cancel a timer: a world size leaves one that draws a frame
// windowSizeWaitLimit later, into whatever case runs then. A reset forgets
// when the size was asked, so the latest such frame is kept here
// (elapsedMilliseconds(), 0 for none).
std::int64_t worldSizeFrameDue = 0;

void noteWorldSizeFrame() {
    if (state.sizeAskedTime != 0)
        worldSizeFrameDue =
            std::max(worldSizeFrameDue, state.sizeAskedTime + windowSizeWaitLimit);
}

// GLUT sends a window size asked for to the server and draws posted frames
// only from its loop; the round trip brings the reshape back, so that the
// loop's next pass hands it over.
void settleGlut() {
    for (int pass = 0; pass < 3; ++pass) {
        glutMainLoopEvent();
        XSync(glXGetCurrentDisplay(), False);
    }
    glutMainLoopEvent();
}

StartUpRecord record;

}  // namespace

const StartUpRecord& startUpRecord() {
    openTestWindow();
    return record;
}

void openTestWindow() {
    static bool opened = false;
    if (opened)
        return;
    opened = true;
    static char name[] = "tessel-tests";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
    parseArguments(argc, argv);
    initWindow();
    record.stateAfterInit = state;
    // The reshape the window system sends once the window is shown.
    if (!pumpUntil([] { return state.windowPhase != WindowPhase::opening; }, 5000))
        std::fprintf(stderr, "test window: no reshape notification arrived\n");
    pumpEvents(100);
    record.stateAfterShowing = state;
    record.world = readWorld();
    record.snapshot = readSnapshot();
}

void pumpEvents(int milliseconds) {
    pumpUntil([] { return false; }, milliseconds);
    glutMainLoopEvent();
}

void resizeWindow(int width, int height) {
    if (windowHasSize(width, height))
        return;
    glutReshapeWindow(width, height);
    if (!pumpUntil([&] { return windowHasSize(width, height) && state.windowWidth == width &&
                                state.windowHeight == height; },
                   5000))
        ADD_FAILURE() << "the window did not take the size " << width << " x " << height;
    pumpEvents(20);
}

void resetProgram(int worldWidth, int worldHeight, int windowWidth, int windowHeight) {
    resizeWindow(windowWidth, windowHeight);
    glutIdleFunc(nullptr);
    noteWorldSizeFrame();
    state = ProgramState{};
    state.worldWidth = worldWidth;
    state.worldHeight = worldHeight;
    onReshape(windowWidth, windowHeight);  // first reshape: centres, no restore
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    clearWorld();
    refreshSnapshot();
    forgetUndoHistory();
    reportGlErrors("test reset");
}

void finishTestCase() {
    glutIdleFunc(nullptr);
    settleGlut();
    noteWorldSizeFrame();
    if (worldSizeFrameDue != 0) {
        const std::int64_t wait = worldSizeFrameDue - elapsedMilliseconds();
        pumpEvents(int(std::max<std::int64_t>(wait, 0)) + 20);
        worldSizeFrameDue = 0;
    }
    // Closing the connection gives the selection up; Tessel's own copy stays.
    closeClipboard();
    openClipboard();
    resetProgram();
    settleGlut();
}

// The back buffer's lower-left width x height pixels, 1 where alpha is set.
static Cells readBackAlpha(int width, int height) {
    Cells cells(size_t(width) * height);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_ALPHA, GL_UNSIGNED_BYTE, cells.data());
    for (auto& cell : cells)
        cell = cell != 0;
    return cells;
}

Cells readWorld() {
    return readBackAlpha(state.worldWidth, state.worldHeight);
}

Cells readBackBuffer() {
    return readBackAlpha(state.windowWidth, state.windowHeight);
}

Cells readSnapshot(int* width, int* height) {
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

void writeWorld(const Cells& cells) {
    Cells alpha(cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        alpha[i] = cells[i] ? 255 : 0;
    glDrawBuffer(GL_BACK);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos2i(0, 0);
    glDrawPixels(state.worldWidth, state.worldHeight, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    glPopMatrix();
    // Written behind the engine's cell operations: the step must look at it all.
    markWholeWorldChanged();
}

bool Picture::isGrey(int x, int y) const {
    const unsigned char* p = at(x, y);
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
                sumX += x;
                sumY += y;
                ++*count;
            }
    if (*count == 0)
        return {NAN, NAN};
    return {float(sumX / *count), float(sumY / *count)};
}

Pointer pointerOverCell(Cell cell) {
    const Cells kept = readWorld();
    Cells lone(kept.size(), 0);
    lone[size_t(cell.y) * state.worldWidth + cell.x] = 1;
    writeWorld(lone);
    refreshSnapshot();
    drawView();
    int count = 0;
    const Point centre = greenCentre(readPicture(), &count);
    writeWorld(kept);
    refreshSnapshot();
    EXPECT_GT(count, 0) << "cell " << cell << " is not in the picture";
    if (count == 0)
        return {-1, -1};
    const int glY = int(std::lround(centre.y));
    return {int(std::lround(centre.x)), state.windowHeight - 1 - glY};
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
