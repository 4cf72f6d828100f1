// The generation step on the graphics card against the CPU reference.
#include "engine/world.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"

#include <string>

namespace {

using Step = GlTest;

// Each case starts both the card's world and a CPU world from the same cells, steps them side by
// side and compares the whole grid after every generation. The single tests further down instead
// check known shapes and positions, and how the world, its snapshot and the generation counter
// relate after a step. The start function gets the world's size, so a pattern can be placed
// relative to the middle or to an edge.
struct EvolutionCase {
    const char* name;
    int width;
    int height;
    bool wrap;
    int generations;
    Cells (*start)(int width, int height);
};

Cells singleCell(int w, int h) { return cellsFromText(w, h, 10, 10, {"*"}); }
Cells block(int w, int h) { return cellsFromText(w, h, 10, 10, {"**", "**"}); }
Cells blinker(int w, int h) { return cellsFromText(w, h, 10, 10, {"***"}); }
Cells glider(int w, int h) { return cellsFromText(w, h, 10, 10, {".*.", "..*", "***"}); }
Cells rPentomino(int w, int h) { return cellsFromText(w, h, w / 2, h / 2, {".**", "**.", ".*."}); }
Cells soup(int w, int h) { return randomCells(w, h, 3, 7); }
// Heads up and to the right, so it meets the top and right edges.
Cells gliderNearCorner(int w, int h) { return cellsFromText(w, h, w - 8, h - 8, {".**", "*.*", "..*"}); }

// GoogleTest finds this by argument-dependent lookup, so a failure prints the case's name rather
// than the struct's raw bytes.
void PrintTo(const EvolutionCase& c, std::ostream* out) {
    *out << c.name;
}

// The name becomes part of the test's name, so it must be unique in the suite and hold no spaces
// or punctuation.
std::string caseName(const ::testing::TestParamInfo<EvolutionCase>& info) {
    return info.param.name;
}

class Evolution : public GlTest, public ::testing::WithParamInterface<EvolutionCase> {};

// Every generation of the card must equal the reference's.
TEST_P(Evolution, MatchesReferenceEveryGeneration) {
    const EvolutionCase& c = GetParam();
    resetProgram(c.width, c.height);
    state.wrapEdges = c.wrap;
    Cells expected = c.start(c.width, c.height);
    writeWorld(expected);
    // The reference advances from its own last result, not from what was read back. The first
    // wrong generation ends the test, since later ones would differ merely as a consequence.
    for (int g = 1; g <= c.generations; ++g) {
        stepGeneration();
        expected = stepReference(expected, c.width, c.height, c.wrap);
        ASSERT_EQ(readWorld(), expected) << "generation " << g;
    }
    EXPECT_EQ(state.generation, c.generations);
}

// The corner glider starts in columns 32 to 34 and rows 22 to 24 of a 40 x 30 world. At one cell
// per four generations it touches column 39 and row 29 after 20, so the other 20 play out at the
// edges.
INSTANTIATE_TEST_SUITE_P(
    Patterns, Evolution,
    ::testing::Values(EvolutionCase{"SingleCellDies", 32, 32, false, 1, singleCell},
                      EvolutionCase{"BlockStays", 32, 32, false, 3, block},
                      EvolutionCase{"BlinkerOscillates", 32, 32, false, 4, blinker},
                      EvolutionCase{"GliderFourPhases", 32, 32, false, 8, glider},
                      EvolutionCase{"RPentomino", 256, 256, false, 400, rPentomino},
                      EvolutionCase{"SoupDie", 200, 120, false, 100, soup},
                      EvolutionCase{"SoupWrap", 200, 120, true, 100, soup},
                      EvolutionCase{"GliderAtCornerDie", 40, 30, false, 40, gliderNearCorner},
                      EvolutionCase{"GliderAtCornerWrap", 40, 30, true, 40, gliderNearCorner}),
    caseName);

TEST_F(Step, StillLifeAndOscillatorShapes) {
    resetProgram(32, 32);
    writeWorld(block(32, 32));
    stepGeneration();
    EXPECT_EQ(readWorld(), block(32, 32));

    // The row at y 10, x 10 to 12, turns into the column at x 11, y 9 to 11, hence the corner (11,
    // 9).
    writeWorld(blinker(32, 32));
    stepGeneration();
    EXPECT_EQ(readWorld(), cellsFromText(32, 32, 11, 9, {"*", "*", "*"}));
    stepGeneration();
    EXPECT_EQ(readWorld(), blinker(32, 32));
}

// The text's last line is the lowest row, so this glider moves right and down: x 10 becomes 11, y
// 10 becomes 9.
TEST_F(Step, GliderReturnsShiftedAfterFourGenerations) {
    resetProgram(32, 32);
    writeWorld(glider(32, 32));
    for (int i = 0; i < 4; ++i)
        stepGeneration();
    EXPECT_EQ(readWorld(), cellsFromText(32, 32, 11, 9, {".*.", "..*", "***"}));
}

// Adds up the cell values, which is a count only while a live cell is 1.
int liveCount(const Cells& cells) {
    int count = 0;
    for (unsigned char cell : cells)
        count += cell;
    return count;
}

// A glider moving right along the middle row meets the right edge.
Cells gliderHeadingRight(int w, int h) {
    return cellsFromText(w, h, w - 6, h / 2, {"..*", "*.*", ".**"});
}

// The glider starts at column 18. Had it wrapped, 40 generations would have carried it ten columns
// on, to columns 4 to 6, and failed the check.
TEST_F(Step, DieEdgeCutsGliderOff) {
    resetProgram(24, 16);
    writeWorld(gliderHeadingRight(24, 16));
    for (int i = 0; i < 40; ++i)
        stepGeneration();
    // What is left is debris stuck at the edge, never a glider on the left.
    for (const Cell& cell : liveCells(readWorld(), 24))
        EXPECT_GE(cell.x, 18) << cell;
}

// 24 generations move the glider six cells, from column 18 to 24, which wraps to 0. It is then
// back in its first phase, with five cells in columns 0 to 2.
TEST_F(Step, WrapEdgeBringsGliderBackOnTheLeft) {
    resetProgram(24, 16);
    state.wrapEdges = true;
    writeWorld(gliderHeadingRight(24, 16));
    for (int i = 0; i < 24; ++i)
        stepGeneration();
    const Cells world = readWorld();
    EXPECT_EQ(liveCount(world), 5);
    bool onTheLeft = false;
    for (const Cell& cell : liveCells(world, 24))
        onTheLeft = onTheLeft || cell.x < 6;
    EXPECT_TRUE(onTheLeft);
}

TEST_F(Step, StepLeavesSnapshotOneGenerationBehind) {
    resetProgram(32, 32);
    const Cells start = glider(32, 32);
    writeWorld(start);
    stepGeneration();
    EXPECT_EQ(readSnapshot(), start);
    EXPECT_EQ(readWorld(), stepReference(start, 32, 32, false));
    EXPECT_EQ(state.generation, 1);
}

// The snapshot was texture name 0, so any other texture bound in its
// place was stepped, restored and counted as the world.
TEST_F(Step, ATextureBoundElsewhereDoesntTakeTheSnapshotsPlace) {
    const Cells start = cellsFromText(256, 256, 40, 40, {".*.", "..*", "***"});
    writeWorld(start);
    GLuint other = 0;
    glGenTextures(1, &other);
    const Cells full(16 * 16, 255);
    for (int i = 0; i < 3; ++i) {
        // Bound anew before every step, as a step may leave another texture bound.
        glBindTexture(GL_TEXTURE_2D, other);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 16, 16, 0, GL_ALPHA, GL_UNSIGNED_BYTE, full.data());
        stepGeneration();
    }
    glDeleteTextures(1, &other);
    Cells expected = start;
    for (int i = 0; i < 3; ++i)
        expected = stepReference(expected, 256, 256, false);
    EXPECT_EQ(readWorld(), expected);
    // After three steps the world is at generation 3 and the snapshot at 2.
    EXPECT_EQ(readSnapshot(), stepReference(stepReference(start, 256, 256, false), 256, 256, false));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
