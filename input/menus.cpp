// The right-button menus: one table, walked once at start-up.
#include "input/menus.h"
#include "ground/state.h"
#include "input/edit.h"
#include "input/keyboard.h"
#include "input/prompt.h"
#include "world/commands.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <string>

// The Mode menu's values are the tools in their order: Move 0 ... Select 4.
static int menuValue(ToolMode tool) {
    return int(tool);
}

// The Edge mode menu's: Die 0, Wrap around 1, Unbounded 2.
static int menuValue(EdgeMode mode) {
    return int(mode);
}

// One entry per named rule, its position in namedRules as the value, the
// entry that opens the Rule prompt for any other rule, and then the named
// rules of more states.
static std::vector<MenuItem> ruleMenuItems() {
    std::vector<MenuItem> items;
    for (int i = 0; i < namedRuleCount; ++i)
        items.push_back({namedRules[i].name, i});
    items.push_back({otherRuleLabel, namedRuleCount});
    for (int i = 0; i < namedStateRuleCount; ++i)
        items.push_back({namedStateRules[i].name, firstStateRuleValue + i});
    return items;
}

// The named rule a Rule submenu value stands for; none for the entry that
// opens the prompt and for values the menu doesn't offer.
static const NamedRule* namedRuleOf(int value) {
    if (value >= 0 && value < namedRuleCount)
        return &namedRules[value];
    const int stateIndex = value - firstStateRuleValue;
    if (stateIndex >= 0 && stateIndex < namedStateRuleCount)
        return &namedStateRules[stateIndex];
    return nullptr;
}

const Menu menuTable[menuCount] = {
    {onModeMenu,
     {{"Move (m)", menuValue(ToolMode::move)},
      {"Draw (d)", menuValue(ToolMode::draw)},
      {"Erase (e)", menuValue(ToolMode::erase)},
      {"Toggle cell (t)", menuValue(ToolMode::toggle)},
      {"Select (b)", menuValue(ToolMode::select)}}},
    {onEdgeMenu,
     {{"Die", menuValue(EdgeMode::die)},
      {"Wrap around", menuValue(EdgeMode::wrap)},
      {"Unbounded", menuValue(EdgeMode::unbounded)}}},
    {onWorldSizeMenu,
     {{"128 x 128", 128}, {"256 x 256", 256}, {"512 x 512", 512}, {"1024 x 1024", 1024}}},
    {onViewMenu, {{"Orthographic", 0}, {"Perspective", 1}}},
    {onCellDisplayMenu, {{"Square", GL_NEAREST}, {"Blobby", GL_LINEAR}}},
    {onRuleMenu, ruleMenuItems()},
    {onEditMenu,
     {{"Select all (ctrl+a)", selectAllKey},
      {"Copy (ctrl+c)", copyKey},
      {"Cut (ctrl+x)", cutKey},
      {"Paste (ctrl+v)", pasteKey},
      {"Clear selection (del)", deleteKey},
      {"Turn clockwise (ctrl+r)", turnClockwiseKey},
      {"Turn anticlockwise (ctrl+l)", turnAnticlockwiseKey},
      {"Flip left-right (ctrl+f)", flipLeftRightKey},
      {"Flip top-bottom (ctrl+u)", flipTopBottomKey},
      {"Undo (ctrl+z)", undoKey},
      {"Redo (ctrl+y)", redoKey}}},
    {onMainMenu,
     {{"Go (g)", 'g'},
      {"Step (space)", ' '},
      {"Mode", modeMenu, true},
      {"World size", worldSizeMenu, true},
      {"Edge mode", edgeMenu, true},
      {"View mode (p)", viewMenu, true},
      {"Cell display (f)", cellDisplayMenu, true},
      {"Reset view (r)", 'r'},
      {"Toggle grid (i)", 'i'},
      {"Toggle info (n)", 'n'},
      {"Randomize (z)", 'z'},
      {"Clear (c)", 'c'},
      {"Reload (l)", 'l'},
      {"Rule", ruleMenu, true},
      {"Edit", editMenu, true},
      {"Open... (ctrl+o)", openKey},
      {"Save as... (ctrl+s)", saveAsKey},
      {"Go to generation... (ctrl+g)", goToKey},
      {"Save (s)", 's'},
      {"Quit (esc)", 27}}},
};

// GLUT's numbers of the menus built, 0 before buildMenus.
static int glutMenus[menuCount];

// GLUT forbids changing a menu while one is open: what the Rule submenu
// marks waits for them to close.
static bool menusOpen = false;
static bool ruleMarked = false;  // the Rule submenu's entries mark markedRule
static StateRule markedRule;
static std::vector<std::string> ruleLabels;  // as last handed to GLUT

