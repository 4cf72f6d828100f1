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
// change of phase happens in this file.
#pragma once

#include <cstdint>
#include <string>

enum class WindowPhase {
    opening,       // window just made: the reshapes of its setting up restore nothing
    steady,        // the window covers the world and the world is intact
    restoreDue,    // a reshape may have replaced the back buffer
    awaitingSize,  // a world size asked the window for its size
    held,          // the window doesn't cover the world: the world waits in the snapshot
};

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

// The frame's part before it steps: restores the world when a restore is
// due, and says whether the world may be stepped or refreshed this frame.
bool prepareWorldForFrame();

// Restores the world now when a restore is due: a command that came with
// the reshape, before its frame, acts on the world and not on what the
// window system left in the back buffer.
void takeDueRestore();

// The window doesn't cover the world, which waits in the snapshot.
bool worldHeld();

// The back buffer isn't the picture's world until a restore: one is due,
// the window is still to take a world size, or the world is held.
bool worldAwaitsRestore();

// The line that says why the world is held and what to do, for the overlay.
std::string heldWorldLine();

// Whether the window covers the world, so that the back buffer holds all of it.
bool windowCoversWorld();
