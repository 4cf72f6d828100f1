// The prompt on the real window, driven through the keyboard callbacks:
// typing and editing, every refusal's line, and what each prompt does to
// the world, the files and the rule.
#include "app/shell.h"
#include "engine/world.h"
#include "input/keyboard.h"
#include "input/menus.h"
#include "input/prompt.h"
#include "patterns/writer.h"
#include "tests/fixtures/patternfiles.h"
#include "tests/support/glfixture.h"
#include "tests/support/lifereference.h"
#include "view/view.h"
#include "world/commands.h"
#include "world/files.h"

#include <GL/freeglut.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr unsigned char enter = 13;
constexpr unsigned char escape = 27;

// A rule typed at the rule prompt: the rule it gives, the line it prints,
// and the Rule submenu's row it marks with that row's marked label.
struct RuleEntry {
    const char* text;
    const char* rule;
    const char* line;
    int marked;  // the Rule submenu's row
    const char* label;
};

// The label of the Rule submenu's row `row` when it isn't marked.
std::string plainRuleLabel(int row) {
    if (row < namedRuleCount)
        return namedRules[row].name;
    if (row > namedRuleCount)
        return namedStateRules[row - namedRuleCount - 1].name;
    return otherRuleLabel;
}

// Each test works in a folder of its own, the current directory, with the
// state folder for the histories inside it.
class Prompt : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        folder = makeTempFolder();
        ASSERT_FALSE(folder.empty());
        previous = fs::current_path();
        fs::current_path(folder);
        setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
    }
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    static void press(unsigned char key) { onKey(key, 0, 0); }
    static void type(const std::string& text) {
        for (const char c : text)
            press((unsigned char)c);
    }
    static void special(int key) { onSpecialKey(key, 0, 0); }

    // Opens the prompt of `key`, replaces its line by `text` and presses Enter.
    static void enterAt(unsigned char key, const std::string& text) {
        press(key);
        special(GLUT_KEY_END);
        press(21);  // Ctrl+U
        type(text);
        press(enter);
    }

    // Enters `entry` at the rule prompt: it prints its line and closes the
    // prompt, its rule is in force, and of the Rule submenu's first `rows`
    // rows only its row is marked.
    static void expectRuleTaken(const RuleEntry& entry, int rows) {
        ::testing::internal::CaptureStdout();
        enterAt(ruleKey, entry.text);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), entry.line) << entry.text;
        EXPECT_FALSE(state.prompt.open);
        EXPECT_EQ(formatStateRule(state.rule), entry.rule);
        for (int i = 0; i < rows; ++i)
            EXPECT_EQ(ruleMenuLabel(i), i == entry.marked ? entry.label : plainRuleLabel(i))
                << entry.text << " " << i;
    }

    static void setWorld(const Cells& cells) {
        writeWorld(cells);
        refreshSnapshot();
    }

    std::string folder;
    fs::path previous;
};

TEST_F(Prompt, KeysEditTheLineAndEscapeClosesItWithoutQuitting) {
    press(ruleKey);
    ASSERT_TRUE(state.prompt.open);
    EXPECT_EQ(state.prompt.kind, PromptKind::rule);
    type("B3/S23");
    special(GLUT_KEY_LEFT);
    special(GLUT_KEY_LEFT);
    press(8);                // Backspace: "B3/23"
    type("s");               // "B3/s23"
    special(GLUT_KEY_HOME);
    special(GLUT_KEY_DELETE);  // "3/s23"
    type("b");
    special(GLUT_KEY_RIGHT);
    press(127);              // Delete: "b3s23"
    special(GLUT_KEY_END);
    type("\xe9");            // Latin-1 from the keyboard, UTF-8 in the line
    EXPECT_EQ(state.prompt.line.text, "b3s23\xc3\xa9");
    EXPECT_EQ(state.prompt.line.cursor, 7u);
    // Every key goes to the prompt: "c" doesn't clear, "g" doesn't run.
    setCell(10, 10, true);
    type("cg");
    EXPECT_FALSE(state.running);
    EXPECT_TRUE(readCell(10, 10));
    press(escape);
    EXPECT_FALSE(state.prompt.open);
    EXPECT_EQ(state.rule, conwayRule);
    // Closed, the keys are the program's again.
    press('g');
    EXPECT_TRUE(state.running);
    press('g');
}

