// The user's commands over the world: the simulation, the rule and the
// edges, the world's content and size, undo and redo. Keys and menus call
// these; each says in one line why it is refused, and every change of
// cells is one step of the undo history (world/change.h).
#pragma once

#include "ground/state.h"
#include "rules/rule.h"

#include <string_view>

// Space: stops a running simulation and computes one generation at once,
// one step of the undo history of its own. The next frame draws the
// snapshot this step took, the generation before the new one. A held world
// takes no step: the back buffer lacks what the window doesn't cover.
void stepOnce();

// "g": runs at the chosen speed (world/pacing.h), or stops. While the world
// is held, says whether it runs once the window covers it again.
void toggleRunning();

// "c": empties the world; the empty world counts as generation 0, the one
// the overlay names, so the next step catches up as after an edit.
void clearCells();

// "z": adds 10,000 cells at pseudo-random places to the generation on screen.
void scatterRandomCells();

// "l": the world emptied and the pattern file of the command line loaded
// again; without one there is nothing to reload.
void reloadPattern();

// The "World size" menu: a square world of `side`, one step of the undo
// history that keeps the world before (world/lifecycle.h's resizeWorld).
void chooseWorldSize(int side);

// Put a new rule or edge mode in force from the next step on. The hidden
// newest generation was computed under the old one, so while stopped (or
// between timed steps) the world goes back to the generation on screen
// first, as for an edit, and the next step computes under the new choice.
// A rule of fewer states makes the cells of the states it lacks dead, one
// step of the undo history; when the world takes no change now (said in
// one line) the rule in force stays and changeRule gives false.
bool changeRule(const StateRule& rule);
void changeEdgeMode(bool wrapEdges);

// The edge submenu's choice: "Die", "Wrap around", or "Unbounded", the
// plane that the world follows (world/plane.h); the same for the next step.
void chooseEdgeMode(EdgeMode mode);

// Puts the rule that `text` names (readStateRule's notations: two-state
// rules, Generations rules and WireWorld) in force from the next step on. A
// text it refuses prints one line on stderr, "tessel: " and the reason, and
// the rule in force stays. Returns whether the rule is in force.
bool chooseRule(std::string_view text);

// Take back the newest step that is done, or do again the newest undone
// one: the cells as they were, in the generation on screen, and the
// generation number with them. A running simulation stops first, which
// closes the run's step. Return false, changing nothing, with one line on
// stdout saying why: when there is no such step ("Nothing to undo",
// "Nothing to redo"), when a step is open (a stroke still held), while the
// world is held, or while it waits for a restore (a world size waiting for
// its window).
bool undoStep();
bool redoStep();
