// The prompt's line editing, history and path completion, without a window:
// edits against the line and cursor they leave, completion against a folder
// of fixtures made for each test, the history against files in a state
// folder of the test's own.
#include "input/prompthistory.h"
#include "input/promptline.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The cursor is a byte offset into the text, not a count of characters, and it is set here without
// a check. A case must place it on a character's first byte or at the end: past "é" in "café" it
// is 5, not 4.
PromptLine lineOf(const std::string& text, std::size_t cursor) {
    PromptLine line;
    line.text = text;
    line.cursor = cursor;
    return line;
}

// The edit is a std::function so that the edits taking only a line go in by name, while
// insertText, which also needs its text, is wrapped in a lambda.
struct EditCase {
    const char* name;
    std::string text;
    std::size_t cursor;
    std::function<void(PromptLine&)> edit;
    std::string textAfter;
    std::size_t cursorAfter;
};

// The control character case splits its literal after \x7f because a hex escape takes every hex
// digit that follows, and the "c" would otherwise become part of it. Tab, delete and newline drop
// out and the cursor moves only by what went in, to 3.
TEST(PromptLineEditing, EachEditLeavesTheLineAndCursorAShellWould) {
    // "é" is two bytes: the cursor steps over and deletes whole characters.
    const std::vector<EditCase> cases = {
        {"typing in the middle", "glder", 2, [](PromptLine& l) { insertText(l, "i"); }, "glider", 3},
        {"control characters left out", "", 0, [](PromptLine& l) { insertText(l, "a\tb\x7f" "c\n"); },
         "abc", 3},
        {"backspace", "glider", 3, deleteBefore, "glder", 2},
        {"backspace at the start", "glider", 0, deleteBefore, "glider", 0},
        {"backspace over two bytes", "caf\xc3\xa9", 5, deleteBefore, "caf", 3},
        {"delete", "glider", 3, deleteAt, "glier", 3},
        {"delete at the end", "glider", 6, deleteAt, "glider", 6},
        {"delete two bytes", "\xc3\xa9t\xc3\xa9", 0, deleteAt, "t\xc3\xa9", 0},
        {"left", "ab", 2, moveLeft, "ab", 1},
        {"left over two bytes", "a\xc3\xa9", 3, moveLeft, "a\xc3\xa9", 1},
        {"left at the start", "ab", 0, moveLeft, "ab", 0},
        {"right over two bytes", "\xc3\xa9z", 0, moveRight, "\xc3\xa9z", 2},
        {"right at the end", "ab", 2, moveRight, "ab", 2},
        {"home", "glider.rle", 4, moveHome, "glider.rle", 0},
        {"end", "glider.rle", 4, moveEnd, "glider.rle", 10},
        {"ctrl+u", "old/glider.rle", 4, killBefore, "glider.rle", 0},
        {"ctrl+u at the end", "glider.rle", 10, killBefore, "", 0},
    };
    for (const EditCase& c : cases) {
        PromptLine line = lineOf(c.text, c.cursor);
        c.edit(line);
        EXPECT_EQ(line.text, c.textAfter) << c.name;
        EXPECT_EQ(line.cursor, c.cursorAfter) << c.name;
    }
}

TEST(PromptLineEditing, TypingStopsAtTheLongestLineOnACharacter) {
    PromptLine line;
    insertText(line, std::string(longestPromptLine - 1, 'a'));
    insertText(line, "\xc3\xa9");  // two bytes where one fits: neither goes in
    EXPECT_EQ(line.text, std::string(longestPromptLine - 1, 'a'));
    // Text that fits in part is cut, not refused: one byte is free, so "b" goes in, "c" is left
    // out, and the cursor ends at the bound itself.
    insertText(line, "bc");
    EXPECT_EQ(line.text, std::string(longestPromptLine - 1, 'a') + "b");
    EXPECT_EQ(line.cursor, longestPromptLine);
}

