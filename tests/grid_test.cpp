// Bounded grids named in a rule's suffix, as another desktop Life program
// writes them: what each suffix gives, and every refusal's words.
#include "patterns/grid.h"

#include <gtest/gtest.h>

namespace {

// One rule string and the whole reading it must give. Kinds none and refused expect both sides to
// be 0, and only refused expects a problem text, which ends with the suffix as it was written, in
// brackets.
struct GridCase {
    const char* rule;
    GridKind kind;
    int width;
    int height;
    const char* problem;
};

// Two zero sides, as in :T0,0, mean no bounded grid, while a single zero side is refused as a tube
// or a strip. Letters may be lower case, and a plane one cell high is still a plane.
TEST(Grid, ReadsTheSuffixesAndRefusesWhatTesselDoesntRun) {
    const GridCase cases[] = {
        {"B3/S23", GridKind::none, 0, 0, ""},
        {"B3/S23:T72,48", GridKind::torus, 72, 48, ""},
        {"B3/S23:P100,1", GridKind::plane, 100, 1, ""},
        {"b3/s23:t5,7", GridKind::torus, 5, 7, ""},
        {"23/3:P9,9", GridKind::plane, 9, 9, ""},
        {"B3/S23:T0,0", GridKind::none, 0, 0, ""},
        {"B3/S23:P0,0", GridKind::none, 0, 0, ""},
        {"B3/S23:T0,68", GridKind::refused, 0, 0, "a tube, bounded on one side only (:T0,68)"},
        {"B3/S23:P30,0", GridKind::refused, 0, 0, "a strip, bounded on one side only (:P30,0)"},
        {"B3/S23:K20,20", GridKind::refused, 0, 0, "a Klein bottle (:K20,20)"},
        {"B3/S23:K20*,20", GridKind::refused, 0, 0, "a Klein bottle (:K20*,20)"},
        {"B3/S23:C40,40", GridKind::refused, 0, 0, "a cross-surface (:C40,40)"},
        {"B3/S23:S30", GridKind::refused, 0, 0, "a sphere (:S30)"},
        {"B3/S23:T30+2,30", GridKind::refused, 0, 0, "a shifted torus (:T30+2,30)"},
        {"B3/S23:T30,30-1", GridKind::refused, 0, 0, "a shifted torus (:T30,30-1)"},
        {"B3/S23:T20000,20", GridKind::refused, 0, 0,
         "a grid larger than the largest world Tessel makes (:T20000,20)"},
        {"B3/S23:T20", GridKind::refused, 0, 0, "a bounded grid Tessel can't read (:T20)"},
        {"B3/S23:", GridKind::refused, 0, 0, "a bounded grid Tessel can't read (:)"},
        {"B3/S23:Q5,5", GridKind::refused, 0, 0, "a bounded grid Tessel can't read (:Q5,5)"},
        {"B3/S23:T5,5x", GridKind::refused, 0, 0, "a bounded grid Tessel can't read (:T5,5x)"},
        {"B3/S23:T99999999999,5", GridKind::refused, 0, 0,
         "a bounded grid Tessel can't read (:T99999999999,5)"},
    };
    for (const GridCase& c : cases) {
        // Puts the rule into the message of a failed check, since all the cases share the same
        // EXPECT lines.
        SCOPED_TRACE(c.rule);
        // 16384 is the size limit the cases count on: 20000 lies above it and is refused as too
        // large, while 99999999999, which doesn't fit a 32-bit int, is refused as unreadable.
        const GridReading grid = readGrid(c.rule, 16384);
        EXPECT_EQ(grid.kind, c.kind);
        EXPECT_EQ(grid.width, c.width);
        EXPECT_EQ(grid.height, c.height);
        EXPECT_EQ(grid.problem, c.problem);
    }
}

}  // namespace
