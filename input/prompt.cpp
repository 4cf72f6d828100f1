/*
 * Takes keys for the prompt and turns a finished line into a command on the world. Ordinary keys
 * arrive through promptTakesKey, and takeKey sends them to a pending question, to path completion,
 * to carryOut or to the line editor; special keys arrive through promptTakesSpecialKey. The
 * handler for the prompt's kind ends in finishEntry, which records the line and closes, or in
 * refuse, which keeps the line under a message. A PNG takes longer: saveAs only marks it as due,
 * and takeDuePicture finishes or refuses it later. All of them share state.prompt, so one prompt
 * at most is open.
 */
#include "input/prompt.h"

#include "ground/state.h"
#include "input/menus.h"
#include "input/prompthistory.h"
#include "input/promptline.h"
#include "rules/rule.h"
#include "rules/staterule.h"
#include "world/change.h"
#include "world/commands.h"
#include "world/files.h"
#include "world/lifecycle.h"
#include "world/pacing.h"

#include <GL/freeglut.h>

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr unsigned char tabKey = 9;
constexpr unsigned char enterKey = 13;
constexpr unsigned char escapeKey = 27;
constexpr unsigned char backspaceKey = 8;
constexpr unsigned char deleteKey = 127;
constexpr unsigned char ctrlA = 1;
constexpr unsigned char ctrlE = 5;
constexpr unsigned char ctrlU = 21;

PromptState& prompt() {
    return state.prompt;
}

// Follows the current kind, so openPrompt has to set the kind before it asks for the history.
PromptHistory& history() {
    return prompt().histories[int(prompt().kind)];
}

// Leaves the line and the kind alone. openPrompt calls this too, to drop a question, message or
// picture still pending from the prompt before.
void closePrompt() {
    prompt().open = false;
    prompt().question = PromptQuestion::none;
    prompt().message.clear();
    prompt().choices.clear();
    prompt().pictureDue = false;
}

// The entry was carried out: it becomes the newest of the history, kept
// across sessions, and the prompt closes.
void finishEntry() {
    addHistoryEntry(history(), prompt().line.text);
    // The result is ignored: the command has been carried out by now, and the entry stays in this
    // session's list even when the file can't be written.
    keepHistory(history(), prompt().kind);
    closePrompt();
}

// The typed line and its cursor stay as they are, so the entry can be corrected; takeKey clears
// the message at the next key that edits.
void refuse(const std::string& why) {
    prompt().message = why;
    prompt().question = PromptQuestion::none;
}

std::string lowerCase(std::string text) {
    // tolower needs the value of an unsigned char; a plain char from a UTF-8 sequence may be
    // negative.
    for (char& c : text)
        c = char(std::tolower((unsigned char)c));
    return text;
}

// The sizes are compared first, or the subtraction would wrap round for a text shorter than the
// ending.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    // For "  12 " the first index is 2 and the last 3, so the length is 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void carryOutOpen() {
    const std::string path = expandHome(prompt().line.text);
    if (path.empty())
        return refuse("Type the path of a pattern file to open");
    // An empty string means the pattern was opened; anything else is the reason to show.
    const std::string refusal = openPattern(path);
    if (refusal.empty())
        finishEntry();
    else
        refuse(refusal);
}

// The file the Save as prompt names, once it may be written: as RLE, or
// the picture in the next frame.
void saveAs(const std::string& path, Replacing replacing) {
    // The path and the leave to replace are put aside because the picture is taken after this call
    // returns. Until then the prompt stays open and takeKey drops keys.
    if (endsWith(lowerCase(path), ".png")) {
        prompt().pictureDue = true;
        prompt().picturePath = path;
        prompt().pictureReplaces = replacing == Replacing::allowed;
        glutPostRedisplay();
        return;
    }
    const SavedWorld saved = saveWorldAs(path, replacing);
    if (saved.file.written)
        finishEntry();
    else
        refuse("Couldn't save pattern file '" + saved.file.path + "': " + saved.file.problem);
}

void carryOutSaveAs() {
    const std::string path = expandHome(prompt().line.text);
    const std::string lower = lowerCase(path);
    // Filled only when stat succeeds, so it may be read only behind a test of exists.
    struct stat status;
    const bool exists = !path.empty() && stat(path.c_str(), &status) == 0;
    if (path.empty() || (!endsWith(lower, ".rle") && !endsWith(lower, ".png")))
        return refuse("Give a name ending in .rle (the pattern) or .png (the window's picture)");
    if (exists && S_ISDIR(status.st_mode))
        return refuse("'" + path + "' is a folder");
    if (exists) {
        prompt().question = PromptQuestion::replace;
        prompt().message = "'" + path + "' exists: replace? y/n";
        return;
    }
    // Nothing stood at the path when it was looked up, so nobody has agreed to replace a file that
    // appears there in the meantime.
    saveAs(path, Replacing::never);
}