TEST(PromptHistoryWalk, UpAndDownWalkTheEntriesAndKeepTheDraft) {
    PromptHistory history;
    for (const char* entry : {"a.rle", "b.rle", "a.rle", "", "c.rle"})
        addHistoryEntry(history, entry);
    // A repeated entry moves up; an empty one adds nothing.
    EXPECT_EQ(history.entries, (std::vector<std::string>{"b.rle", "a.rle", "c.rle"}));
    PromptLine line = lineOf("dra", 3);
    std::vector<std::string> seen;
    // Four steps over three entries: the fourth finds nothing older and must leave "b.rle"
    // showing. The cursor goes to the end of the entry shown, 5 bytes here.
    for (int i = 0; i < 4; ++i) {
        showOlderEntry(history, line);
        seen.push_back(line.text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"c.rle", "a.rle", "b.rle", "b.rle"}));
    EXPECT_EQ(line.cursor, 5u);
    seen.clear();
    // The way back starts from "b.rle", so two steps show entries, the third brings back the
    // unfinished "dra" and the fourth stays on it. The same history and line must be passed
    // throughout, since the walk's place and the draft carry over between calls.
    for (int i = 0; i < 4; ++i) {
        showNewerEntry(history, line);
        seen.push_back(line.text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a.rle", "c.rle", "dra", "dra"}));
}

TEST(PromptHistoryWalk, KeepsTheNewestEntriesWithinItsBound) {
    PromptHistory history;
    // Each number is a new entry, so nothing moves up as a repeat and only the bound removes
    // entries: the 30 oldest, 0 to 29, go and "30" becomes the front.
    for (std::size_t i = 0; i < mostHistoryEntries + 30; ++i)
        addHistoryEntry(history, std::to_string(i));
    ASSERT_EQ(history.entries.size(), mostHistoryEntries);
    EXPECT_EQ(history.entries.front(), "30");
    EXPECT_EQ(history.entries.back(), std::to_string(mostHistoryEntries + 29));
}

// A folder of the test's own, removed afterwards.
class FixtureFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/tessel-prompt-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
    }
    void TearDown() override { fs::remove_all(folder); }

    // The path is relative to the test's folder. Parent folders are made first because ofstream
    // creates none, and the temporary stream closes at the end of its statement, so the text is in
    // the file before the test goes on.
    void makeFile(const std::string& path, const std::string& text = "") {
        fs::create_directories(fs::path(folder + "/" + path).parent_path());
        std::ofstream(folder + "/" + path) << text;
    }

    // Holds no slash at its end; users of it add their own.
    std::string folder;
};

using PathCompletionTest = FixtureFolder;

