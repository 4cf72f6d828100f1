// The command line and the checked reading of numbers.
#include "app/shell.h"
#include "ground/state.h"
#include "ground/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Checks how command line words become the program's settings, and the reading of whole numbers
// beneath that. Most tests go through parse, which resets the global `state`, runs parseArguments
// with stderr captured, and returns the settings with the message as one Parsed. Members it
// doesn't carry, such as the rule, are read from `state` straight after the call, before another
// parse resets them. Options that answer without a window go to answerOptions directly. Many tests
// are tables of cases run by one loop, with the input added to the failure text to tell the rows
// apart.
struct Parsed {
    int worldWidth, worldHeight, windowWidth, windowHeight;
    float zoom;
    std::string patternPath;
    std::string message;
};

// Takes the words by value because argv needs characters that may be written to, and builds the
// array main would get, with the program's name first.
Parsed parse(std::vector<std::string> words) {
    words.insert(words.begin(), "tessel");
    std::vector<char*> argv;
    // The pointers lead into `words`, so the name had to be inserted before this loop: a later
    // insertion could move the strings and leave argv dangling.
    for (std::string& word : words)
        argv.push_back(word.data());
    // argv ends in a null pointer as main's does; the count passed below leaves it out.
    argv.push_back(nullptr);
    // Without a fresh state, a size or path from an earlier call would show up in this result.
    state = ProgramState{};
    ::testing::internal::CaptureStderr();
    parseArguments(int(words.size()), argv.data());
    // Fetching the text also ends the capture, which has to happen before another one starts, as
    // GoogleTest allows one capture of stderr at a time.
    return {state.worldWidth,  state.worldHeight, state.windowWidth, state.windowHeight,
            state.zoom,        state.patternPath, ::testing::internal::GetCapturedStderr()};
}

// The window is the world at zoom 2: 256 cells make 512 pixels. An empty message shows that
// defaults are taken silently.
TEST(Arguments, NoneKeepTheDefaults) {
    const Parsed p = parse({});
    EXPECT_EQ(p.worldWidth, 256);
    EXPECT_EQ(p.windowWidth, 512);
    EXPECT_FLOAT_EQ(p.zoom, 2.0f);
    EXPECT_EQ(p.patternPath, "");
    EXPECT_EQ(p.message, "");
}

// With -size the zoom drops to 1, so a world of 100 by 50 cells gets a window of 100 by 50 pixels.
TEST(Arguments, SizeSetsWorldAndWindowAtZoomOne) {
    const Parsed p = parse({"-size", "100", "50"});
    EXPECT_EQ(p.worldWidth, 100);
    EXPECT_EQ(p.worldHeight, 50);
    EXPECT_EQ(p.windowWidth, 100);
    EXPECT_EQ(p.windowHeight, 50);
    EXPECT_FLOAT_EQ(p.zoom, 1.0f);
}

// The two values of a complete -size aren't paths, so "a.lif -size 64 32 b.lif" leaves b.lif as
// the last one. With one value missing, "100" is an ordinary word and becomes the path.
TEST(Arguments, PatternPathIsTheLastOtherArgument) {
    struct Case {
        std::vector<std::string> words;
        std::string path;
        int worldWidth;
    } cases[] = {
        {{"glider.lif"}, "glider.lif", 256},
        {{"a.lif", "b.lif"}, "b.lif", 256},
        {{"-size", "100"}, "100", 256},  // too few values: -size is skipped
        {{"-size"}, "", 256},
        {{"a.lif", "-size", "64", "32", "b.lif"}, "b.lif", 64},
        {{"-size", "64", "32", "-size"}, "", 64},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.words);
        EXPECT_EQ(p.patternPath, c.path) << c.words.size() << " words";
        EXPECT_EQ(p.worldWidth, c.worldWidth) << c.path;
    }
}

