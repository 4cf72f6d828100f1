// Boxes of cells in the world: read back, emptied, filled from a list.
// The editing commands lift and lay down the cells of a selection or a
// paste through these.
#pragma once

#include "ground/cell.h"
#include "engine/region.h"
#include "rules/staterule.h"

#include <vector>

// The cells of `box`, which lies inside the world, from the back buffer:
// one alpha byte each (stateOfAlpha), rows from the bottom. One read-back.
std::vector<unsigned char> readBoxCells(const CellBox& box);

// Makes every cell of `box` dead; the box is clipped to the world.
void clearBox(const CellBox& box);

// Gives the listed cells, all inside the world, one state in one draw.
void setCellsInState(const std::vector<Cell>& cells, int cellState);

// Makes the listed cells, all inside the world, alive in one draw.
inline void setCellsAlive(const std::vector<Cell>& cells) {
    setCellsInState(cells, aliveState);
}