static void onMenuStatus(int status, int, int) {
    menusOpen = status == GLUT_MENU_IN_USE;
    if (!menusOpen)
        markRuleInForce();
}

void buildMenus() {
    for (int i = 0; i < menuCount; ++i) {
        glutMenus[i] = glutCreateMenu(menuTable[i].onChoose);
        for (const MenuItem& item : menuTable[i].items) {
            if (item.submenu)
                glutAddSubMenu(item.label, glutMenus[item.value]);
            else
                glutAddMenuEntry(item.label, item.value);
        }
    }
    // The main menu, created last, is the current one.
    glutAttachMenu(GLUT_RIGHT_BUTTON);
    glutMenuStatusFunc(onMenuStatus);
    ruleMarked = false;
    markRuleInForce();
}

// The rule in force as the last entry shows it, cut to keep the menu narrow.
static std::string otherRuleEntry() {
    constexpr std::size_t longest = 24;
    std::string rule = formatStateRule(state.rule);
    if (rule.size() > longest)
        rule = rule.substr(0, longest - 3) + "...";
    return "* Other: " + rule + " (ctrl+k)";
}

// The entry of the rule in force reads "* Name"; the others keep their
// labels. A rule no entry names marks the last one, "* Other: B2-a/S2 (ctrl+k)".
void markRuleInForce() {
    if (glutMenus[ruleMenu] == 0 || menusOpen || (ruleMarked && markedRule == state.rule))
        return;
    const int current = glutGetMenu();
    glutSetMenu(glutMenus[ruleMenu]);
    ruleLabels.resize(size_t(namedRuleCount + 1 + namedStateRuleCount));
    bool named = false;
    // Row `row` (from 0) of the submenu, offering the rule of `value`.
    const auto mark = [&named](int row, int value) {
        const NamedRule& rule = *namedRuleOf(value);
        const bool inForce = readStateRule(rule.notation).rule == state.rule;
        named = named || inForce;
        const std::string label = std::string(inForce ? "* " : "") + rule.name;
        glutChangeToMenuEntry(row + 1, label.c_str(), value);
        ruleLabels[size_t(row)] = label;
    };
    for (int i = 0; i < namedRuleCount; ++i)
        mark(i, i);
    for (int i = 0; i < namedStateRuleCount; ++i)
        mark(namedRuleCount + 1 + i, firstStateRuleValue + i);
    const std::string other = named ? otherRuleLabel : otherRuleEntry();
    glutChangeToMenuEntry(namedRuleCount + 1, other.c_str(), namedRuleCount);
    ruleLabels[size_t(namedRuleCount)] = other;
    glutSetMenu(current);
    markedRule = state.rule;
    ruleMarked = true;
}

void onMainMenu(int value) {
    onKey(static_cast<unsigned char>(value), 0, 0);
}

// Undo and Redo go straight to the history: a menu choice has no Shift for
// the key handler to read.
void onEditMenu(int value) {
    if (value == undoKey || value == redoKey) {
        if (value == undoKey)
            undoStep();
        else
            redoStep();
        glutPostRedisplay();
    } else {
        onKey(static_cast<unsigned char>(value), 0, 0);
    }
}

// The tool is read by the next gesture; the picture doesn't change.
void onModeMenu(int value) {
    if (value >= menuValue(ToolMode::move) && value <= menuValue(ToolMode::select))
        state.toolMode = ToolMode(value);
}

// The edge mode and the rule rule the next step: while stopped, that is the
// step from the generation on screen.
void onEdgeMenu(int value) {
    if (value >= menuValue(EdgeMode::die) && value <= menuValue(EdgeMode::unbounded))
        chooseEdgeMode(EdgeMode(value));
}

void onWorldSizeMenu(int side) {
    chooseWorldSize(side);
}

std::string ruleMenuLabel(int index) {
    return index >= 0 && size_t(index) < ruleLabels.size() ? ruleLabels[size_t(index)] : "";
}

// One line names the rule chosen, as for a pattern file's rule; the last
// entry opens the Rule prompt.
void onRuleMenu(int value) {
    if (value == namedRuleCount) {
        openPrompt(PromptKind::rule);
        return;
    }
    const NamedRule* rule = namedRuleOf(value);
    if (!rule || !chooseRule(rule->notation))
        return;
    const std::string spelled = formatStateRule(state.rule);
    if (spelled == rule->name)
        std::printf("Tessel runs the rule %s\n", rule->name);  // WireWorld, said once
    else
        std::printf("Tessel runs the rule %s, %s\n", rule->name, spelled.c_str());
    std::fflush(stdout);
    markRuleInForce();
}

void onViewMenu(int value) {
    state.perspective = value != 0;
    glutPostRedisplay();
}

void onCellDisplayMenu(int value) {
    state.cellFilter = GLenum(value);
    glutPostRedisplay();
}