// An empty path used to count as no path, and the seed was planted.
TEST(Arguments, EmptyPathIsNamedToo) {
    // The path is empty in both calls, so patternNamed is what tells an empty name from none.
    parse({""});
    EXPECT_TRUE(state.patternNamed);
    EXPECT_EQ(state.patternPath, "");
    parse({"-size", "64", "32"});
    EXPECT_FALSE(state.patternNamed);
}

// Zero and negative sides become 1, large ones largestWorldSide. The rows of twenty digits don't
// fit an int, so they also need the number reading to stop at the limit instead of wrapping round.
TEST(Arguments, SizesOutsideTheRangeBecomeTheNearestValidOne) {
    struct Case {
        const char* width;
        const char* height;
        int worldWidth;
        int worldHeight;
    } cases[] = {
        {"0", "50", 1, 50},
        {"-5", "-7", 1, 1},
        {"20000", "64", largestWorldSide, 64},
        {"99999999999999999999", "64", largestWorldSide, 64},
        {"-99999999999999999999", "64", 1, 64},
    };
    for (const auto& c : cases) {
        const Parsed p = parse({"-size", c.width, c.height});
        EXPECT_EQ(p.worldWidth, c.worldWidth) << c.width;
        EXPECT_EQ(p.worldHeight, c.worldHeight) << c.height;
        // The window has to follow the corrected size, not the one that was typed.
        EXPECT_EQ(p.windowWidth, c.worldWidth) << c.width;
        EXPECT_EQ(p.windowHeight, c.worldHeight) << c.height;
        // One line that names the accepted range.
        EXPECT_NE(p.message.find("1 to 16384"), std::string::npos) << p.message;
        // The first line break must be the last character, so two wrong sides, as in the row -5
        // and -7, still make a single line. An empty message would pass this test, as both sides
        // would be npos, but the one before catches it.
        EXPECT_EQ(p.message.find('\n'), p.message.size() - 1) << p.message;
    }
}

// Sloppy input used to be taken silently: each case says what was used.
TEST(Arguments, SloppyInputIsReportedWithWhatIsUsed) {
    // Messages are compared in full, with their order and line breaks. Reading stops at the first
    // character that doesn't fit, so "5e2" gives 5; "abc" gives 0, which is then raised to 1.
    // "20000px" is both malformed and too large, yet makes one line. Blanks and a plus sign in
    // front pass silently, a blank behind the number doesn't. A "--" isn't counted as a file and
    // turns the words after it into paths, even -size.
    struct Case {
        std::vector<std::string> words;
        int worldWidth, worldHeight;
        std::string path;
        std::string message;
    } cases[] = {
        {{"-size", "100abc", "50"}, 100, 50, "",
         "tessel: -size value '100abc' is not a whole number; using 100\n"},
        {{"-size", "64", "5e2"}, 64, 5, "",
         "tessel: -size value '5e2' is not a whole number; using 5\n"},
        {{"-size", "abc", ""}, 1, 1, "",
         "tessel: -size value 'abc' is not a whole number; using 1\n"
         "tessel: -size value '' is not a whole number; using 1\n"},
        {{"-size", "-5x", "20000px"}, 1, largestWorldSide, "",
         "tessel: -size value '-5x' is not a whole number; using 1\n"
         "tessel: -size value '20000px' is not a whole number; using 16384\n"},
        {{"-size", " +64", "32 "}, 64, 32, "",
         "tessel: -size value '32 ' is not a whole number; using 32\n"},
        {{"a.lif", "b.lif"}, 256, 256, "b.lif",
         "tessel: 2 pattern files named; using the last, 'b.lif'\n"},
        {{"a.lif", "-size", "64", "32", "b.lif", "-c.lif"}, 64, 32, "-c.lif",
         "tessel: 3 pattern files named; using the last, '-c.lif'\n"},
        {{"-size", "100"}, 256, 256, "100",
         "tessel: -size needs a width and a height; ignored\n"},
        {{"-size", "64", "32", "-size"}, 64, 32, "",
         "tessel: -size needs a width and a height; ignored\n"},
        {{"-size", "64", "32", "x.lif"}, 64, 32, "x.lif", ""},
        {{"-", "--", "--help"}, 256, 256, "--help",
         "tessel: 2 pattern files named; using the last, '--help'\n"},
        {{"--", "-size", "64", "32"}, 256, 256, "32",
         "tessel: 3 pattern files named; using the last, '32'\n"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.words);
        // words[0] needs at least one word in each row, which the table keeps to.
        EXPECT_EQ(p.message, c.message) << c.words[0] << " ... " << c.words.size() << " words";
        EXPECT_EQ(p.worldWidth, c.worldWidth) << p.message;
        EXPECT_EQ(p.worldHeight, c.worldHeight) << p.message;
        EXPECT_EQ(p.patternPath, c.path) << p.message;
    }
}