TEST_F(PathCompletionTest, CompletesAsFarAsTheNamesAgreeAndListsThemOnTheSecondTab) {
    for (const char* name : {"glider.rle", "glider-gun.rle", "gosper/gun.rle", "blinker.lif",
                             ".hidden.rle", "caf\xc3\xa9-1.rle", "caf\xc3\xa8-2.rle"})
        makeFile(name);
    const std::string f = folder + "/";
    // The completed path keeps the folder part as it was given, while the choices are bare names,
    // with a slash after a folder's.
    struct Case {
        std::string path;
        std::string completed;
        std::vector<std::string> choices;
    };
    const std::vector<Case> cases = {
        {f + "gl", f + "glider", {"glider-gun.rle", "glider.rle"}},
        {f + "glider.", f + "glider.rle", {"glider.rle"}},
        {f + "gos", f + "gosper/", {"gosper/"}},
        {f + "gosper/", f + "gosper/gun.rle", {"gun.rle"}},
        {f + "g", f + "g", {"glider-gun.rle", "glider.rle", "gosper/"}},
        {f + "x", f + "x", {}},
        {f + ".h", f + ".hidden.rle", {".hidden.rle"}},
        // Names that part inside a two-byte character complete to before it.
        {f + "c", f + "caf", {"caf\xc3\xa8-2.rle", "caf\xc3\xa9-1.rle"}},
        {f + "nowhere/g", f + "nowhere/g", {}},
    };
    // The choices are compared in order, so completePath has to sort them: a folder is read in no
    // particular order. By bytes "-" comes before ".", which puts "glider-gun.rle" ahead of
    // "glider.rle".
    for (const Case& c : cases) {
        const PathCompletion completion = completePath(c.path);
        EXPECT_EQ(completion.completed, c.completed) << c.path;
        EXPECT_EQ(completion.choices, c.choices) << c.path;
    }

    // At the prompt: the first Tab completes, the next that adds nothing
    // lists, and typing on with another Tab completes again.
    PromptLine line = lineOf(f + "gl", f.size() + 2);
    std::vector<std::string> choices;
    // The caller keeps this mark between Tabs; completeLine reads and changes it.
    bool tabbed = false;
    completeLine(line, choices, tabbed);
    EXPECT_EQ(line.text, f + "glider");
    EXPECT_TRUE(choices.empty());
    completeLine(line, choices, tabbed);
    EXPECT_TRUE(choices.empty());  // the first Tab that adds nothing only marks it
    completeLine(line, choices, tabbed);
    EXPECT_EQ(choices, (std::vector<std::string>{"glider-gun.rle", "glider.rle"}));
    // insertText sees only the line, so the old choices are still there afterwards. The next
    // completeLine has to empty them itself when it extends the line, here to the one name that
    // starts with "glider-".
    insertText(line, "-");
    completeLine(line, choices, tabbed);
    EXPECT_EQ(line.text, f + "glider-gun.rle");
    EXPECT_TRUE(choices.empty());
}

