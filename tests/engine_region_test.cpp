// The step confined to the active region against the CPU reference: sparse
// patterns, tile borders, the wrapped edges, and edits the region must see.
#include "engine/region.h"
#include "engine/world.h"
#include "tests/fixtures/lifepatterns.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"

#include <cctype>
#include <string>

namespace {

using Region = GlTest;

Cells gliderAt(int w, int h, int x, int y) {
    Cells cells(size_t(w) * h);
    addCellsFromText(cells, w, h, x, y, gliderRows, gliderRowCount);
    return cells;
}

// The reference's next generation, and the snapshot must show the one before.
void expectStepMatches(Cells& expected, int g) {
    const Cells before = expected;
    stepGeneration();
    expected = stepRuleReference(expected, state.worldWidth, state.worldHeight, state.wrapEdges,
                                 state.rule.rule);
    ASSERT_EQ(readWorld(), expected) << "generation " << g;
    ASSERT_EQ(readSnapshot(), before) << "snapshot at generation " << g;
}

// Generations `first` to `last`, each checked as above.
void expectStepsMatch(Cells& expected, int first, int last) {
    for (int g = first; g <= last; ++g)
        ASSERT_NO_FATAL_FAILURE(expectStepMatches(expected, g));
}

struct SparseCase {
    const char* name;
    int width;
    int height;
    bool wrap;
    int generations;
    Cells (*start)(int width, int height);
};

void PrintTo(const SparseCase& c, std::ostream* out) {
    *out << c.name;
}

// Down and to the left from the middle: over tile borders and, in wrap
// mode, out over the bottom-left corner and in at the top right.
Cells gliderToCorner(int w, int h) {
    Cells cells(size_t(w) * h);
    const char* rows[] = {"OOO", "O..", ".O."};
    addCellsFromText(cells, w, h, w / 2, h / 2, rows, 3);
    return cells;
}
// Straight over the bottom edge and, in wrap mode, in at the top.
Cells gliderOverEdge(int w, int h) {
    return gliderAt(w, h, 70, 6);
}
// Two gliders far apart: the region falls into separate boxes.
Cells twoGliders(int w, int h) {
    Cells cells = gliderAt(w, h, 20, 200);
    addCellsFromText(cells, w, h, 200, 40, gliderRows, gliderRowCount);
    return cells;
}
Cells rPentomino(int w, int h) {
    Cells cells(size_t(w) * h);
    addCellsFromText(cells, w, h, w / 2, h / 2, rPentominoRows, rPentominoRowCount);
    return cells;
}
// Its gliders leave over the bottom and right edges, or come back round.
Cells gosperGun(int w, int h) {
    Cells cells(size_t(w) * h);
    addCellsFromText(cells, w, h, 10, h - 20, gosperGunRows, gosperGunRowCount);
    return cells;
}
// A soup in one corner: a busy region that grows and shrinks.
Cells cornerSoup(int w, int h) {
    const Cells soup = randomCells(w, h, 3, 11);
    Cells cells(size_t(w) * h);
    for (int y = 0; y < h / 4; ++y)
        for (int x = 0; x < w / 4; ++x)
            cells[size_t(y) * w + x] = soup[size_t(y) * w + x];
    return cells;
}
Cells wholeSoup(int w, int h) {
    return randomCells(w, h, 3, 5);
}

class Sparse : public GlTest, public ::testing::WithParamInterface<SparseCase> {};

// Every generation and its snapshot equal the reference's.
TEST_P(Sparse, MatchesReferenceEveryGeneration) {
    const SparseCase& c = GetParam();
    resetProgram(c.width, c.height);
    state.wrapEdges = c.wrap;
    Cells expected = c.start(c.width, c.height);
    writeWorld(expected);
    ASSERT_NO_FATAL_FAILURE(expectStepsMatch(expected, 1, c.generations));
}

// Sizes that aren't multiples of the tile side leave narrow tiles at the
// right and top, next to the left and bottom ones when wrapping.
INSTANTIATE_TEST_SUITE_P(
    Patterns, Sparse,
    ::testing::Values(SparseCase{"GliderToCornerDie", 256, 256, false, 400, gliderToCorner},
                      SparseCase{"GliderToCornerWrap", 256, 256, true, 600, gliderToCorner},
                      SparseCase{"GliderOverEdgeNarrowTilesWrap", 200, 150, true, 400, gliderOverEdge},
                      SparseCase{"GliderToCornerNarrowTilesWrap", 150, 106, true, 500, gliderToCorner},
                      SparseCase{"TwoGlidersWrap", 256, 256, true, 300, twoGliders},
                      SparseCase{"RPentominoDie", 256, 256, false, 500, rPentomino},
                      SparseCase{"RPentominoWrap", 160, 160, true, 500, rPentomino},
                      SparseCase{"GosperGunDie", 256, 256, false, 300, gosperGun},
                      SparseCase{"GosperGunWrap", 200, 180, true, 300, gosperGun},
                      SparseCase{"CornerSoupDie", 256, 256, false, 200, cornerSoup},
                      SparseCase{"CornerSoupWrap", 256, 256, true, 200, cornerSoup},
                      SparseCase{"WholeSoupNarrowTilesWrap", 200, 120, true, 100, wholeSoup}),
    [](const ::testing::TestParamInfo<SparseCase>& info) { return std::string(info.param.name); });

struct RuleCase {
    int rule;  // index into namedRules
    bool wrap;
};

void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << namedRules[c.rule].notation << (c.wrap ? " wrap" : " die");
}