// --help, -h and --version answer before GLUT starts; so does an unknown
// "--" option, which used to become a pattern path.
TEST(Arguments, OptionsThatAnswerWithoutAWindow) {
    // Only the first line of the help is given here; the loop compares no more of the output than
    // this.
    const std::string usage = "Usage: tessel [GLUT options] [-size WIDTH HEIGHT] [-rule RULE] [PATTERN-FILE]\n";
    struct Case {
        std::vector<std::string> words;
        // 0 means that help or the version was printed, 2 that an option was unknown, and no value
        // that the program should go on and start.
        std::optional<int> status;
        std::string stdoutStart;
        std::string stderrText;
    } cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"-h"}, 0, usage, ""},
        {{"x.lif", "-size", "5", "5", "-h"}, 0, usage, ""},
        {{"--version"}, 0, "Tessel 1.0\n", ""},
        {{"--version", "--bogus"}, 0, "Tessel 1.0\n", ""},
        {{"--bogus"}, 2, "", "tessel: unknown option '--bogus'; see 'tessel --help'\n"},
        {{"a.lif", "--size=5", "--help"}, 2, "",
         "tessel: unknown option '--size=5'; see 'tessel --help'\n"},
        {{}, std::nullopt, "", ""},
        {{"-help"}, std::nullopt, "", ""},
        {{"-x.lif", "-"}, std::nullopt, "", ""},
        {{"--", "--help", "--bogus"}, std::nullopt, "", ""},
    };
    // The first word that calls for an answer decides: "--version --bogus" prints the version,
    // while "--size=5" before "--help" is refused. Words with a single dash other than -h, and
    // anything after "--", are left alone.
    for (const Case& c : cases) {
        // A copy, because the case is const and argv needs pointers to characters that may be
        // written to.
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "tessel");
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const std::optional<int> status = answerOptions(int(words.size()), argv.data());
        // Both captures end before the first check, so that failure reports aren't swallowed by
        // them.
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        // words[0] is the program's name, so the first word of the case is words[1], which the row
        // without words doesn't have.
        const std::string shown = words.size() > 1 ? words[1] : "(none)";
        EXPECT_EQ(status, c.status) << shown;
        EXPECT_EQ(out.substr(0, c.stdoutStart.size()), c.stdoutStart) << shown;
        // An empty expected start matches any output, so silence on stdout needs a check of its
        // own.
        if (c.stdoutStart.empty()) {
            EXPECT_EQ(out, "") << shown;
        }
        EXPECT_EQ(err, c.stderrText) << shown;
    }
}

