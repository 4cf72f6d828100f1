// tesselbench's view figures: what drawing the picture of a stopped soup
// costs at zooms from 1 down to 1/256, against the one nearest sample per
// pixel the view took below zoom 1 before, which dropped lone cells. The
// two run in alternating blocks on the same world. Then the colours of the
// states of a Generations rule, Brian's Brain against Life.
#include "bench/bench.h"

#include "app/shell.h"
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

namespace {

constexpr int colourSide = 1024;
constexpr int colourRounds = 3;

// The rules side by side: Conway's, drawn from the snapshot, and Brian's
// Brain, whose dying cells the view draws from its texture of colours.
StateRule colourRule(int kind) {
    return kind == 0 ? StateRule(conwayRule) : readStateRule("/2/3").rule;
}

void prepareColourWorld(int kind, int perFrame) {
    prepareWorld(colourSide, false);
    state.rule = colourRule(kind);
    state.speed = perFrame == 1 ? fullSpeed : fullSpeed + 4;  // 1 or 16 a frame
    onDisplay();  // the plan's trial and the first texture, untimed
}

// The program's frames, overlay off, each rule from the same fresh soup in
// alternating rounds: generations per second for each.
void measureColourFrames(int perFrame, double seconds) {
    double time[2] = {0.0, 0.0};
    long generations[2] = {0, 0};
    for (int round = 0; round < colourRounds; ++round)
        for (int kind = 0; kind < 2; ++kind) {
            prepareColourWorld(kind, perFrame);
            const Clock::time_point start = Clock::now();
            while (secondsSince(start) < seconds / colourRounds) {
                onDisplay();
                generations[kind] += perFrame;
            }
            glFinish();
            time[kind] += secondsSince(start);
        }
    const double life = generations[0] / time[0];
    const double brain = generations[1] / time[1];
    std::printf("  %-19d  %10.1f  %14.1f  %5.2f\n", perFrame, life, brain, brain / life);
}

// The step alone, blocks of 16 and glFinish, each rule from the same fresh
// soup in alternating rounds: what the frames would be without a picture.
void measureColourSteps(double seconds) {
    constexpr int block = 16;
    double time[2] = {0.0, 0.0};
    long generations[2] = {0, 0};
    for (int round = 0; round < colourRounds; ++round)
        for (int kind = 0; kind < 2; ++kind) {
            prepareColourWorld(kind, 1);
            const Clock::time_point start = Clock::now();
            while (secondsSince(start) < seconds / colourRounds) {
                for (int i = 0; i < block; ++i)
                    stepGeneration();
                glFinish();
                generations[kind] += block;
            }
            time[kind] += secondsSince(start);
        }
    const double life = generations[0] / time[0];
    const double brain = generations[1] / time[1];
    std::printf("  %-19s  %10.1f  %14.1f  %5.2f\n", "step alone", life, brain, brain / life);
}

// drawView alone, milliseconds a picture: after a step, so that the
// snapshot is new (the colours are written anew), and stopped.
void measureColourPictures(bool stepped, double seconds) {
    double time[2] = {0.0, 0.0};
    long pictures[2] = {0, 0};
    for (int round = 0; round < colourRounds; ++round)
        for (int kind = 0; kind < 2; ++kind) {
            prepareColourWorld(kind, 1);
            state.running = false;
            const Clock::time_point start = Clock::now();
            while (secondsSince(start) < seconds / colourRounds) {
                if (stepped)
                    stepGeneration();
                glFinish();
                const Clock::time_point picture = Clock::now();
                drawView();
                glFinish();
                time[kind] += secondsSince(picture);
                pictures[kind] += 1;
            }
        }
    const double life = 1000.0 * time[0] / pictures[0];
    const double brain = 1000.0 * time[1] / pictures[1];
    std::printf("  %-20s  %9.3f  %13.3f  %+9.3f\n", stepped ? "after each step" : "stopped", life,
                brain, brain - life);
}

}  // namespace

void measureStateColours(double seconds) {
    std::printf("\nthe colours of many states: Life against Brian's Brain (/2/3), a %dx%d soup,"
                " overlay off\n  %-19s  %10s  %14s  %5s\n",
                colourSide, colourSide, "generations a frame", "Life gen/s", "Brian's gen/s",
                "ratio");
    for (int perFrame : {1, 16})
        measureColourFrames(perFrame, seconds);
    measureColourSteps(seconds);
    std::printf("  drawView alone, ms a picture:\n  %-20s  %9s  %13s  %9s\n", "", "Life",
                "Brian's Brain", "more");
    for (bool stepped : {true, false})
        measureColourPictures(stepped, seconds);
    state = ProgramState{};
}