// "1000" or " +1000 ": whole numbers of up to 18 digits.
bool readGeneration(const std::string& text, std::int64_t* generation) {
    std::string digits = trimmed(text);
    if (!digits.empty() && digits[0] == '+')
        digits.erase(0, 1);
    // The largest number of 18 digits is below 2^63 - 1, about 9.2 * 10^18, so stoll can't
    // overflow. Leading zeros count as digits, and a second "+" fails the digit test.
    if (digits.empty() || digits.size() > 18 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *generation = std::stoll(digits);
    return true;
}

void carryOutGoTo() {
    std::int64_t generation = 0;
    if (!readGeneration(prompt().line.text, &generation))
        return refuse("Type a whole number of at most 18 digits, such as 1000");
    // state.generation is one ahead of the screen: at 101 the screen shows 100, so 100 is refused
    // as shown already and 99 as behind it.
    const std::int64_t shown = state.generation - 1;
    if (generation <= shown)
        return refuse("Generation " + std::to_string(generation) +
                      (generation == shown ? " is on screen already"
                                           : " lies behind the one on screen, " +
                                                 std::to_string(shown)) +
                      "; undo (Ctrl+Z) takes a run back to where it started");
    // Asked before finishEntry, which closes the prompt and would leave no line to show the
    // refusal under.
    if (!canEditWorld())
        return refuse(whyWorldTakesNoCommand());
    finishEntry();
    startGoalRun(generation);
}

// The Rule menu's named rules, those of two states first.
std::vector<NamedRule> menuRules() {
    std::vector<NamedRule> rules(namedRules, namedRules + namedRuleCount);
    rules.insert(rules.end(), namedStateRules, namedStateRules + namedStateRuleCount);
    return rules;
}

// A name from the Rule menu, in any case, stands for its rule.
std::string ruleNotation(const std::string& text) {
    for (const NamedRule& rule : menuRules())
        if (lowerCase(text) == lowerCase(rule.name))
            return rule.notation;
    // No name matched, so the text goes on as it is for readStateRule to judge as notation.
    return text;
}

void carryOutRule() {
    const std::string text = ruleNotation(trimmed(prompt().line.text));
    // Read here for the problem to show; once the text is known to be a rule, a false from
    // chooseRule is put down to the world taking no command.
    const StateRuleReading reading = readStateRule(text);
    if (!reading.accepted)
        return refuse(reading.problem);
    if (!chooseRule(text))
        return refuse(whyWorldTakesNoCommand());
    // A name that is its rule's spelling (WireWorld) is said once.
    const std::string spelled = formatStateRule(state.rule);
    std::string name;
    // Compares the rules as read, not their texts, so a rule typed as notation is still reported
    // with its menu name.
    for (const NamedRule& rule : menuRules())
        if (readStateRule(rule.notation).rule == state.rule && spelled != rule.name)
            name = std::string(rule.name) + ", ";
    std::printf("Tessel runs the rule %s%s\n", name.c_str(), spelled.c_str());
    // Without the flush the line could sit in the buffer while stdout is a pipe or a file.
    std::fflush(stdout);
    markRuleInForce();
    finishEntry();
}

void carryOut() {
    // Names listed by Tab belong to the line as it was before Enter, so they go whatever the
    // outcome.
    prompt().choices.clear();
    switch (prompt().kind) {
    case PromptKind::open: carryOutOpen(); break;
    case PromptKind::saveAs: carryOutSaveAs(); break;
    case PromptKind::goTo: carryOutGoTo(); break;
    case PromptKind::rule: carryOutRule(); break;
    }
}

// "replace? y/n": y saves over the file, n or Escape goes back to the name.
void answerQuestion(unsigned char key) {
    // Any other key matches neither branch and leaves the question standing.
    if (key == 'y' || key == 'Y') {
        prompt().question = PromptQuestion::none;
        prompt().message.clear();
        // The line still names the file that was asked about, because neither key callback edits
        // it while the question stands.
        saveAs(expandHome(prompt().line.text), Replacing::allowed);
    } else if (key == 'n' || key == 'N' || key == escapeKey) {
        prompt().question = PromptQuestion::none;
        prompt().message.clear();
    }
}

// A key from the keyboard callback comes in Latin-1; the line is UTF-8.
std::string utf8Of(unsigned char key) {
    if (key < 0x80)
        return std::string(1, char(key));
    // Two bytes hold everything from 0x80 to 0xFF: 0xE9 (é) gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29
    // = 0xA9.
    return {char(0xC0 | (key >> 6)), char(0x80 | (key & 0x3F))};
}

bool completes() {
    return prompt().kind == PromptKind::open || prompt().kind == PromptKind::saveAs;
}

void editLine(unsigned char key) {
    PromptLine& line = prompt().line;
    switch (key) {
    case backspaceKey: deleteBefore(line); break;
    case deleteKey: deleteAt(line); break;
    case ctrlA: moveHome(line); break;
    case ctrlE: moveEnd(line); break;
    case ctrlU: killBefore(line); break;
    default:
        if (key >= 32)
            insertText(line, utf8Of(key));
        break;
    }
}

// The order of the tests matters: a due picture blocks every key, a question then takes even
// Escape and Tab, and only after that do keys reach the line.
void takeKey(unsigned char key) {
    if (prompt().pictureDue)
        return;  // the picture is being taken
    if (prompt().question == PromptQuestion::replace)
        return answerQuestion(key);
    if (key == tabKey) {
        // In the prompts that take no path, Tab is swallowed without effect.
        if (completes())
            completeLine(prompt().line, prompt().choices, prompt().tabbed);
        return;
    }
    // Any key but Tab breaks a row of Tabs, so that the next one completes before it lists names.
    prompt().tabbed = false;
    if (key == escapeKey)
        return closePrompt();
    if (key == enterKey || key == '\n')
        return carryOut();
    prompt().message.clear();
    prompt().choices.clear();
    editLine(key);
}

}  // namespace