TEST(Arguments, UsageNamesTheCommandLineTheMainKeysAndTheReadme) {
    // Arrays instead of literals, as argv's type is a pointer to non-const characters.
    char name[] = "tessel";
    char help[] = "--help";
    char* argv[] = {name, help, nullptr};
    ::testing::internal::CaptureStdout();
    answerOptions(2, argv);
    const std::string usage = ::testing::internal::GetCapturedStdout();
    // Looks for pieces of the help, so its wording and order may change as long as these stay.
    for (const char* part : {"-size WIDTH HEIGHT", "PATTERN-FILE", "--version", "-geometry",
                             "g run or stop", "space one generation", "Esc quit", "menu",
                             "README.md"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    EXPECT_EQ(usage.back(), '\n');
}

TEST(Arguments, LimitWorldSizeFollowsTheGraphicsLimit) {
    // This has to come before the capture below, since parse opens and closes one itself.
    parse({"-size", "3000", "100"});
    ::testing::internal::CaptureStderr();
    // True means that the size was changed. 3000 is cut to 2048, while 100 is within the limit and
    // stays.
    EXPECT_TRUE(limitWorldSize(2048));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "tessel: world size 3000 x 100 is out of range, each side must be 1 to 2048; "
              "using 2048 x 100\n");
    EXPECT_EQ(state.worldWidth, 2048);
    // The window was 3000 wide as well, because -size sets both, and is cut along with the world.
    EXPECT_EQ(state.windowWidth, 2048);
    // A second call finds nothing left to cut and returns false.
    EXPECT_FALSE(limitWorldSize(2048));
    // Leaves the defaults behind, so that a test reading `state` without parse doesn't meet the
    // cut world.
    state = ProgramState{};
}

// An accepted rule is put in force and fixed, and a later one replaces it. A refused one changes
// nothing: after "B2/S", the bad "B3/S23V" leaves B2/S fixed, and alone it would leave the default
// B3/S23 open to change by pattern files.
TEST(Arguments, RuleChoosesTheRuleOrSaysWhyNot) {
    // The end of a refusal, after the quoted rule: the text of notRun in rules/rule.cpp and a line
    // break. The two have to be changed together.
    const std::string accepted =
        "is not one Tessel runs; give the neighbour counts 0 to 8 for birth and survival as "
        "B3/S23, S23/B3 or 23/3 (survival first), optionally with letters as in B2-a/S12 and "
        "ending in M, or MAP and 86 base64 characters\n";
    struct Case {
        std::vector<std::string> words;
        const char* rule;  // in force afterwards
        bool fixed;        // pattern files can't change it: a -rule was accepted
        std::string path;
        std::string message;
    } cases[] = {
        {{"-rule", "B36/S23"}, "B36/S23", true, "", ""},
        {{"-rule", "s23/b36m", "a.lif"}, "B36/S23", true, "a.lif", ""},
        {{"a.lif", "-rule", "23/3"}, "B3/S23", true, "a.lif", ""},
        {{"-rule", "B2-a_S12"}, "B2-a/S12", true, "", ""},
        {{"-rule", "B3/S23m"}, "B3/S23", false, "", "tessel: rule \"B3/S23m\" " + accepted},
        {{"-rule", "B2/S", "-rule", "B3/S23V"}, "B2/S", true, "",
         "tessel: rule \"B3/S23V\" " + accepted},
        // A Generations rule of two states is one of Generations all the same.
        {{"-rule", "B3/S23/2", "b.lif"}, "23/3/2", true, "b.lif", ""},
        {{"-rule", "/2/3"}, "/2/3", true, "", ""},
        {{"-rule", "345/2/4"}, "345/2/4", true, "", ""},
        {{"-rule", "B2/S345/4"}, "345/2/4", true, "", ""},
        {{"-rule", "B2/S345/C4"}, "345/2/4", true, "", ""},
        {{"-rule", "s345/b2/g4"}, "345/2/4", true, "", ""},
        {{"-rule", "345_2_4"}, "345/2/4", true, "", ""},
        {{"-rule", "B3678/S34678/C5"}, "34678/3678/5", true, "", ""},
        {{"-rule", "12/34/256"}, "12/34/256", true, "", ""},
        {{"-rule", "wireworld"}, "WireWorld", true, "", ""},
        {{"-rule", "/2/3", "-rule", "B3/S23"}, "B3/S23", true, "", ""},
        {{"-rule", "345/2/257"}, "B3/S23", false, "",
         "tessel: rule \"345/2/257\" has a number of states outside 2 to 256, the states a "
         "Generations rule may have\n"},
        {{"-rule", "B02/S/3"}, "B3/S23", false, "",
         "tessel: rule \"B02/S/3\" has B0 (birth with no live neighbours), which would bring "
         "the whole background to life; Tessel reads Generations rules without B0 only\n"},
        {{"-rule", "2/9/3"}, "B3/S23", false, "",
         "tessel: rule \"2/9/3\" is not a Generations rule Tessel reads; give survivals, "
         "births and the number of states as 345/2/4 or B2/S345/C4, with neighbour counts 0 "
         "to 8 and 2 to 256 states\n"},
        {{"-rule", "LifeHistory"}, "B3/S23", false, "",
         "tessel: rule \"LifeHistory\" names a rule of more than two states that Tessel "
         "doesn't run; of those it reads Generations rules (345/2/4, B2/S345/C4) and "
         "WireWorld\n"},
        {{"-rule", "R2,C0,M1,S2..3,B3..3,NM"}, "B3/S23", false, "",
         "tessel: rule \"R2,C0,M1,S2..3,B3..3,NM\" is a Larger than Life rule, which Tessel "
         "doesn't run; of the rules of more than two states it reads Generations rules "
         "(345/2/4, B2/S345/C4) and WireWorld\n"},
        {{"-rule", "B0/S8"}, "B3/S23", false, "",
         "tessel: rule \"B0/S8\" has B0 (birth with no live neighbours), which would bring "
         "the whole background to life; Tessel runs rules without B0 only\n"},
        {{"-rule"}, "B3/S23", false, "", "tessel: -rule needs a rule after it, such as B3/S23\n"},
        {{"b.lif"}, "B3/S23", false, "b.lif", ""},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.words);
        // Comparing the written form brings the spellings together: "B2/S345/C4", "s345/b2/g4" and
        // "345_2_4" must all come out as 345/2/4. It also keeps "23/3/2" apart from B3/S23.
        EXPECT_EQ(formatStateRule(state.rule), c.rule) << c.words.back();
        EXPECT_EQ(state.ruleFixed, c.fixed) << c.words.back();
        EXPECT_EQ(p.patternPath, c.path) << c.words.back();
        EXPECT_EQ(p.message, c.message) << c.words.back();
    }
    // The last rows leave a path in `state`, which is cleared here for whatever runs next.
    state = ProgramState{};
}

