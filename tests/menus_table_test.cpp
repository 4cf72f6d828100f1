// The menu table against the menus the program must offer, and the menus
// GLUT built from it at start-up.
#include "input/menus.h"
#include "tests/support/glfixture.h"

#include <GL/freeglut.h>

#include <string>
#include <vector>

namespace {

// A line as the user sees it: a plain entry with its value, or the name
// of the submenu it opens.
struct ExpectedItem {
    std::string label;
    int value;
    std::string submenu;
};

struct ExpectedMenu {
    std::string name;
    void (*onChoose)(int);
    std::vector<ExpectedItem> items;
};

// In the order of creation; the main menu is created last, so it is the
// current menu when it is attached to the right button.
const std::vector<ExpectedMenu> expectedMenus = {
    {"Mode", onModeMenu,
     {{"Move (m)", 0, ""},
      {"Draw (d)", 1, ""},
      {"Erase (e)", 2, ""},
      {"Toggle cell (t)", 3, ""},
      {"Select (b)", 4, ""}}},
    {"Edge mode", onEdgeMenu, {{"Die", 0, ""}, {"Wrap around", 1, ""}, {"Unbounded", 2, ""}}},
    {"World size", onWorldSizeMenu,
     {{"128 x 128", 128, ""}, {"256 x 256", 256, ""}, {"512 x 512", 512, ""},
      {"1024 x 1024", 1024, ""}}},
    {"View mode (p)", onViewMenu, {{"Orthographic", 0, ""}, {"Perspective", 1, ""}}},
    {"Cell display (f)", onCellDisplayMenu, {{"Square", 9728, ""}, {"Blobby", 9729, ""}}},
    {"Rule", onRuleMenu,
     {{"Life", 0, ""}, {"HighLife", 1, ""}, {"Day & Night", 2, ""}, {"Seeds", 3, ""},
      {"Life without Death", 4, ""}, {"Morley", 5, ""}, {"2x2", 6, ""}, {"Maze", 7, ""},
      {"Coral", 8, ""}, {"Diamoeba", 9, ""}, {"Tlife", 10, ""}, {"Snowflakes", 11, ""},
      {"Just Friends", 12, ""}, {"Other... (ctrl+k)", 13, ""}, {"Brian's Brain", 100, ""},
      {"Star Wars", 101, ""}, {"WireWorld", 102, ""}}},
    // The values are the keys' codes: Ctrl+A is 1, Delete 127.
    {"Edit", onEditMenu,
     {{"Select all (ctrl+a)", 1, ""},
      {"Copy (ctrl+c)", 3, ""},
      {"Cut (ctrl+x)", 24, ""},
      {"Paste (ctrl+v)", 22, ""},
      {"Clear selection (del)", 127, ""},
      {"Turn clockwise (ctrl+r)", 18, ""},
      {"Turn anticlockwise (ctrl+l)", 12, ""},
      {"Flip left-right (ctrl+f)", 6, ""},
      {"Flip top-bottom (ctrl+u)", 21, ""},
      {"Undo (ctrl+z)", 26, ""},
      {"Redo (ctrl+y)", 25, ""}}},
    {"main", onMainMenu,
     {{"Go (g)", 103, ""},
      {"Step (space)", 32, ""},
      {"Mode", 0, "Mode"},
      {"World size", 0, "World size"},
      {"Edge mode", 0, "Edge mode"},
      {"View mode (p)", 0, "View mode (p)"},
      {"Cell display (f)", 0, "Cell display (f)"},
      {"Reset view (r)", 114, ""},
      {"Toggle grid (i)", 105, ""},
      {"Toggle info (n)", 110, ""},
      {"Randomize (z)", 122, ""},
      {"Clear (c)", 99, ""},
      {"Reload (l)", 108, ""},
      {"Rule", 0, "Rule"},
      {"Edit", 0, "Edit"},
      {"Open... (ctrl+o)", 15, ""},
      {"Save as... (ctrl+s)", 19, ""},
      {"Go to generation... (ctrl+g)", 7, ""},
      {"Save (s)", 115, ""},
      {"Quit (esc)", 27, ""}}},
};

int creationPosition(const std::string& name) {
    for (size_t i = 0; i < expectedMenus.size(); ++i)
        if (expectedMenus[i].name == name)
            return int(i);
    return -1;
}

TEST(MenuTable, HoldsEveryMenuInTheOrderOfCreation) {
    ASSERT_EQ(size_t(menuCount), expectedMenus.size());
    EXPECT_EQ(int(mainMenu), menuCount - 1);
    for (int m = 0; m < menuCount; ++m) {
        const ExpectedMenu& expected = expectedMenus[m];
        const Menu& menu = menuTable[m];
        SCOPED_TRACE("menu " + expected.name);
        EXPECT_EQ(menu.onChoose, expected.onChoose);
        ASSERT_EQ(menu.items.size(), expected.items.size());
        for (size_t i = 0; i < menu.items.size(); ++i) {
            const MenuItem& item = menu.items[i];
            const ExpectedItem& want = expected.items[i];
            SCOPED_TRACE("position " + std::to_string(i + 1));
            EXPECT_EQ(std::string(item.label), want.label);
            EXPECT_EQ(item.submenu, !want.submenu.empty());
            if (want.submenu.empty()) {
                EXPECT_EQ(item.value, want.value);
            } else {
                EXPECT_EQ(item.value, creationPosition(want.submenu));
                // A submenu must exist before the entry that opens it.
                EXPECT_LT(item.value, m);
            }
        }
    }
}

// freeglut numbers its menus from 1 in the order of creation, and this
// process creates none but the program's.
TEST(BuiltMenus, GlutHoldsTheTableWithTheMainMenuCurrent) {
    openTestWindow();
    const int mainId = glutGetMenu();
    EXPECT_EQ(mainId, menuCount);
    for (int m = 0; m < menuCount; ++m) {
        glutSetMenu(m + 1);
        EXPECT_EQ(glutGet(GLUT_MENU_NUM_ITEMS), int(expectedMenus[m].items.size()))
            << "menu " << expectedMenus[m].name;
    }
    glutSetMenu(mainId);
}

}  // namespace