std::vector<RuleCase> ruleCases() {
    std::vector<RuleCase> cases;
    for (int rule = 0; rule < namedRuleCount; ++rule)
        for (bool wrap : {false, true})
            cases.push_back({rule, wrap});
    return cases;
}

class SparseRule : public GlTest, public ::testing::WithParamInterface<RuleCase> {};

// A small blob near a corner under every rule of the menu: the fast
// spreaders (Seeds, Maze) grow by a cell a generation, as fast as a region
// can, and over the edges when they wrap.
TEST_P(SparseRule, MatchesReferenceEveryGeneration) {
    const RuleCase& c = GetParam();
    resetProgram(256, 256);
    state.wrapEdges = c.wrap;
    state.rule = readRule(namedRules[c.rule].notation).rule;
    const Cells soup = randomCells(256, 256, 2, 21);
    Cells expected(256 * 256);
    for (int y = 240; y < 252; ++y)
        for (int x = 4; x < 16; ++x)
            expected[size_t(y) * 256 + x] = soup[size_t(y) * 256 + x];
    writeWorld(expected);
    ASSERT_NO_FATAL_FAILURE(expectStepsMatch(expected, 1, 100));
}

INSTANTIATE_TEST_SUITE_P(Rules, SparseRule, ::testing::ValuesIn(ruleCases()),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                             std::string name = namedRules[info.param.rule].notation;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name + (info.param.wrap ? "Wrap" : "Die");
                         });

// An edit made by one of the engine's cell operations, and what it does to cells.
struct EditCase {
    const char* name;
    void (*edit)();
    void (*reference)(Cells& cells, int width);
};

void setCells(Cells& cells, int width, std::initializer_list<Cell> list) {
    for (const Cell& cell : list)
        cells[size_t(cell.y) * width + cell.x] = 1;
}

