// The colours of the states in the picture: a Generations rule's dying
// states fading from the live green, WireWorld's heads, tails and wires,
// read back from the front buffer in the flat view (square, blobby and
// below zoom 1) and in perspective; two-state rules keep their green.
#include "app/shell.h"
#include "engine/undo.h"
#include "engine/world.h"
#include "tests/support/glfixture.h"
#include "view/view.h"

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using Rgb = std::array<int, 3>;

struct Shade {
    int cellState;
    Rgb colour;
};

struct RuleCase {
    const char* name;
    const char* rule;
    std::vector<Shade> shades;
};

void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr Rgb green = {0, 255, 0};
constexpr Rgb black = {0, 0, 0};

// Dying state k faded by (k - 1) * 192 / (C - 1) in quarters, rounded:
// green 255 less the whole, blue the quarters left over.
const RuleCase ruleCases[] = {
    {"Life", "B3/S23", {{1, green}}},
    {"LifeAsGenerations", "23/3/2", {{1, green}}},
    {"BriansBrain", "/2/3", {{1, green}, {2, {0, 159, 0}}}},
    {"StarWars", "345/2/4", {{1, green}, {2, {0, 191, 0}}, {3, {0, 127, 0}}}},
    {"States256", "23/3/256", {{1, green}, {2, {0, 255, 3}}, {128, {0, 160, 2}}, {255, {0, 64, 1}}}},
    {"WireWorld", "WireWorld",
     {{1, {160, 220, 255}}, {2, {255, 64, 0}}, {3, {224, 176, 32}}}},
};

// Each state fills a square of blockSide cells, the squares side by side
// in a row left of the world's centre: inside the window from zoom 1/2 to 8.
constexpr int blockSide = 5;
constexpr int blockGap = 2;
constexpr int firstBlockX = 100;
constexpr int blockY = 126;

int blockX(size_t index) {
    return firstBlockX + int(index) * (blockSide + blockGap);
}

// The middle cell of a block.
Cell blockCentre(size_t index) {
    return {blockX(index) + blockSide / 2, blockY + blockSide / 2};
}

void writeBlocks(const std::vector<Shade>& shades) {
    for (size_t i = 0; i < shades.size(); ++i)
        for (int y = blockY; y < blockY + blockSide; ++y)
            for (int x = blockX(i); x < blockX(i) + blockSide; ++x)
                setCell(x, y, shades[i].cellState);
    refreshSnapshot();
}

void useRule(const char* text) {
    const StateRuleReading reading = readStateRule(text);
    ASSERT_TRUE(reading.accepted) << reading.problem;
    state.rule = reading.rule;
}

Rgb colourAt(const Picture& picture, int x, int y) {
    const unsigned char* p = picture.at(x, y);
    return {p[0], p[1], p[2]};
}

// The pixel whose centre shows the centre of `cell` in the flat, unturned view.
std::pair<int, int> flatPixel(Cell cell) {
    const float halfWidth = float(state.windowWidth / 2);
    const float halfHeight = float(state.windowHeight / 2);
    const float x = halfWidth + state.zoom * (cell.x + 0.5f - halfWidth + state.offsetX);
    const float y = halfHeight + state.zoom * (cell.y + 0.5f - halfHeight + state.offsetY);
    return {int(std::floor(x)), int(std::floor(y))};
}

// The same in the perspective view, through the matrices the frame drew with.
std::pair<int, int> perspectivePixel(Cell cell) {
    const ViewFrame& frame = state.viewFrame;
    GLdouble x = 0, y = 0, z = 0;
    gluProject(cell.x + 0.5, cell.y + 0.5, 0.0, frame.modelview, frame.projection,
               frame.viewport, &x, &y, &z);
    return {int(std::floor(x)), int(std::floor(y))};
}

class StateColours : public GlTest, public ::testing::WithParamInterface<RuleCase> {};

