// The colours of the states of rules with more than two: a Generations
// rule's dying states fade from the live cells' green towards the black
// background, WireWorld's heads, tails and wires each have a colour of
// their own. Two-state rules keep the view's one green (cellColor). The
// help (view/keytable.cpp) and README.md name these colours.
#pragma once

#include "rules/staterule.h"

#include <array>
#include <cstdint>

// A colour as the front buffer holds it, one byte a channel.
struct StateColour {
    unsigned char red;
    unsigned char green;
    unsigned char blue;
};

// Live cells, cellColor's green; dead cells show the background.
constexpr StateColour liveStateColour = {0, 255, 0};
constexpr StateColour backgroundColour = {0, 0, 0};
// How far the fade goes: the last dying state of a rule with many states
// keeps 255 - dyingFadeDepth of the green, visibly apart from the background.
constexpr int dyingFadeDepth = 192;
// WireWorld's electron heads, tails and wires.
constexpr StateColour wireWorldHeadColour = {160, 220, 255};  // blue-white
constexpr StateColour wireWorldTailColour = {255, 64, 0};     // red-orange
constexpr StateColour wireWorldWireColour = {224, 176, 32};   // copper-yellow

// The colour of `cellState` under `rule`: dead the background, alive (or a
// head) green (blue-white); Generations state k from 2 to C - 1 faded by
// (k - 1) * dyingFadeDepth / (C - 1) in quarters, rounded: green 255 less
// the whole of it, blue its quarters left over (0 to 3), so that every
// state of every rule has a colour of its own; WireWorld's tails and wires
// as above. A state beyond the rule's last shows as its last one. GL-free.
StateColour stateColour(const StateRule& rule, int cellState);

// Every alpha byte of the world (stateOfAlpha) as an RGBA texel in memory
// order: the state's colour, alpha 255, and 0 for dead cells. GL-free.
using StatePalette = std::array<std::uint32_t, 256>;
StatePalette statePalette(const StateRule& rule);

// Binds to GL_TEXTURE_2D a texture of the view's own, of the snapshot's
// size: each cell of the snapshot as its texel of statePalette(state.rule).
// It is written anew only when the snapshot, its size or the rule changed
// since the last call, so a stopped world costs nothing more.
void bindStateColours();