// Each puts a block (a still life) or a blinker far from the glider.
void editSetCell() {
    for (Cell cell : {Cell{200, 30}, Cell{201, 30}, Cell{200, 31}, Cell{201, 31}})
        setCell(cell.x, cell.y, true);
}
void referenceSetCell(Cells& cells, int w) {
    setCells(cells, w, {{200, 30}, {201, 30}, {200, 31}, {201, 31}});
}
void editPlantSeed() {
    const Cell block[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    plantSeed(block, 4, 230, 220);
}
void referencePlantSeed(Cells& cells, int w) {
    setCells(cells, w, {{230, 220}, {231, 220}, {230, 221}, {231, 221}});
}
// The batch the pattern loader draws: a block.
void editSetLiveCells() {
    const GLfloat centres[] = {100.5f, 20.5f, 101.5f, 20.5f, 100.5f, 21.5f, 101.5f, 21.5f};
    setLiveCells(centres, 4);
}
void referenceSetLiveCells(Cells& cells, int w) {
    setCells(cells, w, {{100, 20}, {101, 20}, {100, 21}, {101, 21}});
}
// A vertical stroke writes the cells from one centre to the other, both
// ends included: a column of four.
void editStroke() {
    drawStroke(180, 100, 180, 103, true);
}
void referenceStroke(Cells& cells, int w) {
    setCells(cells, w, {{180, 100}, {180, 101}, {180, 102}, {180, 103}});
}

const EditCase editCases[] = {
    {"setCell", editSetCell, referenceSetCell},
    {"plantSeed", editPlantSeed, referencePlantSeed},
    {"setLiveCells", editSetLiveCells, referenceSetLiveCells},
    {"drawStroke", editStroke, referenceStroke},
};

// Into tiles the region had left inactive, between steps while running.
TEST_F(Region, EditsIntoInactiveTilesWhileRunningAreStepped) {
    for (bool wrap : {false, true})
        for (const EditCase& c : editCases) {
            SCOPED_TRACE(std::string(c.name) + (wrap ? " wrap" : " die"));
            resetProgram(256, 256);
            state.wrapEdges = wrap;
            Cells expected = gliderAt(256, 256, 20, 200);
            writeWorld(expected);
            ASSERT_NO_FATAL_FAILURE(expectStepsMatch(expected, 1, 40));
            c.edit();
            c.reference(expected, 256);
            ASSERT_EQ(readWorld(), expected) << "the edit itself";
            ASSERT_NO_FATAL_FAILURE(expectStepsMatch(expected, 41, 120));
        }
}

// While stopped the frame copies the edited world into the snapshot; the
// next run must step the edit too.
TEST_F(Region, EditsIntoInactiveTilesWhileStoppedAreStepped) {
    for (const EditCase& c : editCases) {
        SCOPED_TRACE(c.name);
        resetProgram(256, 256);
        Cells expected = gliderAt(256, 256, 20, 200);
        writeWorld(expected);
        ASSERT_NO_FATAL_FAILURE(expectStepsMatch(expected, 1, 40));
        c.edit();
        c.reference(expected, 256);
        refreshSnapshot();  // the stopped frame's refresh
        ASSERT_EQ(readSnapshot(), expected);
        ASSERT_NO_FATAL_FAILURE(expectStepsMatch(expected, 41, 100));
    }
}

// Scattered cells land anywhere in the world.
TEST_F(Region, ScatteredCellsWhileRunningAreStepped) {
    resetProgram(256, 256);
    Cells expected = gliderAt(256, 256, 20, 200);
    writeWorld(expected);
    ASSERT_NO_FATAL_FAILURE(expectStepsMatch(expected, 1, 40));
    scatterCells(300);
    expected = readWorld();
    ASSERT_GT(liveCells(expected, 256).size(), 250u);
    ASSERT_NO_FATAL_FAILURE(expectStepsMatch(expected, 41, 100));
}

// Once everything has died the region is empty; cells drawn then, or after
// `c`, must still come to life.
TEST_F(Region, WorldThatDiesOutAndIsRedrawn) {
    for (bool clearFirst : {false, true}) {
        SCOPED_TRACE(clearFirst ? "after clearWorld" : "drawn into the dead world");
        resetProgram(256, 256);
        Cells expected = cellsFromText(256, 256, 40, 40, {"**"});
        writeWorld(expected);
        ASSERT_NO_FATAL_FAILURE(expectStepsMatch(expected, 1, 70));
        ASSERT_EQ(expected, Cells(256 * 256, 0));
        if (clearFirst)
            clearWorld();
        for (Cell cell : {Cell{201, 150}, Cell{202, 149}, Cell{200, 148}, Cell{201, 148},
                          Cell{202, 148}})
            setCell(cell.x, cell.y, true);
        setCells(expected, 256, {{201, 150}, {202, 149}, {200, 148}, {201, 148}, {202, 148}});
        ASSERT_NO_FATAL_FAILURE(expectStepsMatch(expected, 71, 200));
    }
}

// The reshape's restore brings the picture's generation back into the
// world and the next step catches up; the region must follow both, in
// both edge modes.
TEST_F(Region, RestoredWorldStepsOnExactly) {
    for (bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "wrap" : "die");
        resetProgram(256, 256);
        state.wrapEdges = wrap;
        Cells expected = gosperGun(256, 256);
        writeWorld(expected);
        Cells before = expected;
        for (int g = 1; g <= 50; ++g) {
            before = expected;
            ASSERT_NO_FATAL_FAILURE(expectStepMatches(expected, g));
        }
        restoreWorld();
        ASSERT_EQ(readWorld(), before);
        // The catching-up step shows generation 50 and computes 51.
        ASSERT_NO_FATAL_FAILURE(expectStepsMatch(expected, 51, 150));
    }
}

// Changing the edge mode between steps takes effect at once, also for
// cells that had already come round an edge.
TEST_F(Region, EdgeModeChangeBetweenStepsKeepsTheRegionExact) {
    resetProgram(128, 128);
    state.wrapEdges = true;
    Cells expected = gliderAt(128, 128, 2, 2);
    writeWorld(expected);
    ASSERT_NO_FATAL_FAILURE(expectStepsMatch(expected, 1, 20));
    state.wrapEdges = false;
    ASSERT_NO_FATAL_FAILURE(expectStepsMatch(expected, 21, 60));
}

// The region's own bookkeeping: one live cell makes its tile and the eight
// around it active, those over an edge only when it wraps.
struct TileCase {
    const char* name;
    bool wrap;
    Cell cell;
    std::vector<Cell> active;  // tiles, row by row from the bottom
};

TEST_F(Region, OneCellActivatesItsTileAndTheNeighbours) {
    const int t = regionTileSide;
    const TileCase cases[] = {
        {"middle", false, {t + 3, t + 5}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1},
                                            {0, 2}, {1, 2}, {2, 2}}},
        {"corner, die", false, {0, 0}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"corner, wrap", true, {0, 0}, {{0, 0}, {1, 0}, {3, 0}, {0, 1}, {1, 1}, {3, 1},
                                        {0, 3}, {1, 3}, {3, 3}}},
        {"top edge, wrap", true, {2 * t + 1, 4 * t - 1}, {{1, 0}, {2, 0}, {3, 0}, {1, 2},
                                                            {2, 2}, {3, 2}, {1, 3}, {2, 3},
                                                            {3, 3}}},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgram(4 * t, 4 * t);
        state.wrapEdges = c.wrap;
        clearWorld();
        refreshSnapshot();
        setCell(c.cell.x, c.cell.y, true);
        int columns = 0;
        int rows = 0;
        const std::vector<bool> tiles = activeTiles(&columns, &rows);
        std::vector<Cell> active;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                if (tiles[size_t(row) * columns + column])
                    active.push_back({column, row});
        EXPECT_EQ(active, c.active);
    }
}

}  // namespace
