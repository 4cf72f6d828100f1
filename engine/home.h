// The world's home: where its cells live on the graphics card. The
// window's back buffer while the window covers the world, as Tessel always
// kept it; an offscreen framebuffer of the world's own size where the world
// must be larger than the window, or grow (the unbounded plane). Either way
// the step's passes, the edits and the read-backs go through the same
// calls, and the neighbours are counted in the home's stencil.
//
// Every engine operation that touches the world's pixels opens with
// enterWorld and closes with leaveWorld: in the back buffer these only
// choose GL_BACK, as Tessel's operations always did; an offscreen home is
// bound with a viewport and projection of its size, and leaveWorld puts
// back the window's framebuffer, viewport and projection, so that the view
// goes on drawing into the window's front buffer.
#pragma once

enum class WorldHome {
    backBuffer,   // the lower-left corner of the window's back buffer
    framebuffer,  // an offscreen framebuffer: colour with alpha, packed depth and stencil
};

// What an operation does with the world's pixels.
enum class WorldAccess {
    draw,
    read,
    drawAndRead,
};

// Where the world lives now.
WorldHome worldHome();

// Whether this driver offers offscreen homes: framebuffer objects (ARB or
// EXT, with packed depth and stencil). Needs the window's context.
bool offscreenHomesAvailable();

// Tests take the driver's offscreen homes away (`allowed` false), to see
// Tessel as on a driver without them: the world then stays in the back
// buffer, held while the window doesn't cover it.
void allowOffscreenHomes(bool allowed);

// The largest side an offscreen home may have on this driver.
int largestOffscreenSide();

// Tests choose the home the world lives in whatever the window: `forced`
// true keeps every world offscreen.
void forceOffscreenHome(bool forced);
bool offscreenHomeForced();

// Whether the world's home has the world's size: the back buffer always
// counts as fitting; an offscreen home fits when it is the world's size.
bool homeFitsWorld();

// Binds the world's buffers for `access` (see above). Calls nest; only the
// outermost pair binds and unbinds.
void enterWorld(WorldAccess access);
void leaveWorld();

// Gives the world an offscreen home of state.worldWidth x state.worldHeight,
// or moves it back into the back buffer. The cells of the old home are not
// carried over: the caller draws the snapshot, the generation on screen,
// into the new one (restoreWorld). False, with the home as it was, when the
// driver can't make an offscreen home of that size.
bool moveWorldHome(WorldHome home);

// Moves the world within an offscreen home of a new size: the home becomes
// `width` x `height` cells, and cell (x, y) of the world and of the snapshot
// becomes cell (x + dx, y + dy); cells that fall outside are dropped, new
// ones are dead. Sets state.worldWidth and worldHeight. False, changing
// nothing, when the home can't be had.
bool relocateWorld(int width, int height, int dx, int dy);