TEST_F(Prompt, TheWorldGoesOnRunningWhileThePromptIsOpen) {
    setWorld(cellsFromText(256, 256, 100, 100, {"***"}));
    press('g');
    press(openKey);
    type("x");
    const std::int64_t before = state.generation;
    for (int frame = 0; frame < 4; ++frame)
        onDisplay();
    EXPECT_EQ(state.generation, before + 4);
    EXPECT_TRUE(state.prompt.open);
    press(escape);
    press('g');
}

TEST_F(Prompt, EveryRefusalKeepsThePromptOpenWithItsLine) {
    writePatternFile(folder, "notes.txt", "Just some words.\n");
    writePatternFile(folder, "empty.rle", "x = 0, y = 0\n!\n");
    fs::create_directory(folder + "/sub");
    state.generation = 11;  // the picture shows generation 10
    struct Case {
        unsigned char key;
        std::string text;
        std::string line;
    };
    const std::vector<Case> cases = {
        {openKey, "", "Type the path of a pattern file to open"},
        {openKey, "missing.rle", "Couldn't open pattern file 'missing.rle'"},
        {openKey, "sub", "Couldn't open pattern file 'sub'"},
        {openKey, "/dev/null", "Pattern file '/dev/null' is not a regular file"},
        {openKey, "notes.txt",
         "Pattern file 'notes.txt' is in no pattern format Tessel knows; Tessel reads RLE, "
         "plaintext, macrocell, Life 1.05 and Life 1.06 files, in ASCII or UTF-8, compressed "
         "with gzip or not"},
        {openKey, "empty.rle", "Pattern file 'empty.rle' holds no live cell"},
        {saveAsKey, "", "Give a name ending in .rle (the pattern) or .png (the window's picture)"},
        {saveAsKey, "world.txt",
         "Give a name ending in .rle (the pattern) or .png (the window's picture)"},
        {saveAsKey, "nowhere/world.rle",
         "Couldn't save pattern file 'nowhere/world.rle': No such file or directory"},
        {goToKey, "", "Type a whole number of at most 18 digits, such as 1000"},
        {goToKey, "12a", "Type a whole number of at most 18 digits, such as 1000"},
        {goToKey, "-5", "Type a whole number of at most 18 digits, such as 1000"},
        {goToKey, "1234567890123456789", "Type a whole number of at most 18 digits, such as 1000"},
        {goToKey, "4",
         "Generation 4 lies behind the one on screen, 10; undo (Ctrl+Z) takes a run back to "
         "where it started"},
        {goToKey, "10",
         "Generation 10 is on screen already; undo (Ctrl+Z) takes a run back to where it "
         "started"},
        {ruleKey, "B3/S23V",
         "rule \"B3/S23V\" is not one Tessel runs; give the neighbour counts 0 to 8 for birth "
         "and survival as B3/S23, S23/B3 or 23/3 (survival first), optionally with letters as "
         "in B2-a/S12 and ending in M, or MAP and 86 base64 characters"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStdout();
        enterAt(c.key, c.text);
        ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(state.prompt.open) << c.text;
        EXPECT_EQ(state.prompt.message, c.line) << c.text;
        // The next key that edits takes the line away.
        type(" ");
        EXPECT_EQ(state.prompt.message, "") << c.text;
        press(escape);
    }
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"notes.txt", "empty.rle", "sub"}));
    EXPECT_EQ(state.rule, conwayRule);
    EXPECT_FALSE(state.running);
}

// A folder named as a file to save says so as well.
TEST_F(Prompt, SavingOverAFolderIsRefused) {
    fs::create_directory(folder + "/taken.rle");
    enterAt(saveAsKey, "taken.rle");
    EXPECT_EQ(state.prompt.message, "'taken.rle' is a folder");
}

const char* const gliderRle = "#N Glider\nx = 3, y = 3\nbo$2bo$3o!\n";
const std::initializer_list<const char*> gliderRows = {".*.", "..*", "***"};

