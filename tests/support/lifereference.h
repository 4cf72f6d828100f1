// Plain CPU implementations of B3/S23 and of any rule of two states to
// check the graphics card against.
#pragma once

#include "tests/support/glfixture.h"

// One generation of `cells` (layout of readWorld) on a width x height
// world whose outside is dead, or which wraps around when `wrap` is set.
Cells stepReference(const Cells& cells, int width, int height, bool wrap);

// The same under `rule`, its tables applied directly: a dead cell is born
// when its neighbourhood is in rule.birth, a live one survives when it is in
// rule.survival.
Cells stepRuleReference(const Cells& cells, int width, int height, bool wrap, const Rule& rule);

// A soup with about one live cell in `oneIn`, the same for the same seed.
Cells randomCells(int width, int height, int oneIn, unsigned seed);

// Adds the live cells of `rowCount` rows of text, top row first, '*' or 'O'
// alive, with the lower-left corner of the text at (x0, y0); what falls
// outside the width x height world is dropped.
void addCellsFromText(Cells& cells, int width, int height, int x0, int y0,
                      const char* const* rows, int rowCount);

// Cells from rows of text, top row first, '*' or 'O' alive, placed with the
// lower-left corner of the text at (x0, y0) on an empty world.
Cells cellsFromText(int width, int height, int x0, int y0, std::initializer_list<const char*> rows);
