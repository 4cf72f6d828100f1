// The window and the world in its back buffer. The world survives there
// only where the window covers it, and a reshape may replace the whole
// back buffer; the snapshot then holds the only copy of the picture. The
// window's phase says which of these holds, and so what the next frame
// does with the world:
//
//   phase         the next frame                       left by
//   opening       steps or refreshes as steady         the window's first reshape (steady,
//                                                      or held), start-up's shrink (steady)
//   steady        steps at the speed, or refreshes a   a reshape (restoreDue or held),
//                 stale snapshot                       a world size (awaitingSize)
//   restoreDue    draws the world back from the        that frame, or a command
//                 snapshot, then goes on as steady     before it (steady)
//   awaitingSize  nothing: the snapshot is the old     the reshape, or a second
//                 world, to be stretched into the new  without one (restoreDue or held)
//   held          nothing: no step, refresh, edit or   a reshape that covers the world,
//                 save touches the back buffer         or a world size (restoreDue,
//                                                      awaitingSize)
//
// The world's generation against the counter is state.worldHolds; an edit
// waiting in the world for the next frame is state.snapshotStale. Every
// change of phase happens in this file, and so does the frame's part of
// the world (its steps and refreshes) and every change of the world's size.
#pragma once

#include <cstdint>

// How long a world size waits for the window system to give the window its
// size before the world is restored into the window as it is.
constexpr std::int64_t windowSizeWaitLimit = 1000;  // milliseconds

// The window system gave the window a size (the reshape callback). The
// first reshapes of an opening window only set up the view; any other
// restores the world in the next frame, or holds it when the window no
// longer covers it.
void noteWindowResized();

// A world size asked the window system for the window's new size: no step
// or refresh until the reshape comes, for at most windowSizeWaitLimit.
void awaitWindowSize();

// The next frame restores the world from the snapshot, with no reshape to
// wait for (a world size the window already has).
void requestRestore();

// Start-up asked the window to shrink: every reshape that follows restores
// the world, since which of them replace the back buffer is the window
// system's affair.
void noteStartUpShrink();

// Restores the world now when a restore is due: a command that came with
// the reshape, before its frame, acts on the world and not on what the
// window system left in the back buffer.
void takeDueRestore();

// Whether an edit may write the world: not while it is held because the
// window doesn't cover it, nor while the window takes a new world size and
// the world is cleared. A restore a reshape left due is taken first, so
// that the edit doesn't land in a back buffer the restore replaces.
bool canEditWorld();

// Call before an edit; false when the edit must not run (canEditWorld).
// While stopped after a step, brings the generation on screen back from
// the snapshot into the back buffer, so that the edit changes exactly what
// the user sees; the next step catches up. The same between the steps of a
// speed per second. While running at a speed per frame, edits act on the
// newest generation and this only says yes.
bool prepareEdit();

// Moves the world into the home it wants now, if that isn't the one it has:
// offscreen on the plane or where the window doesn't cover it, else the
// back buffer. The generation on screen comes along.
void settleWorldHome();

// The world's part of the frame: the restore a reshape asked for, then the
// steps the speed gives this frame, or else the refresh of a stale
// snapshot. Nothing while the window waits for its size or doesn't cover
// the world.
void updateWorldForFrame();

// One generation (stepGeneration), and the GL errors it left on stderr.
void stepWorld();

// Drains GL's error queue, one "%s: error - %s" line per error on stderr.
void reportGlErrors(const char* label);

// Gives the world a new size, as the "World size" menu does: zoom 1, the
// window asked for the same size (and never to be smaller), the world
// emptied with generation 0. The frame after the reshape draws the
// snapshot over the new world, stretched or shrunk when their sizes
// differ; a window that doesn't cover it holds it.
void resizeWorld(int width, int height);

// Sets the offsets that centre the world in the window (integer halves),
// dropping any panning.
void centreWorld();
