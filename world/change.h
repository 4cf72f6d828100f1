// Every command that changes cells goes through this file, and nothing else
// opens or closes a step of the undo history (engine/undo.h). Each call
// makes sure the world takes the change (saying in one line why not),
// keeps the cells the change may write, runs it and closes its step, so
// that no change can escape the history, whatever order events come in.
// Changes made inside a long change (a held stroke, a run) join its step.
#pragma once

#include "ground/cell.h"

#include <functional>
#include <initializer_list>
#include <string>

// Whether the world takes a command now: not while it is held because the
// window doesn't cover it, nor while the window takes a new world size and
// the world is cleared. A restore a reshape left due is taken first. Says
// why not in one line on stdout.
bool worldTakesCommand();

// One line on stdout on why the world takes no command now.
void tellWhyWorldTakesNoCommand();

// That line itself, without printing it.
std::string whyWorldTakesNoCommand();

// Whether a refused change says why: a command does; the events of a
// gesture, many a second, don't.
enum class Refusal {
    told,
    silent,
};

// An edit of the generation on screen that may write the cells of `boxes`:
// the generation on screen comes back first (prepareEdit), the next frame
// shows the change. False, and nothing changed, when the world takes none.
bool changeBoxes(std::initializer_list<CellBox> boxes, const std::function<void()>& change,
                 Refusal refusal = Refusal::told);

// The same, silent, for a piece of a stroke that may write the cells of a
// straight line from `from` to `to` (drawStroke's).
bool changeAlongLine(Cell from, Cell to, const std::function<void()>& change);

// What a change that may write any cell asks of the world before it runs.
enum class WorldChange {
    anew,          // steps the world or writes it anew (Space, "c", "l"): the world
                   // must take commands; the change marks the snapshot itself
    onShown,       // adds to the generation on screen ("z"), brought back first
    newSize,       // gives the world a new size: taken in every phase
};

// A change that may write any cell of the world, as one step.
bool changeWholeWorld(WorldChange kind, const std::function<void()>& change);

// A change that goes on over many events, one step from its begin to its
// end: a drawing gesture held down, or a run (which keeps the whole world).
// A stroke's begin while one is held, and its end without one, do nothing;
// a run's begin and end come in pairs (world/pacing.cpp), and so do an
// open's that gives the world a new size, from the size change until the
// file's cells are in the new world (world/open.cpp).
enum class LongChange {
    stroke,
    run,
    open,
};
void beginLongChange(LongChange kind);
void endLongChange(LongChange kind);

// Whether a stroke is held: its step is open.
bool strokeHeld();
