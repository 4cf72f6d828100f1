// A plain CPU implementation of Generations rules and WireWorld to check
// the graphics card against, and the world read and written in states.
#pragma once

#include "rules/staterule.h"
#include "tests/support/glfixture.h"

// The world as one state per cell (0 dead, 1 alive, 2 and up as
// staterule.h numbers them), in the layout of readWorld.
using States = std::vector<unsigned char>;
States readWorldStates();
void writeWorldStates(const States& states);

// One generation of `states` on a width x height world whose outside is
// dead, or which wraps around when `wrap` is set, under a Generations rule
// or WireWorld: written from the rules' own definitions.
States stepStateReference(const States& states, int width, int height, bool wrap,
                          const StateRule& rule);

// A soup of every state of `rule`: about one cell in `oneIn` isn't dead,
// the others spread evenly over the states; the same for the same seed.
States randomStates(int width, int height, int oneIn, int stateCount, unsigned seed);

// The states of rows of text, top row first, placed with the lower-left
// corner of the text at (x0, y0) on an empty world: '.' dead, and for
// WireWorld 'H' head, 't' tail, '#' wire.
States wireWorldFromText(int width, int height, int x0, int y0,
                         std::initializer_list<const char*> rows);
