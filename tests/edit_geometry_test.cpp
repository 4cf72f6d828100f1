// The editing geometry without a window: selection boxes, the turns and
// flips of a patch, where a paste lands, and patches as clipboard text.
#include "edit/paste.h"
#include "edit/patterntext.h"
#include "edit/selection.h"
#include "tests/support/cellbox_print.h"

#include <gtest/gtest.h>

#include <ostream>

// Checks the edit functions on plain values: each test builds boxes, patches or text, calls the
// function and compares the whole result with one worked out by hand. Boxes are a lower-left
// corner with a width and height, and y grows upwards. A small L-shaped patch serves the turn,
// placement, floating and text tests, so their expected cells can be compared with one another.
// Table-driven tests stream the case into the failure message, which for cells needs this
// operator, kept outside the unnamed namespace where argument-dependent lookup from gtest can
// reach it.
std::ostream& operator<<(std::ostream& out, const Cell& cell) {
    return out << "(" << cell.x << ", " << cell.y << ")";
}

namespace {

TEST(SelectionBox, IsTheSameFromAnyTwoOppositeCorners) {
    // Both corners belong to the box, so the width is 6 - 3 + 1 = 4 and the height 6 - 5 + 1 = 2.
    const CellBox expected{3, 5, 4, 2};
    for (auto corners : {std::pair<Cell, Cell>{{3, 5}, {6, 6}}, {{6, 6}, {3, 5}},
                         {{3, 6}, {6, 5}}, {{6, 5}, {3, 6}}})
        EXPECT_EQ(boxBetween(corners.first, corners.second), expected)
            << corners.first << " " << corners.second;
    // One cell taken as both corners is a box of one cell, not an empty one.
    EXPECT_EQ(boxBetween({7, 7}, {7, 7}), (CellBox{7, 7, 1, 1}));
}

TEST(SelectionBox, ClipsToTheWorld) {
    struct Case {
        CellBox box;
        CellBox clipped;
    };
    // In the second case x runs from -2 to 1 and y from -3 to 1, which leaves 0 to 1 both ways. A
    // box wholly outside must become all zeros, keeping no stray corner or width. The last two
    // cases probe the limits of int: INT_MAX - 1 + INT_MAX doesn't fit, so a right edge summed in
    // int would overflow.
    const Case cases[] = {
        {{2, 3, 4, 5}, {2, 3, 4, 5}},
        {{-2, -3, 4, 5}, {0, 0, 2, 2}},
        {{8, 7, 10, 10}, {8, 7, 2, 3}},
        {{-5, 2, 30, 1}, {0, 2, 10, 1}},
        {{10, 0, 3, 3}, {0, 0, 0, 0}},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 0, 0}},
        {{INT_MAX - 1, 0, INT_MAX, 1}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clippedBox(c.box, 10, 10), c.clipped) << c.box;
    // The span holds 2^32 cells, more than an int can count, so the width stops at INT_MAX.
    EXPECT_EQ(boxBetween({INT_MIN, 0}, {INT_MAX, 0}).width, INT_MAX);
}

TEST(SelectionBox, TurnsAboutItsCentreAndBack) {
    // The 5 x 2 and 1 x 6 boxes have sides of unlike parity, so their exact turned corners fall on
    // half cells. The rounding has to cancel on the second turn, or a box would creep as it is
    // turned.
    for (CellBox box : {CellBox{10, 10, 4, 2}, CellBox{10, 10, 5, 2}, CellBox{-3, 7, 1, 6},
                        CellBox{0, 0, 3, 3}}) {
        const CellBox once = turnedBox(box);
        EXPECT_EQ(once.width, box.height);
        EXPECT_EQ(once.height, box.width);
        EXPECT_EQ(turnedBox(once), box);
    }
    // The centre stays at (12, 11): 10 + 4/2 and 10 + 2/2 before, 11 + 2/2 and 9 + 4/2 after.
    EXPECT_EQ(turnedBox({10, 10, 4, 2}), (CellBox{11, 9, 2, 4}));
}

// An L of four cells in a 3 x 2 rectangle, y up:
//   *..
//   ***
CellPatch ell() {
    // Cells go row by row from the bottom, left to right, the order the expected lists below keep
    // too.
    return {3, 2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}}};
}