TEST_F(Prompt, OpenLoadsTheFileAsAtStartUpAndLReloadsIt) {
    setWorld(cellsFromText(256, 256, 10, 10, {"**", "**"}));
    const PlaneOrigin start = worldOrigin();
    const std::string path = writePatternFile(folder, "glider.rle", gliderRle);
    ::testing::internal::CaptureStdout();
    enterAt(openKey, path);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Glider\n");
    EXPECT_FALSE(state.prompt.open);
    onDisplay();
    const Cells glider = cellsFromText(256, 256, 127, 127, gliderRows);
    EXPECT_EQ(readWorld(), glider);
    EXPECT_EQ(state.generation - 1, -1);
    EXPECT_EQ(state.patternPath, path);

    setCell(0, 0, true);
    ::testing::internal::CaptureStdout();
    press('l');
    onDisplay();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(readWorld(), glider);
    ::testing::internal::CaptureStdout();
    press(26);  // Ctrl+Z: the open (the reload changed nothing the picture showed)
    press(26);
    press(26);
    ::testing::internal::GetCapturedStdout();
    onDisplay();
    // The block is back at its place on the plane, which the world grew to
    // hold with a margin.
    const PlaneOrigin now = worldOrigin();
    EXPECT_EQ(readWorld(), cellsFromText(state.worldWidth, state.worldHeight,
                                         int(10 + start.x - now.x), int(10 + now.y - start.y),
                                         {"**", "**"}));

    // The history offers the path on Up.
    press(openKey);
    special(GLUT_KEY_UP);
    EXPECT_EQ(state.prompt.line.text, path);
    press(escape);
}

// Cells 400 apart need a world of 603 cells across (a margin of a quarter
// of the pattern's width on each side): the file opens on the unbounded
// plane in a world of that size, the window staying as it is; undo brings
// back the world before.
TEST_F(Prompt, OpenGivesTheWorldTheSizeStartUpWouldChoose) {
    setWorld(cellsFromText(256, 256, 10, 10, {"***"}));
    const std::string path = writePatternFile(folder, "far.rle", "x = 401, y = 1\no399bo!\n");
    enterAt(openKey, path);
    EXPECT_FALSE(state.prompt.open);
    EXPECT_TRUE(pumpUntil([] { return state.worldWidth == 603 && !worldAwaitsRestore(); }, 5000));
    ASSERT_EQ(state.worldWidth, 603);
    EXPECT_TRUE(state.unbounded);
    EXPECT_EQ(state.windowWidth, 512);
    pumpEvents(50);
    EXPECT_EQ(state.worldHeight, 256);
    // The box's lower-left cell at (603 / 2 - 401 / 2, 256 / 2 - 1 / 2).
    Cells far(603 * 256, 0);
    far[128 * 603 + 101] = 1;
    far[128 * 603 + 501] = 1;
    EXPECT_EQ(readWorld(), far);
    ::testing::internal::CaptureStdout();
    press(26);
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(pumpUntil([] { return state.worldWidth == 256 && !worldAwaitsRestore(); }, 5000));
    pumpEvents(50);
    EXPECT_EQ(readWorld(), cellsFromText(256, 256, 10, 10, {"***"}));
    ::testing::internal::CaptureStdout();
    press(25);  // Ctrl+Y: the open again
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(pumpUntil([] { return state.worldWidth == 603 && !worldAwaitsRestore(); }, 5000));
    pumpEvents(50);
    EXPECT_EQ(readWorld(), far);
}

TEST_F(Prompt, SaveAsWritesTheNamedFileAndAsksBeforeReplacingOne) {
    setWorld(cellsFromText(256, 256, 50, 60, {"***"}));
    state.generation = 8;
    // Prefilled with the name "s" would give.
    press(saveAsKey);
    EXPECT_EQ(state.prompt.line.text, "tessel-7.rle");
    press(escape);

    ::testing::internal::CaptureStdout();
    enterAt(saveAsKey, "blinker.rle");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Saved 3 cells to blinker.rle\n");
    EXPECT_FALSE(state.prompt.open);
    const std::string first = readFile("blinker.rle");
    ::testing::internal::CaptureStdout();
    saveWorld("");
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(first, readFile("tessel-7.rle"));

    // An existing file: asked once more; n goes back to the name, y replaces.
    setCell(0, 0, true);
    refreshSnapshot();
    enterAt(saveAsKey, "blinker.rle");
    EXPECT_EQ(state.prompt.message, "'blinker.rle' exists: replace? y/n");
    type("x");  // neither answer: still asked
    EXPECT_EQ(state.prompt.question, PromptQuestion::replace);
    type("n");
    EXPECT_EQ(state.prompt.message, "");
    EXPECT_EQ(state.prompt.line.text, "blinker.rle");
    EXPECT_EQ(readFile("blinker.rle"), first);
    press(enter);
    ::testing::internal::CaptureStdout();
    type("y");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Saved 4 cells to blinker.rle\n");
    EXPECT_FALSE(state.prompt.open);
    EXPECT_NE(readFile("blinker.rle"), first);
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"blinker.rle", "tessel-7.rle", "state"}));
}

