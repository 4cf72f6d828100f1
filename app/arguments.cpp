// The command line: the options that answer without a window, and what
// GLUT leaves of it.
#include "app/shell.h"
#include "ground/state.h"
#include "ground/text.h"
#include "rules/staterule.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// Handles the command line in two passes around glutInit. The first pass only looks for words that
// end the program and hands back an exit status, so it needs neither a display nor a world. The
// second walks what GLUT left, writes sizes, rule and pattern path into the shared `state`, and
// finishes by clamping the world. Bad values are reported on stderr and replaced or dropped, and
// the program still starts.
static const char usageText[] =
    "Usage: tessel [GLUT options] [-size WIDTH HEIGHT] [-rule RULE] [PATTERN-FILE]\n"
    "       tessel --help | -h | --version\n"
    "\n"
    "Conway's Game of Life, computed on the graphics card.\n"
    "\n"
    "  -size WIDTH HEIGHT  a world of WIDTH x HEIGHT cells, shown at one pixel per cell\n"
    "  -rule RULE          a rule: Life-like (B36/S23), with letters (B2-a/S12),\n"
    "                      a MAP table, Generations (345/2/4) or WireWorld;\n"
    "                      B3/S23 without -rule\n"
    "  PATTERN-FILE        a pattern file to start with, in place of the R-pentomino;\n"
    "                      without -size the world grows to hold it\n"
    "  -h, --help          print this text and exit\n"
    "  --version           print the version and exit\n"
    "GLUT's own options, such as -display and -geometry, work too; -geometry\n"
    "places the window, but its size comes from the world (512 x 512 by default).\n"
    "\n"
    "Main keys: g run or stop, space one generation, . and , faster and slower,\n"
    "c clear, z random cells, l reload the pattern file, s save, d draw, e erase,\n"
    "t toggle cells, b select, m move the view, + and - zoom, r reset the view,\n"
    "F fit the live cells, Ctrl+C Ctrl+X Ctrl+V copy, cut and paste, Ctrl+Z undo,\n"
    "n the overlay, h every key in the window, Esc quit.\n"
    "The right mouse button opens the menu.\n"
    "\n"
    "Every key, the mouse, the menu and pattern files: 'man tessel', or README.md\n"
    "at the top of Tessel's source tree (share/doc/tessel once installed).\n";

static bool isWord(const char* word, const char* expected) {
    return std::strcmp(word, expected) == 0;
}

// Scans from left to right and stops at the first word that settles the matter: "--version --help"
// prints only the version, and "--bogus --help" gives 2 without the usage text. Other words,
// GLUT's options among them, pass unremarked.
std::optional<int> answerOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (isWord(word, "--"))
            break;  // everything behind is a pattern path
        if (isWord(word, "--help") || isWord(word, "-h")) {
            std::fputs(usageText, stdout);
            return 0;
        }
        if (isWord(word, "--version")) {
            std::printf("%s\n", versionText);
            return 0;
        }
        // A single '-' with text behind it stays a pattern path.
        if (std::strncmp(word, "--", 2) == 0) {
            tellLine(stderr, "tessel: unknown option '" + std::string(word) +
                                 "'; see 'tessel --help'");
            return 2;
        }
    }
    // An exit status of 0 also ends the program, so "carry on" needs a result that is no number at
    // all.
    return std::nullopt;
}

// One side given to "-size", read as atoi reads it. Anything but a whole
// number gets a line saying what is used instead.
static int readSizeValue(const char* text) {
    int value = 0;
    const char* end = readInt(text, &value);
    if (end && *end == '\0')
        return value;  // a whole number; limitWorldSize speaks for its range
    // Text such as "300x" stops short of its end, so the number read so far is used. The clamp
    // comes before the message, which therefore names the value really taken.
    value = std::clamp(value, smallestWorldSide, largestWorldSide);
    tellLine(stderr, "tessel: -size value '" + std::string(text) +
                         "' is not a whole number; using " + std::to_string(value));
    return value;
}

static void readSize(const char* width, const char* height) {
    state.worldWidth = readSizeValue(width);
    state.worldHeight = readSizeValue(height);
    // One cell per pixel: the window equals the world only together with the zoom of 1 set below.
    // The range isn't checked here, since parseArguments clamps once at its end.
    state.windowWidth = state.worldWidth;
    state.windowHeight = state.worldHeight;
    state.zoom = 1.0f;
    // Makes sizeWorldForPattern keep this size over any grid the pattern file names.
    state.worldSizeGiven = true;
}

// The command line comes before any world, so the rule is only read: any
// rule readStateRule reads, or one line on stderr saying why not.
static bool takeRuleArgument(const char* text) {
    const StateRuleReading reading = readStateRule(text);
    if (!reading.accepted) {
        tellLine(stderr, "tessel: " + reading.problem);
        return false;
    }
    // Written only after the reading succeeded, so a refused rule leaves the earlier one in place.
    state.rule = reading.rule;
    return true;
}

void parseArguments(int argc, char** argv) {
    int paths = 0;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (!optionsEnded && isWord(word, "--")) {
            optionsEnded = true;
        } else if (!optionsEnded && isWord(word, "-size")) {
            if (i + 2 < argc) {
                readSize(argv[i + 1], argv[i + 2]);
                // Skips both values, or they would be taken for pattern paths: in "-size 300 200
                // a.rle" i goes from 1 to 3, and the loop moves on to 4.
                i += 2;
            } else {
                std::fprintf(stderr, "tessel: -size needs a width and a height; ignored\n");
            }
        } else if (!optionsEnded && isWord(word, "-rule")) {
            if (i + 1 < argc) {
                // The call stands first so that `||` can't skip it: a second -rule is still read.
                // After a good rule and then a bad one, the first stays and ruleFixed remains
                // true.
                state.ruleFixed = takeRuleArgument(argv[i + 1]) || state.ruleFixed;
                i += 1;
            } else {
                std::fprintf(stderr, "tessel: -rule needs a rule after it, such as B3/S23\n");
            }
        } else {
            // Each further path overwrites the one before, so the last wins; the count serves only
            // the message below.
            state.patternPath = word;
            state.patternNamed = true;
            ++paths;
        }
    }
    if (paths > 1)
        tellLine(stderr, "tessel: " + std::to_string(paths) +
                             " pattern files named; using the last, '" + state.patternPath + "'");
    limitWorldSize(largestWorldSide);
}

// Needs maxSide to be at least smallestWorldSide, as std::clamp demands. With maxSide 4096, a
// world of 5000 x 600 becomes 4096 x 600.
bool limitWorldSize(int maxSide) {
    const int width = std::clamp(state.worldWidth, smallestWorldSide, maxSide);
    const int height = std::clamp(state.worldHeight, smallestWorldSide, maxSide);
    if (width == state.worldWidth && height == state.worldHeight)
        return false;
    // Printed before the assignments, while `state` still holds the size that was asked for.
    std::fprintf(stderr,
                 "tessel: world size %d x %d is out of range, each side must be %d to %d; "
                 "using %d x %d\n",
                 state.worldWidth, state.worldHeight, smallestWorldSide, maxSide, width, height);
    // Only "-size" can leave the range, and with it the window is the world.
    state.worldWidth = state.windowWidth = width;
    state.worldHeight = state.windowHeight = height;
    return true;
}
