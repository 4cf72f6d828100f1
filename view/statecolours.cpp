// The states' colours, and the texture of the snapshot in them that the
// view draws in place of the snapshot for rules of more than two states.
// Colour maps would do the mapping on the card, but this Mesa maps alpha
// wrongly through them and can crash copying with one; the mapping runs
// on the CPU instead, once per picture that changed.
#include "view/statecolours.h"

#include "engine/region.h"
#include "engine/world.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The fade in quarters, rounded: neighbouring states lie more than three
// quarters apart even among 256 states, where whole steps of green alone
// would give some two states one colour.
StateColour dyingColour(int cellState, int states) {
    const int steps = cellState - 1;
    const int quarters = (8 * steps * dyingFadeDepth + (states - 1)) / (2 * (states - 1));
    return {0, (unsigned char)(liveStateColour.green - quarters / 4),
            (unsigned char)(quarters % 4)};
}

StateColour wireWorldColour(int cellState) {
    switch (WireWorldState(cellState)) {
    case WireWorldState::empty:
        return backgroundColour;
    case WireWorldState::head:
        return wireWorldHeadColour;
    case WireWorldState::tail:
        return wireWorldTailColour;
    case WireWorldState::wire:
        break;
    }
    return wireWorldWireColour;
}

std::uint32_t texel(StateColour colour, unsigned char alpha) {
    const unsigned char bytes[4] = {colour.red, colour.green, colour.blue, alpha};
    std::uint32_t packed = 0;
    std::memcpy(&packed, bytes, sizeof packed);
    return packed;
}

// What the texture holds now.
struct ColourTexture {
    GLuint name = 0;
    int width = 0;
    int height = 0;
    std::uint64_t snapshotWrites = 0;
    StateRule rule;
    bool filled = false;  // the fields above describe its texels
};

ColourTexture texture;
std::vector<unsigned char> alphas;  // the snapshot read back, kept to save allocations
std::vector<std::uint32_t> texels;

bool textureIsCurrent(int width, int height) {
    return texture.filled && texture.width == width && texture.height == height &&
           texture.snapshotWrites == snapshotWrites() && texture.rule == state.rule;
}

// Reads the bound snapshot's alpha bytes into `alphas`.
void readSnapshotAlphas(int width, int height) {
    alphas.resize(std::size_t(width) * std::size_t(height));
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alphas.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
}

void writeTexels(int width, int height) {
    const StatePalette palette = statePalette(state.rule);
    texels.resize(alphas.size());
    std::transform(alphas.begin(), alphas.end(), texels.begin(),
                   [&palette](unsigned char alpha) { return palette[alpha]; });
    GLint unpackAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (texture.width == width && texture.height == height && texture.filled)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                        texels.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
}

}  // namespace

StateColour stateColour(const StateRule& rule, int cellState) {
    const int shown = std::clamp(cellState, 0, highestState(rule));
    if (shown == deadState)
        return backgroundColour;
    if (rule.kind == StateKind::wireWorld)
        return wireWorldColour(shown);
    if (shown == aliveState)
        return liveStateColour;
    return dyingColour(shown, rule.states);
}

StatePalette statePalette(const StateRule& rule) {
    StatePalette palette{};
    for (int alpha = 0; alpha < 256; ++alpha)
        palette[std::size_t(alpha)] =
            texel(stateColour(rule, stateOfAlpha((unsigned char)alpha)), alpha == 0 ? 0 : 255);
    return palette;
}

void bindStateColours() {
    bindSnapshot();
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    const bool current = textureIsCurrent(width, height);
    if (!current && width > 0 && height > 0)
        readSnapshotAlphas(width, height);
    if (texture.name == 0)
        glGenTextures(1, &texture.name);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    if (current || width <= 0 || height <= 0)
        return;
    writeTexels(width, height);
    texture = {texture.name, width, height, snapshotWrites(), state.rule, true};
}