// At zoom 2 every pixel is one cell's: the whole picture is the states'
// colours on their blocks and black everywhere else.
TEST_P(StateColours, SquareCellsShowEachStatesColour) {
    const RuleCase& c = GetParam();
    useRule(c.rule);
    writeBlocks(c.shades);
    onDisplay();
    const Picture picture = readPicture();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Cell cell{x / 2, y / 2};
            Rgb expected = black;
            for (size_t i = 0; i < c.shades.size(); ++i)
                if (cell.x >= blockX(i) && cell.x < blockX(i) + blockSide && cell.y >= blockY &&
                    cell.y < blockY + blockSide)
                    expected = c.shades[i].colour;
            ASSERT_EQ(colourAt(picture, x, y), expected) << "pixel " << x << ", " << y;
        }
}

struct ViewCase {
    const char* name;
    float zoom;
    GLenum filter;
};

// Blobby cells inside a block take exactly its colour; below zoom 1 the
// view's several passes a pixel show a pixel of a block in its colour.
TEST_P(StateColours, EveryFlatViewShowsEachStatesColourAtItsCells) {
    const RuleCase& c = GetParam();
    const ViewCase views[] = {
        {"blobby at zoom 8", 8.0f, GL_LINEAR},
        {"square at zoom 8", 8.0f, GL_NEAREST},
        {"square at zoom 1", 1.0f, GL_NEAREST},
        {"zoom 1/2", 0.5f, GL_NEAREST},
        {"blobby at zoom 1/2", 0.5f, GL_LINEAR},
    };
    useRule(c.rule);
    writeBlocks(c.shades);
    state.showGrid = false;
    for (const ViewCase& view : views) {
        SCOPED_TRACE(view.name);
        state.zoom = view.zoom;
        state.cellFilter = view.filter;
        onDisplay();
        const Picture picture = readPicture();
        for (size_t i = 0; i < c.shades.size(); ++i) {
            const auto [x, y] = flatPixel(blockCentre(i));
            EXPECT_EQ(colourAt(picture, x, y), c.shades[i].colour) << "state " << c.shades[i].cellState;
        }
    }
}

// In perspective each block's middle shows its colour, and the picture
// holds no colour but the states', the background and the grey border.
TEST_P(StateColours, PerspectiveShowsEachStatesColour) {
    const RuleCase& c = GetParam();
    useRule(c.rule);
    writeBlocks(c.shades);
    state.perspective = true;
    state.cameraZ = -80.0f;  // near enough that a block spans a few pixels
    onDisplay();
    const Picture picture = readPicture();
    std::set<Rgb> expected = {black};
    for (size_t i = 0; i < c.shades.size(); ++i) {
        const auto [x, y] = perspectivePixel(blockCentre(i));
        EXPECT_EQ(colourAt(picture, x, y), c.shades[i].colour) << "state " << c.shades[i].cellState;
        expected.insert(c.shades[i].colour);
    }
    std::set<Rgb> seen;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (!picture.isGrey(x, y))
                seen.insert(colourAt(picture, x, y));
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, StateColours, ::testing::ValuesIn(ruleCases),
                         [](const auto& info) { return std::string(info.param.name); });

using StateColourChanges = GlTest;

// A step moves the picture on: Brian's Brain's live cells are dying ones
// in the next generation, and those dead in the one after.
TEST_F(StateColourChanges, FollowTheStepsOfTheWorld) {
    useRule("/2/3");
    writeBlocks({{1, green}});
    const auto [x, y] = flatPixel(blockCentre(0));
    onDisplay();
    EXPECT_EQ(colourAt(readPicture(), x, y), green);
    // The snapshot, the picture, keeps the generation each step started from.
    const Rgb steps[] = {green, {0, 159, 0}, black};
    for (const Rgb& colour : steps) {
        stepGeneration();
        onDisplay();
        EXPECT_EQ(colourAt(readPicture(), x, y), colour);
    }
}

