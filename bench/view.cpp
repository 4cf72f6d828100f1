// tesselbench's view figures: what drawing the picture of a stopped soup
// costs at zooms from 1 down to 1/256, against the one nearest sample per
// pixel the view took below zoom 1 before, which dropped lone cells. The
// two run in alternating blocks on the same world.
#include "bench/bench.h"

#include "ground/state.h"
#include "engine/world.h"
#include "view/view.h"

#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int viewSides[] = {1024, 2048};
constexpr float viewZooms[] = {1.0f, 0.5f, 0.25f, 0.125f, 1.0f / 64.0f, 1.0f / 256.0f};
constexpr int framesPerBlock = 10;

// The picture as drawView drew it below zoom 1 before: the world quad
// once, under the view's transform, unturned.
void drawOneSampleView() {
    glDrawBuffer(GL_FRONT);
    glClear(GL_COLOR_BUFFER_BIT);
    glPushMatrix();
    glLoadIdentity();
    const float pivotX = float(state.windowWidth / 2) - state.offsetX;
    const float pivotY = float(state.windowHeight / 2) - state.offsetY;
    glTranslatef(state.offsetX + pivotX, state.offsetY + pivotY, 0.0f);
    glScalef(state.zoom, state.zoom, 0.0f);
    glTranslatef(-pivotX, -pivotY, 0.0f);
    bindSnapshot();
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glAlphaFunc(GL_GREATER, 0.3f);
    glEnable(GL_ALPHA_TEST);
    glColor4fv(cellColor);
    drawWorldQuad(0, 0);
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

void runViews(void (*draw)(), double& time) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < framesPerBlock; ++i)
        draw();
    glFinish();
    time += secondsSince(start);
}

void drawTheView() {
    drawView();
}

}  // namespace

void measureViewZooms(double seconds) {
    std::printf("\nthe view of a stopped soup below zoom 1, milliseconds per picture:\n"
                "  side   zoom  samples  one sample  every cell  ratio\n");
    for (int side : viewSides) {
        prepareWorld(side, false);
        state.running = false;
        refreshSnapshot();
        for (float zoom : viewZooms) {
            state.zoom = zoom;
            state.showGrid = false;
            double before = 0.0, after = 0.0;
            long frames = 0;
            runViews(drawOneSampleView, before);  // warm up both
            runViews(drawTheView, after);
            before = after = 0.0;
            const Clock::time_point start = Clock::now();
            while (secondsSince(start) < seconds) {
                runViews(drawOneSampleView, before);
                runViews(drawTheView, after);
                frames += framesPerBlock;
            }
            std::printf("  %4d  1/%-4.0f  %7d  %10.3f  %10.3f  %5.2f\n", side, 1.0f / zoom,
                        samplesPerPixel(zoom, 0.0f), 1000.0 * before / frames,
                        1000.0 * after / frames, after / before);
        }
    }
}