// `consumed` counts from the start of the text, blanks and sign included: "  -17x" takes 2 + 1 + 2
// = 5 characters. A number past the limits stays at INT_MAX or INT_MIN, but its digits are still
// consumed, all 30 in the longest row.
TEST(Text, ReadIntBehavesLikeAtoiButSaturates) {
    struct Case {
        const char* text;
        int value;
        int consumed;  // -1: no digits
    } cases[] = {
        {"42", 42, 2},
        {"  -17x", -17, 5},
        {"+8", 8, 2},
        {"\t 0009", 9, 6},
        {"2147483647", INT_MAX, 10},
        {"2147483648", INT_MAX, 10},
        {"-2147483648", INT_MIN, 11},
        {"-2147483649", INT_MIN, 11},
        {"123456789012345678901234567890", INT_MAX, 30},
        {"", 0, -1},
        {"-", 0, -1},
        {"x5", 0, -1},
        {"- 5", 0, -1},
    };
    for (const auto& c : cases) {
        // Starting at 0 means that the rows without digits expect 0 whether readInt writes it or
        // leaves the value alone.
        int value = 0;
        const char* end = readInt(c.text, &value);
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        // A null `end` reports that there were no digits, which the table writes as -1; this tells
        // "x5" from a text that really holds 0.
        EXPECT_EQ(end ? int(end - c.text) : -1, c.consumed) << '"' << c.text << '"';
        // parseInt must agree on the value in each row, and gives 0 where there is no number.
        EXPECT_EQ(parseInt(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
