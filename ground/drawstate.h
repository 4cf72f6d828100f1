// The state the Draw tool draws and the Toggle tool's cycle, for rules of
// any number of states; two-state rules draw and flip live cells only.
// GL-free.
#pragma once

#include "rules/staterule.h"

#include <string>

// The state Draw draws under `rule`: `chosen` while the rule has it, else
// alive.
int drawnState(int chosen, const StateRule& rule);

// The state after `chosen` for the state key: 1 to the rule's highest
// state, then 1 again.
int nextDrawState(int chosen, const StateRule& rule);

// The state a press of Toggle gives a cell in `cellState`: the next one
// up, the highest back to dead (two states: alive and dead flip).
int toggledState(int cellState, const StateRule& rule);

// The overlay's line on the state Draw draws, "Draws state 2 of 3 (k: next)"
// or for WireWorld "Draws wire (k: next)"; empty for a rule of two states.
std::string drawStateLine(int chosen, const StateRule& rule);