TEST_F(Prompt, GoToRunsToExactlyThatGenerationAndUndoTakesItBack) {
    const Cells start = randomCells(256, 256, 5, 27);
    setWorld(start);
    ::testing::internal::CaptureStdout();
    enterAt(goToKey, "150");
    EXPECT_FALSE(state.prompt.open);
    for (int frame = 0; frame < 1000 && state.running; ++frame)
        onDisplay();
    ASSERT_FALSE(state.running);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Reached generation 150\n");
    EXPECT_EQ(state.generation - 1, 150);
    Cells expected = start;
    for (int g = 0; g < 150; ++g)
        expected = stepReference(expected, 256, 256, false);
    EXPECT_EQ(readSnapshot(), expected);
    ::testing::internal::CaptureStdout();
    press(26);
    ::testing::internal::GetCapturedStdout();
    onDisplay();
    EXPECT_EQ(readSnapshot(), start);
    EXPECT_EQ(state.generation - 1, -1);
}

TEST_F(Prompt, AnyKeyStopsTheRunTowardsAGenerationEarly) {
    setWorld(randomCells(256, 256, 5, 28));
    enterAt(goToKey, "1000000");
    const float offsetX = state.offsetX;
    for (int frame = 0; frame < 10; ++frame)
        onDisplay();
    ASSERT_TRUE(state.running);
    ::testing::internal::CaptureStdout();
    special(GLUT_KEY_LEFT);
    const std::string stopped = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(state.running);
    EXPECT_FALSE(state.goal.active);
    EXPECT_EQ(stopped, "Stopped at generation " + std::to_string(state.generation - 1) +
                           " on the way to 1000000\n");
    // The key only stopped the run: the view didn't move.
    EXPECT_EQ(state.offsetX, offsetX);
}

TEST_F(Prompt, RuleTakesAnySpellingAndTheMenuMarksIt) {
    const RuleEntry cases[] = {
        {"b3/s2ceakn34q", "B3/S2-i34q", "Tessel runs the rule Tlife, B3/S2-i34q\n", 10, "* Tlife"},
        {"highlife", "B36/S23", "Tessel runs the rule HighLife, B36/S23\n", 1, "* HighLife"},
        {"23_36", "B36/S23", "Tessel runs the rule HighLife, B36/S23\n", 1, "* HighLife"},
        {" S2/B2-a ", "B2-a/S2", "Tessel runs the rule B2-a/S2\n", 13, "* Other: B2-a/S2 (ctrl+k)"},
    };
    for (const RuleEntry& c : cases)
        expectRuleTaken(c, namedRuleCount + 1);
    // The menu's last entry opens the prompt.
    onRuleMenu(namedRuleCount);
    EXPECT_TRUE(state.prompt.open);
    EXPECT_EQ(state.prompt.kind, PromptKind::rule);
}

