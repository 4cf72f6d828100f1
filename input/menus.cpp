// The right-button menus: one table, walked once at start-up.
#include "input/menus.h"
#include "app/shell.h"
#include "app/state.h"
#include "engine/undo.h"
#include "engine/world.h"
#include "input/edit.h"
#include "input/keyboard.h"

#include <GL/glut.h>

// The Mode menu's values are the tools in their order: Move 0 ... Select 4.
static int menuValue(ToolMode tool) {
    return int(tool);
}

// One entry per named rule, its position in namedRules as the value.
static std::vector<MenuItem> ruleMenuItems() {
    std::vector<MenuItem> items;
    for (int i = 0; i < namedRuleCount; ++i)
        items.push_back({namedRules[i].name, i});
    return items;
}

const Menu menuTable[menuCount] = {
    {onModeMenu,
     {{"Move (m)", menuValue(ToolMode::move)},
      {"Draw (d)", menuValue(ToolMode::draw)},
      {"Erase (e)", menuValue(ToolMode::erase)},
      {"Toggle cell (t)", menuValue(ToolMode::toggle)},
      {"Select (b)", menuValue(ToolMode::select)}}},
    {onEdgeMenu, {{"Die", 0}, {"Wrap around", 1}}},
    {onWorldSizeMenu,
     {{"128 x 128", 128}, {"256 x 256", 256}, {"512 x 512", 512}, {"1024 x 1024", 1024}}},
    {onViewMenu, {{"Orthographic", 0}, {"Perspective", 1}}},
    {onCellDisplayMenu, {{"Square", GL_NEAREST}, {"Blobby", GL_LINEAR}}},
    {onRuleMenu, ruleMenuItems()},
    {onMainMenu,
     {{"Select all (ctrl+a)", selectAllKey},
      {"Copy (ctrl+c)", copyKey},
      {"Cut (ctrl+x)", cutKey},
      {"Paste (ctrl+v)", pasteKey},
      {"Clear selection (del)", deleteKey},
      {"Turn clockwise (ctrl+r)", turnClockwiseKey},
      {"Turn anticlockwise (ctrl+l)", turnAnticlockwiseKey},
      {"Flip left-right (ctrl+f)", flipLeftRightKey},
      {"Flip top-bottom (ctrl+u)", flipTopBottomKey}}},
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
      {"Save (s)", 's'},
      {"Quit (esc)", 27}}},
};

void buildMenus() {
    int glutMenus[menuCount];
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
}

void onMainMenu(int value) {
    onKey(static_cast<unsigned char>(value), 0, 0);
}

// The tool is read by the next gesture; the picture doesn't change.
void onModeMenu(int value) {
    if (value >= menuValue(ToolMode::move) && value <= menuValue(ToolMode::select))
        state.toolMode = ToolMode(value);
}

// The edge mode and the rule rule the next step: while stopped, that is the
// step from the generation on screen.
void onEdgeMenu(int value) {
    changeEdgeMode(value != 0);
}

// The window variables follow when the reshape arrives; that reshape's
// restore draws the old snapshot stretched over the new world. One step of
// the undo history, which keeps the world before.
void onWorldSizeMenu(int side) {
    beginUndoStep();
    coverWholeWorld();
    resizeWorld(side, side);
    endUndoStep();
}

void onRuleMenu(int value) {
    if (value >= 0 && value < namedRuleCount)
        chooseRule(namedRules[value].notation);
}

void onViewMenu(int value) {
    state.perspective = value != 0;
    glutPostRedisplay();
}

void onCellDisplayMenu(int value) {
    state.cellFilter = GLenum(value);
    glutPostRedisplay();
}