TEST_F(PathCompletionTest, CompletesBeforeTheCursorAndFromTheHomeFolder) {
    makeFile("patterns/glider.rle");
    // The cursor stands just after "/pat", 4 bytes past the folder's name. Only the text before it
    // is completed; " tail" stays behind it, and the cursor moves to the end of "/patterns/", 10
    // bytes past.
    PromptLine line = lineOf(folder + "/pat tail", folder.size() + 4);
    std::vector<std::string> choices;
    bool tabbed = false;
    completeLine(line, choices, tabbed);
    EXPECT_EQ(line.text, folder + "/patterns/ tail");
    EXPECT_EQ(line.cursor, folder.size() + 10);

    const char* home = std::getenv("HOME");
    // Copied before HOME is set, as setenv may invalidate the pointer getenv returned.
    const std::string oldHome = home ? home : "";
    setenv("HOME", folder.c_str(), 1);
    // The home folder is used for the lookup only: the completed line keeps the "~" as typed.
    // expandHome replaces it just at the start of a path, so "a~/b" stays as it is.
    EXPECT_EQ(completePath("~/patterns/gl").completed, "~/patterns/glider.rle");
    EXPECT_EQ(expandHome("~/patterns"), folder + "/patterns");
    EXPECT_EQ(expandHome("a~/b"), "a~/b");
    setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(PathCompletionTest, AHugeFolderIsListedOnlyAsFarAsTheBound) {
    for (std::size_t i = 0; i < mostCompletionNames + 5; ++i)
        makeFile("many/n" + std::to_string(i));
    std::size_t leftOut = 0;
    const PathCompletion completion = completePath(folder + "/many/n", &leftOut);
    // Only the numbers are checked, not which names stay. All of them match "n", so the 5 past the
    // bound are counted in leftOut.
    EXPECT_EQ(completion.choices.size(), mostCompletionNames);
    EXPECT_EQ(leftOut, 5u);
}

// The state folder of the test's own, as XDG_STATE_HOME names it.
class HistoryFolder : public FixtureFolder {
protected:
    void SetUp() override {
        // The base makes the folder and sets its name, so it has to run first. The "state" folder
        // below it isn't made here, which leaves keepHistory to make it and lets a test put
        // something else in its place.
        FixtureFolder::SetUp();
        setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
    }
};

TEST_F(HistoryFolder, AHistoryKeptIsReadBackAndTheFolderIsMade) {
    PromptHistory kept;
    for (const char* entry : {"one.rle", "two.rle"})
        addHistoryEntry(kept, entry);
    ASSERT_TRUE(keepHistory(kept, PromptKind::open));
    EXPECT_EQ(historyFile(PromptKind::open), folder + "/state/tessel/open-history");
    std::ifstream file(folder + "/state/tessel/open-history");
    // The file holds one entry a line, oldest first, with a newline after the last one too. The
    // empty braces are the default iterator that marks the end of the stream.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "one.rle\ntwo.rle\n");

    PromptHistory read;
    addHistoryEntry(read, "this-session.rle");
    // Entries from the file go in front of those already there, so this session's stay the newest
    // and are the first that a walk upwards shows.
    loadHistory(read, PromptKind::open);
    EXPECT_EQ(read.entries,
              (std::vector<std::string>{"one.rle", "two.rle", "this-session.rle"}));
    // Each prompt keeps its own file.
    PromptHistory rules;
    loadHistory(rules, PromptKind::rule);
    EXPECT_TRUE(rules.entries.empty());
}

TEST_F(HistoryFolder, ABadFileGivesOnlyItsGoodLinesWithinTheBound) {
    std::string text = "good.rle\nbad\x01line\n" + std::string(longestPromptLine + 1, 'x') + "\n";
    // With "good.rle" there are 11 good lines more than the bound. The oldest go, "good.rle" and
    // n0 to n9, which leaves n10 at the front.
    for (std::size_t i = 0; i < mostHistoryEntries + 10; ++i)
        text += "n" + std::to_string(i) + "\n";
    makeFile("state/tessel/rule-history", text);
    PromptHistory read;
    loadHistory(read, PromptKind::rule);
    ASSERT_EQ(read.entries.size(), mostHistoryEntries);
    EXPECT_EQ(read.entries.front(), "n10");
    EXPECT_EQ(read.entries.back(), "n" + std::to_string(mostHistoryEntries + 9));
}

TEST_F(HistoryFolder, AFolderThatCantBeMadeCostsOnlyTheHistory) {
    // A plain file under the folder's name makes it impossible to create anything below it.
    // keepHistory must report that by its result, and loadHistory must leave the entries in memory
    // as they were.
    makeFile("state", "a file where the folder should be");
    PromptHistory history;
    addHistoryEntry(history, "glider.rle");
    EXPECT_FALSE(keepHistory(history, PromptKind::saveAs));
    loadHistory(history, PromptKind::saveAs);
    EXPECT_EQ(history.entries, std::vector<std::string>{"glider.rle"});
}

TEST(HistoryPlace, FollowsXdgStateHomeElseTheHomeFolder) {
    setenv("HOME", "/home/someone", 1);
    struct Case {
        const char* stateHome;  // null: unset
        std::string folder;
    };
    // Only an absolute XDG_STATE_HOME counts. A relative, empty or unset one falls back to
    // .local/state under HOME, which is why HOME gets a fixed value first.
    for (const Case& c : {Case{"/var/state", "/var/state/tessel"},
                          Case{"relative/state", "/home/someone/.local/state/tessel"},
                          Case{"", "/home/someone/.local/state/tessel"},
                          Case{nullptr, "/home/someone/.local/state/tessel"}}) {
        // Unset and empty are different states of the environment, and setenv can't take a null
        // value, so the null case needs unsetenv.
        if (c.stateHome)
            setenv("XDG_STATE_HOME", c.stateHome, 1);
        else
            unsetenv("XDG_STATE_HOME");
        EXPECT_EQ(historyFolder(), c.folder) << (c.stateHome ? c.stateHome : "unset");
    }
}

}  // namespace
