// Pattern files into the world: the parser's cells go to setCell.
#include "patterns/pattern.h"

#include "app/state.h"
#include "engine/world.h"

static void setLiveCell(void*, int x, int y) {
    setCell(x, y, true);
}

void loadPattern(const std::string& path, int ox, int oy) {
    readPatternFile(path.c_str(), ox, oy, state.worldWidth, state.worldHeight, setLiveCell,
                    nullptr);
}