// Generations rules in each spelling and WireWorld, by notation or by the
// name the Rule submenu gives them; the submenu marks them.
TEST_F(Prompt, RuleTakesGenerationsAndWireWorld) {
    const RuleEntry cases[] = {
        {"brian's brain", "/2/3", "Tessel runs the rule Brian's Brain, /2/3\n", 14,
         "* Brian's Brain"},
        {"B2/S/C3", "/2/3", "Tessel runs the rule Brian's Brain, /2/3\n", 14, "* Brian's Brain"},
        {"Star Wars", "345/2/4", "Tessel runs the rule Star Wars, 345/2/4\n", 15, "* Star Wars"},
        {"b2/s345/4", "345/2/4", "Tessel runs the rule Star Wars, 345/2/4\n", 15, "* Star Wars"},
        {"S345/B2/G4", "345/2/4", "Tessel runs the rule Star Wars, 345/2/4\n", 15, "* Star Wars"},
        {"345_2_4", "345/2/4", "Tessel runs the rule Star Wars, 345/2/4\n", 15, "* Star Wars"},
        {" WIREWORLD ", "WireWorld", "Tessel runs the rule WireWorld\n", 16,
         "* WireWorld"},
        {"B3678/S34678/C5", "34678/3678/5", "Tessel runs the rule 34678/3678/5\n", 13,
         "* Other: 34678/3678/5 (ctrl+k)"},
        {"12/34/256", "12/34/256", "Tessel runs the rule 12/34/256\n", 13,
         "* Other: 12/34/256 (ctrl+k)"},
        {"23/3/2", "23/3/2", "Tessel runs the rule 23/3/2\n", 13, "* Other: 23/3/2 (ctrl+k)"},
    };
    for (const RuleEntry& c : cases)
        expectRuleTaken(c, namedRuleCount + 1 + namedStateRuleCount);
    // Rules of more states Tessel doesn't run keep the prompt open with the line.
    const RuleEntry refused[] = {
        {"LifeHistory", "", "rule \"LifeHistory\" names a rule of more than two states that "
                            "Tessel doesn't run; of those it reads Generations rules (345/2/4, "
                            "B2/S345/C4) and WireWorld", 0, ""},
        {"345/2/1", "", "rule \"345/2/1\" has a number of states outside 2 to 256, the states "
                        "a Generations rule may have", 0, ""},
        {"B02/S3/C4", "", "rule \"B02/S3/C4\" has B0 (birth with no live neighbours), which "
                          "would bring the whole background to life; Tessel reads Generations "
                          "rules without B0 only", 0, ""},
    };
    for (const RuleEntry& c : refused) {
        enterAt(ruleKey, c.text);
        EXPECT_TRUE(state.prompt.open) << c.text;
        EXPECT_EQ(state.prompt.message, c.line) << c.text;
        press(escape);
        EXPECT_EQ(formatStateRule(state.rule), "23/3/2") << c.text;
    }
}

TEST_F(Prompt, AfterCOrOnceTheFileIsGoneSavesAreNamedTessel) {
    const std::string path = writePatternFile(folder, "glider.rle", gliderRle);
    ::testing::internal::CaptureStdout();
    enterAt(openKey, path);
    onDisplay();
    EXPECT_EQ(saveWorld("").file.path, "glider--1.rle");
    press('c');
    onDisplay();
    setCell(5, 5, true);
    EXPECT_EQ(saveWorld("").file.path, "tessel-0.rle");
    // Loaded again, then every cell erased: the name goes too.
    press('l');
    onDisplay();
    EXPECT_EQ(saveWorld("").file.path, "glider--1-2.rle");
    state.edit.selection = {0, 0, 256, 256};
    press(127);  // Delete clears the selection
    onDisplay();
    setCell(5, 5, true);
    refreshSnapshot();
    EXPECT_EQ(saveWorld("").file.path, "tessel--1.rle");
    ::testing::internal::GetCapturedStdout();
}

TEST_F(Prompt, TabCompletesThePathAndListsTheChoices) {
    writePatternFile(folder, "glider.rle", gliderRle);
    writePatternFile(folder, "glider-gun.rle", gliderRle);
    press(openKey);
    type("gl");
    press(9);
    EXPECT_EQ(state.prompt.line.text, "glider");
    press(9);
    press(9);
    EXPECT_EQ(state.prompt.choices, (std::vector<std::string>{"glider-gun.rle", "glider.rle"}));
    int cursor = 0;
    EXPECT_EQ(promptLines(54, &cursor),
              (std::vector<std::string>{"glider-gun.rle  glider.rle", "Open: glider"}));
    EXPECT_EQ(cursor, 12);
    type(".");
    press(9);
    EXPECT_EQ(state.prompt.line.text, "glider.rle");
    EXPECT_TRUE(state.prompt.choices.empty());
    press(escape);
}

}  // namespace