// The same cells in another rule's colours, with the snapshot unchanged.
TEST_F(StateColourChanges, FollowTheRule) {
    useRule("/2/3");
    writeBlocks({{2, {}}});
    onDisplay();
    const auto [x, y] = flatPixel(blockCentre(0));
    EXPECT_EQ(colourAt(readPicture(), x, y), (Rgb{0, 159, 0}));
    useRule("23/3/256");
    onDisplay();
    EXPECT_EQ(colourAt(readPicture(), x, y), (Rgb{0, 255, 3}));
    useRule("WireWorld");
    onDisplay();
    EXPECT_EQ(colourAt(readPicture(), x, y), (Rgb{255, 64, 0}));
}

// A frame of a stopped world draws the same picture again; a frame after
// the snapshot was refreshed from a changed world shows the change.
TEST_F(StateColourChanges, FollowARefreshOfTheSnapshot) {
    useRule("WireWorld");
    writeBlocks({{3, {}}});
    onDisplay();
    const Picture first = readPicture();
    onDisplay();
    EXPECT_EQ(readPicture().rgba, first.rgba);
    const Cell middle = blockCentre(0);
    setCell(middle.x, middle.y, 1);
    refreshSnapshot();
    onDisplay();
    const auto [x, y] = flatPixel(middle);
    EXPECT_EQ(colourAt(readPicture(), x, y), (Rgb{160, 220, 255}));
}

// A world of another size gets a texture of its size: every cell of a
// full world of tails shows, in a small world and then in the default one.
TEST_F(StateColourChanges, FollowTheWorldsSize) {
    for (int side : {64, 256}) {
        SCOPED_TRACE(side);
        resetProgram(side, side);
        useRule("WireWorld");
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                setCell(x, y, 2);
        refreshSnapshot();
        state.zoom = 1.0f;
        onDisplay();
        const Picture picture = readPicture();
        for (Cell cell : {Cell{0, 0}, Cell{side - 1, side - 1}, Cell{side / 2, 3}}) {
            const auto [x, y] = flatPixel(cell);
            EXPECT_EQ(colourAt(picture, x, y), (Rgb{255, 64, 0})) << cell;
        }
    }
}

// Under the rule of the most states every one of the 256 shows in a colour
// of its own, and the dying states still fade: green never rises from one
// to the next, and falls by 191 from the first to the last, which keeps
// clear of the background.
TEST_F(StateColourChanges, GiveEveryStateOfTheLargestRuleAColourOfItsOwn) {
    useRule("23/3/256");
    constexpr int side = 16;  // the states in a 16 x 16 block, state s at column s % 16
    const auto cellOf = [](int s) { return Cell{blockX(0) + s % side, blockY + s / side}; };
    for (int s = 0; s < 256; ++s)
        setCell(cellOf(s).x, cellOf(s).y, s);
    refreshSnapshot();
    onDisplay();
    const Picture picture = readPicture();
    std::vector<Rgb> colours;
    for (int s = 0; s < 256; ++s) {
        const auto [x, y] = flatPixel(cellOf(s));
        colours.push_back(colourAt(picture, x, y));
    }
    EXPECT_EQ(colours[0], black);
    EXPECT_EQ(colours[1], green);
    EXPECT_EQ(std::set<Rgb>(colours.begin(), colours.end()).size(), 256u);
    for (int s = 3; s < 256; ++s)
        EXPECT_LE(colours[size_t(s)][1], colours[size_t(s) - 1][1]) << "state " << s;
    EXPECT_EQ(colours[2][1] - colours[255][1], 191);
    EXPECT_EQ(colours[255][1], 64);
}

// A two-state picture after one of many states is the green one of old.
TEST_F(StateColourChanges, LeaveTwoStateRulesGreen) {
    writeBlocks({{1, green}});
    onDisplay();
    const Picture life = readPicture();
    useRule("WireWorld");
    onDisplay();
    EXPECT_NE(readPicture().rgba, life.rgba);
    useRule("B3/S23");
    onDisplay();
    EXPECT_EQ(readPicture().rgba, life.rgba);
}

}  // namespace