void openPrompt(PromptKind kind) {
    closePrompt();
    prompt().open = true;
    prompt().kind = kind;
    prompt().tabbed = false;
    loadHistory(history(), kind);
    addHistoryEntry(history(), "");  // Up starts from the newest entry
    setLine(prompt().line, kind == PromptKind::saveAs ? saveName() : "");
    glutPostRedisplay();
}

bool openPromptForKey(unsigned char key) {
    switch (key) {
    case openKey: openPrompt(PromptKind::open); return true;
    case saveAsKey: openPrompt(PromptKind::saveAs); return true;
    case goToKey: openPrompt(PromptKind::goTo); return true;
    case ruleKey: openPrompt(PromptKind::rule); return true;
    default: return false;
    }
}

// The key that stops a run is used up: it isn't typed into an open prompt as well.
bool promptTakesKey(unsigned char key) {
    if (state.goal.active) {
        stopGoalRun();
        return true;
    }
    if (!prompt().open)
        return false;
    takeKey(key);
    return true;
}

bool promptTakesSpecialKey(int key) {
    if (state.goal.active) {
        stopGoalRun();
        return true;
    }
    if (!prompt().open)
        return false;
    // Swallowed without effect: an edit now would change the name that the question or the picture
    // is about.
    if (prompt().pictureDue || prompt().question != PromptQuestion::none)
        return true;
    PromptLine& line = prompt().line;
    prompt().tabbed = false;
    switch (key) {
    case GLUT_KEY_LEFT: moveLeft(line); break;
    case GLUT_KEY_RIGHT: moveRight(line); break;
    case GLUT_KEY_HOME: moveHome(line); break;
    case GLUT_KEY_END: moveEnd(line); break;
    case GLUT_KEY_UP: showOlderEntry(history(), line); break;
    case GLUT_KEY_DOWN: showNewerEntry(history(), line); break;
    case GLUT_KEY_DELETE: deleteAt(line); break;
    default: break;
    }
    return true;
}

void takeDuePicture() {
    if (!prompt().pictureDue)
        return;
    // Cleared before the save, so that a picture is tried once and a refusal gives the keys back
    // to the line.
    prompt().pictureDue = false;
    const NewFile file = savePicture(prompt().picturePath, prompt().pictureReplaces
                                                               ? Replacing::allowed
                                                               : Replacing::never);
    if (file.written)
        finishEntry();
    else
        refuse("Couldn't save picture '" + file.path + "': " + file.problem);
    // This frame was drawn without the prompt, so a refusal needs another one to be seen.
    glutPostRedisplay();
}
