// The pop-up menu on the right button: a main menu with the most used
// keyboard commands and submenus for the tool, the world size, the edge
// mode, the view mode, the cell display, the rule and the editing commands.
#pragma once

#include <string>
#include <vector>

// One line of a menu. A plain entry hands `value` to its menu's callback;
// a submenu entry opens menuTable[value].
struct MenuItem {
    const char* label;
    int value;
    bool submenu = false;
};

struct Menu {
    void (*onChoose)(int value);
    std::vector<MenuItem> items;
};

// Positions in menuTable, which is also the order of creation: every
// submenu comes before the menu that opens it, and the main menu is last.
enum MenuIndex {
    modeMenu,
    edgeMenu,
    worldSizeMenu,
    viewMenu,
    cellDisplayMenu,
    ruleMenu,
    editMenu,
    mainMenu,
    menuCount
};

extern const Menu menuTable[menuCount];

// The Rule submenu's entry that opens the Rule prompt, while a named rule
// is in force.
constexpr const char* otherRuleLabel = "Other... (ctrl+k)";

// The Rule submenu's value of namedStateRules[0], the rules of more states
// following it; below it a value is a position in namedRules.
constexpr int firstStateRuleValue = 100;

// Creates the menus of menuTable and attaches the main menu to the right
// button. Needs the window to exist.
void buildMenus();

// Marks the rule in force in the Rule submenu ("* Life"), now or, while a
// menu is open, as soon as the menus close. The frame calls it, so that
// every way a rule comes into force shows.
void markRuleInForce();

// The label the Rule submenu shows in row `index`: a position in
// namedRules, namedRuleCount for the entry that opens the Rule prompt, and
// below it the entries of namedStateRules.
std::string ruleMenuLabel(int index);

// Main menu: the value is a key code for onKey.
void onMainMenu(int value);
// Edit menu: the value is the key code of the command (input/edit.h),
// Ctrl+Z's for Undo and Ctrl+Y's for Redo.
void onEditMenu(int value);
// Mouse tool: 0 Move, 1 Draw, 2 Erase, 3 Toggle cell, 4 Select.
void onModeMenu(int value);
// 0 "Die", 1 "Wrap around".
void onEdgeMenu(int value);
// A square world of `side` cells at zoom 1 in a window of the same size.
void onWorldSizeMenu(int side);
// 0 orthographic, 1 perspective.
void onViewMenu(int value);
// GL_NEAREST square cells, GL_LINEAR blobby cells.
void onCellDisplayMenu(int value);
// A position in namedRules, or firstStateRuleValue and on for
// namedStateRules: that rule from the next step on, named in one line on
// stdout; namedRuleCount opens the Rule prompt.
void onRuleMenu(int value);
