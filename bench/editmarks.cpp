// tesselbench's editing-mark figures: what the selection's outline and
// fill and a floating paste add to the picture of a stopped soup, against
// the picture without them. The ways run in alternating blocks on the
// same world.
#include "bench/bench.h"

#include "ground/state.h"
#include "edit/paste.h"
#include "engine/cellbox.h"
#include "engine/world.h"
#include "view/view.h"

#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int marksSide = 1024;
constexpr int framesPerBlock = 10;

struct Marks {
    const char* name;
    CellBox selection;
    int pasteSide;  // a paste of the soup's lower-left pasteSide x pasteSide cells; 0 for none
};

const Marks marksTable[] = {
    {"a selection of 64 x 64", {480, 480, 64, 64}, 0},
    {"a selection of the world", {0, 0, marksSide, marksSide}, 0},
    {"a paste of 64 x 64 cells", {0, 0, 0, 0}, 64},
    {"a paste of 256 x 256 cells", {0, 0, 0, 0}, 256},
    {"a paste of 1024 x 1024 cells", {0, 0, 0, 0}, 1024},
};

double timeBlock(const EditState& edit) {
    state.edit = edit;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < framesPerBlock; ++i)
        drawView();
    glFinish();
    return secondsSince(start);
}

EditState editWith(const Marks& marks) {
    EditState edit;
    edit.selection = marks.selection;
    if (marks.pasteSide > 0) {
        const CellBox box{0, 0, marks.pasteSide, marks.pasteSide};
        std::vector<unsigned char> cells = readBoxCells(box);
        turnAlphasIntoStates(cells);
        edit.paste = floatPatch(patchFromBytes(cells.data(), box.width, box.height, false));
    }
    return edit;
}

}  // namespace

void measureEditMarks(double seconds) {
    std::printf("\nthe picture of a stopped %d x %d soup with editing marks, milliseconds per "
                "picture:\n  marks                           live cells  without   with  ratio\n",
                marksSide, marksSide);
    prepareWorld(marksSide, false);
    state.running = false;
    refreshSnapshot();
    state.pointerX = state.windowWidth / 4;
    state.pointerY = state.windowHeight / 4;
    for (const Marks& marks : marksTable) {
        const EditState plain;
        const EditState marked = editWith(marks);
        double without = timeBlock(plain), with = timeBlock(marked);  // warm up both
        without = with = 0.0;
        long frames = 0;
        const Clock::time_point start = Clock::now();
        while (secondsSince(start) < seconds) {
            without += timeBlock(plain);
            with += timeBlock(marked);
            frames += framesPerBlock;
        }
        std::printf("  %-30s  %10zu  %7.3f  %5.3f  %5.2f\n", marks.name,
                    marked.paste.patch.live.size(), 1000.0 * without / frames,
                    1000.0 * with / frames, with / without);
    }
    state.edit = EditState{};
}
