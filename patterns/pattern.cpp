// Pattern files into the world: the readers' cells are gathered as points
// and written in one draw, a few for a huge file.
#include "patterns/pattern.h"

#include "app/state.h"
#include "engine/world.h"

#include <vector>

namespace {

// Cells per draw: 32 MB of points, so that a file of any size costs bounded
// memory and a world of 1024 x 1024 still loads in one draw.
constexpr std::size_t cellsPerDraw = std::size_t(1) << 22;

void drawGathered(std::vector<GLfloat>& centres) {
    setLiveCells(centres.data(), int(centres.size() / 2));
    centres.clear();
}

void gatherCell(void* context, int x, int y) {
    std::vector<GLfloat>& centres = *static_cast<std::vector<GLfloat>*>(context);
    centres.push_back(GLfloat(x) + 0.5f);
    centres.push_back(GLfloat(y) + 0.5f);
    if (centres.size() == 2 * cellsPerDraw)
        drawGathered(centres);
}

}  // namespace

void loadPattern(const std::string& path, int ox, int oy) {
    std::vector<GLfloat> centres;
    readPatternFile(path.c_str(), ox, oy, state.worldWidth, state.worldHeight, gatherCell,
                    &centres);
    if (!centres.empty())
        drawGathered(centres);
}