TEST(PatchTurns, EachTurnAndFlipMovesTheCellsAsDrawn) {
    struct Case {
        PatchTurn turn;
        CellPatch expected;
    };
    // With width 3 and height 2, clockwise takes (x, y) to (y, 2 - x), so (0, 1) lands on (1, 2).
    // Anticlockwise takes it to (1 - y, x), here (0, 0).
    const Case cases[] = {
        // **
        // *.
        // *.
        {PatchTurn::clockwise, {2, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 2}}}},
        // *.   reads .*
        // *.         .*
        // **         **  turned the other way:
        {PatchTurn::anticlockwise, {2, 3, {{0, 0}, {1, 0}, {1, 1}, {1, 2}}}},
        // ..*
        // ***
        {PatchTurn::flipLeftRight, {3, 2, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}}},
        // ***
        // *..
        {PatchTurn::flipTopBottom, {3, 2, {{0, 0}, {0, 1}, {1, 1}, {2, 1}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(turnedPatch(ell(), c.turn), c.expected) << int(c.turn);
}

TEST(PatchTurns, FourTurnsAndTwoFlipsGiveTheCellsBack) {
    // The first row is y = 0. The pattern has no symmetry that a half turn or a flip would leave
    // unchanged, which the checks for inequality below rely on.
    const unsigned char bytes[] = {1, 0, 0, 1, 1,  //
                                   0, 1, 0, 0, 0,  //
                                   1, 1, 1, 0, 1};
    const CellPatch patch = patchFromBytes(bytes, 5, 3, false);
    for (PatchTurn turn : {PatchTurn::clockwise, PatchTurn::anticlockwise}) {
        CellPatch turned = patch;
        for (int i = 0; i < 4; ++i) {
            turned = turnedPatch(turned, turn);
            // Two turns restore the 5 x 3 size, so only the cells tell a half turn from the start.
            EXPECT_EQ(turned == patch, i == 3) << int(turn) << " after " << i + 1;
        }
    }
    for (PatchTurn flip : {PatchTurn::flipLeftRight, PatchTurn::flipTopBottom}) {
        // Without this, a flip that did nothing would pass the next check.
        EXPECT_FALSE(turnedPatch(patch, flip) == patch);
        EXPECT_EQ(turnedPatch(turnedPatch(patch, flip), flip), patch);
    }
    EXPECT_EQ(turnedPatch(turnedPatch(patch, PatchTurn::clockwise), PatchTurn::anticlockwise),
              patch);
}

TEST(PatchBytes, TrimToTheLiveCellsAndComeBack) {
    const unsigned char bytes[] = {0, 0, 0, 0,  //
                                   0, 1, 0, 0,  //
                                   0, 0, 1, 0,  //
                                   0, 0, 0, 0};
    const CellPatch trimmed = patchFromBytes(bytes, 4, 4, true);
    // The live cells (1, 1) and (2, 2) are counted from the corner of their own box.
    EXPECT_EQ(trimmed, (CellPatch{2, 2, {{0, 0}, {1, 1}}}));
    EXPECT_EQ(bytesOfPatch(trimmed), (std::vector<unsigned char>{1, 0, 0, 1}));
    const unsigned char none[] = {0, 0, 0};
    // With no live cell, trimming leaves the empty patch, while the untrimmed one keeps its 3 x 1
    // size.
    EXPECT_EQ(patchFromBytes(none, 3, 1, true), CellPatch{});
    EXPECT_EQ(patchFromBytes(none, 3, 1, false), (CellPatch{3, 1, {}}));
}

TEST(PatchPlacement, KeepsTheCellsInsideAndCountsTheOthers) {
    struct Case {
        const char* name;
        Cell corner;
        std::vector<Cell> inside;
        long long dropped;
        CellBox area;
    };
    // The area is the patch's rectangle clipped to the world, not the tight box of the cells kept:
    // across the left edge it is two rows high though row 6 keeps no cell. Kept and dropped cells
    // add up to the patch's four.
    const Case cases[] = {
        {"Inside", {2, 3}, {{2, 3}, {3, 3}, {4, 3}, {2, 4}}, 0, {2, 3, 3, 2}},
        {"AcrossTheRightEdge", {8, 0}, {{8, 0}, {9, 0}, {8, 1}}, 1, {8, 0, 2, 2}},
        {"AcrossTheTop", {0, 9}, {{0, 9}, {1, 9}, {2, 9}}, 1, {0, 9, 3, 1}},
        {"AcrossTheBottom", {0, -1}, {{0, 0}}, 3, {0, 0, 3, 1}},
        {"AcrossTheLeftEdge", {-1, 5}, {{0, 5}, {1, 5}}, 2, {0, 5, 2, 2}},
        {"Beside", {-10, 4}, {}, 4, {0, 0, 0, 0}},
        {"FarBeyondInt", {INT_MAX, INT_MIN}, {}, 4, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PatchPlacement placement = placePatch(ell(), c.corner, 10, 10);
        EXPECT_EQ(placement.inside, c.inside) << c.name;
        EXPECT_EQ(placement.dropped, c.dropped) << c.name;
        EXPECT_EQ(placement.area, c.area) << c.name;
    }
}

TEST(FloatingPaste, PutsTheTopLeftCellOnThePointerAndTurnsAboutItsCentre) {
    FloatingPaste paste = floatPatch(ell());
    // The offset runs from the pointer's cell to the patch's lower-left corner.
    EXPECT_TRUE(paste.floating);
    // The top-left cell (0, 1) of the patch lies on the pointer's cell.
    EXPECT_EQ(pasteCorner(paste, {20, 30}), (Cell{20, 29}));
    turnFloatingPaste(paste, PatchTurn::clockwise);
    EXPECT_EQ(paste.patch, turnedPatch(ell(), PatchTurn::clockwise));
    // The 3 x 2 box at (0, -1) becomes 2 x 3 with the same centre.
    EXPECT_EQ(paste.offset, (Cell{0, -1}));
    turnFloatingPaste(paste, PatchTurn::anticlockwise);
    // Turning back from 2 x 3 puts the exact corner at (-0.5, -0.5), again between cells. It must
    // round to the starting offset, or repeated turns would walk the paste away from the pointer.
    EXPECT_EQ(paste.offset, (Cell{0, -1}));
    EXPECT_EQ(paste.patch, ell());
    turnFloatingPaste(paste, PatchTurn::flipTopBottom);
    EXPECT_EQ(paste.offset, (Cell{0, -1}));
    // Adding the offset's -1 to INT_MIN would overflow, so the corner stops at INT_MIN.
    EXPECT_EQ(pasteCorner(paste, {INT_MIN, INT_MIN}), (Cell{INT_MIN, INT_MIN}));
}

TEST(PatternText, CopiesAsRleAndReadsBack) {
    // Rows go top first, and the dead cells that end the top row are left out.
    EXPECT_EQ(patchAsRle(ell(), "B3/S23"), "x = 3, y = 2, rule = B3/S23\no$3o!\n");
    const PastedPattern pasted = readPastedPattern(patchAsRle(ell(), "B36/S23"));
    EXPECT_EQ(pasted.kind, PastedKind::pattern);
    EXPECT_EQ(pasted.patch, ell());
    EXPECT_EQ(pasted.rule, "B36/S23");
    EXPECT_EQ(pasted.problem, "");
}

// Every format gives the same L, its first row on top, wherever the text
// places it.
TEST(PatternText, ReadsEveryFormatAsTheSamePatch) {
    // The positions in the second and fourth texts must not reach the patch. Life 1.06 counts y
    // downwards, so its row 20 is the top one.
    const char* texts[] = {
        "x = 3, y = 2\no$3o!\n",
        "#N ell\n#CXRLE Pos=-500,900\nx = 3, y = 2, rule = B3/S23\no$3o!\n",
        "!Name: ell\nO..\nOOO\n",
        "#Life 1.06\n10 20\n10 21\n11 21\n12 21\n",
        // Life 1.05 pictures come out upside down, as in its files.
        "#Life 1.05\n#P 4 4\n***\n*..\n",
    };
    for (const char* text : texts) {
        const PastedPattern pasted = readPastedPattern(text);
        EXPECT_EQ(pasted.kind, PastedKind::pattern) << text;
        EXPECT_EQ(pasted.patch, ell()) << text;
    }
}

TEST(PatternText, TellsWhatIsNoPattern) {
    struct Case {
        const char* text;
        PastedKind kind;
        bool broken;
    };
    // A problem is reported apart from the kind: a pattern can come with one, and text that is no
    // pattern without.
    const Case cases[] = {
        {"", PastedKind::noPattern, false},
        {"hello, world\n", PastedKind::noPattern, false},
        {"x = 0, y = 0\n!\n", PastedKind::noPattern, false},
        {"x = 3, y = 1, rule = LifeHistory\nA.C!\n", PastedKind::moreStates, true},
        // Generations rules paste with their states.
        {"x = 2, y = 1, rule = B3/S23/C4\nAB!\n", PastedKind::pattern, false},
        // Cut short: the cells read up to the fault are pasted.
        {"x = 3, y = 1\n3o", PastedKind::pattern, true},
    };
    for (const Case& c : cases) {
        const PastedPattern pasted = readPastedPattern(c.text);
        EXPECT_EQ(pasted.kind, c.kind) << c.text;
        EXPECT_EQ(!pasted.problem.empty(), c.broken) << c.text;
    }
}

TEST(PatternText, LeavesOutCellsBeyondReachAndCountsThem) {
    const PastedPattern pasted = readPastedPattern("#Life 1.06\n0 0\n1 0\n99999 0\n");
    EXPECT_EQ(pasted.kind, PastedKind::pattern);
    // The far cell is dropped before the patch is measured, so the width is 2 and not 100000.
    EXPECT_EQ(pasted.patch, (CellPatch{2, 1, {{0, 0}, {1, 0}}}));
    EXPECT_EQ(pasted.farCells, 1);
}

}  // namespace
