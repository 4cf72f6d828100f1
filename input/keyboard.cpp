// The keyboard commands. Each key calls a command of the world
// (world/commands.h) or changes the view, and asks for a new frame.
#include "input/keyboard.h"

#include "engine/world.h"
#include "ground/drawstate.h"
#include "ground/state.h"
#include "input/edit.h"
#include "input/prompt.h"
#include "view/view.h"
#include "world/commands.h"
#include "world/files.h"
#include "world/lifecycle.h"
#include "world/pacing.h"

#include <GL/glut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo; Shift leaves Ctrl+Z's code as
// it is.
constexpr unsigned char ctrlY = 25;
constexpr unsigned char ctrlZ = 26;
// Enter and Tab run and step as other Life programs have them do.
constexpr unsigned char tabKey = 9;
constexpr unsigned char enterKey = 13;

static void undoOrRedo(unsigned char key) {
    if (key == ctrlY || (glutGetModifiers() & GLUT_ACTIVE_SHIFT) != 0)
        redoStep();
    else
        undoStep();
}

static void zoomOut() {
    if (state.zoom > 1.0f)
        state.zoom -= 1.0f;
    else
        state.zoom = 1.0f;
}

static void toggleCellFilter() {
    state.cellFilter = state.cellFilter == GL_NEAREST ? GL_LINEAR : GL_NEAREST;
}

// The rate counts from the moment the overlay appears.
static void toggleInfo() {
    state.showInfo = !state.showInfo;
    if (state.showInfo)
        resetRate();
}

// drawView selects the front buffer itself, so this extra picture lands
// there as well and the world region of the back buffer stays intact; the
// frame that follows replaces it.
static void switchViewModeAndReset() {
    glDrawBuffer(GL_BACK);
    state.viewFrame = drawView();
    state.zoom = 1.0f;
    state.offsetX = 0.0f;
    state.offsetY = 0.0f;
    state.perspective = !state.perspective;
}

static void resetView() {
    state.zoom = 1.0f;
    state.rotation = 0.0f;
    centreWorld();
    state.cameraX = 0.0f;
    state.cameraY = 0.0f;
    state.cameraZ = -200.0f;
    state.tilt = -60.0f;
    state.perspectiveShiftX = 0.0f;
    state.perspectiveShiftY = 0.0f;
}

// The box of the live cells the picture shows; none when it shows none.
static std::optional<CellBox> shownCellsBox() {
    const std::vector<unsigned char> cells = readShownCells();
    const int w = state.worldWidth;
    if (cells.empty() || w <= 0)
        return std::nullopt;
    int left = w, right = -1, bottom = -1, top = -1;
    for (int y = 0; y < int(cells.size() / std::size_t(w)); ++y) {
        const auto row = cells.begin() + std::ptrdiff_t(y) * w;
        const auto isAlive = [](unsigned char cell) { return cell != 0; };
        const auto first = std::find_if(row, row + w, isAlive);
        if (first == row + w)
            continue;
        const auto last = std::find_if(std::make_reverse_iterator(row + w),
                                       std::make_reverse_iterator(row), isAlive);
        left = std::min(left, int(first - row));
        right = std::max(right, int(last.base() - row) - 1);
        bottom = bottom < 0 ? y : bottom;
        top = y;
    }
    if (right < 0)
        return std::nullopt;
    return CellBox{left, bottom, right - left + 1, top - bottom + 1};
}

// The flat view at the largest zoom that shows every live cell on screen,
// centred on them; with none, the view "r" gives.
void fitViewToLiveCells() {
    const std::optional<CellBox> box = shownCellsBox();
    if (!box) {
        resetView();
        return;
    }
    const FittedView view = fitView(*box, state.windowWidth, state.windowHeight);
    state.perspective = false;
    state.rotation = 0.0f;
    state.zoom = view.zoom;
    state.offsetX = view.offsetX;
    state.offsetY = view.offsetY;
}

// The next state for Draw, said on stdout as the overlay shows it; a rule
// of two states has only live cells to draw.
static void stepDrawState() {
    if (state.rule.states <= 2)
        return;
    state.drawState = nextDrawState(state.drawState, state.rule);
    std::printf("%s\n", drawStateLine(state.drawState, state.rule).c_str());
    std::fflush(stdout);
}

static void printViewParameters() {
    std::printf("t: %f %f  z: %f  r: %f  c: %f %f\n", state.offsetX, state.offsetY, state.zoom,
                state.rotation, state.viewFrame.pivotX, state.viewFrame.pivotY);
    std::fflush(stdout);
}

// Commands that edit the world or drive the simulation; false for any
// other key.
static bool runWorldCommand(unsigned char key) {
    switch (key) {
    case ' ': case tabKey: stepOnce(); return true;
    case 'g': case enterKey: toggleRunning(); return true;
    case 'c': clearCells(); return true;
    case 'z': scatterRandomCells(); return true;
    case 'l': reloadPattern(); return true;
    case ctrlZ: case ctrlY: undoOrRedo(key); return true;
    case 's': saveWorld(""); return true;  // into the current directory
    case '.': case '>': changeSpeed(+1); return true;
    case ',': case '<': changeSpeed(-1); return true;
    default: return false;
    }
}

// Commands that change the view or the mouse tool; other keys do nothing.
static void runViewCommand(unsigned char key) {
    switch (key) {
    case 'm': state.toolMode = ToolMode::move; break;
    case 'd': state.toolMode = ToolMode::draw; break;
    case 'e': state.toolMode = ToolMode::erase; break;
    case 't': state.toolMode = ToolMode::toggle; break;
    case 'b': state.toolMode = ToolMode::select; break;
    case 'k': stepDrawState(); break;
    case '+': case '=': state.zoom += 1.0f; break;
    case '-': zoomOut(); break;
    case '/': case '[': state.rotation += 45.0f; break;
    case '*': case ']': state.rotation -= 45.0f; break;
    case '4': panView(1.0f, 0.0f); break;
    case '6': panView(-1.0f, 0.0f); break;
    case '2': panView(0.0f, 1.0f); break;
    case '8': panView(0.0f, -1.0f); break;
    case 'f': toggleCellFilter(); break;
    case 'i': state.showGrid = !state.showGrid; break;
    case 'n': toggleInfo(); break;
    case 'G': state.showGraph = !state.showGraph; break;
    case 'h': case '?': state.showHelp = !state.showHelp; break;
    case 'p': state.perspective = !state.perspective; break;
    case 'x': switchViewModeAndReset(); break;
    case 'r': resetView(); break;
    case 'F': fitViewToLiveCells(); break;
    case 'u': printViewParameters(); break;
    default: break;
    }
}

constexpr unsigned char escapeKey = 27;

void onKey(unsigned char key, int, int) {
    // The prompt, or a run towards a generation, takes every key first:
    // Escape then closes the prompt and doesn't quit.
    if (promptTakesKey(key)) {
        glutPostRedisplay();
        return;
    }
    if (key == escapeKey)
        std::exit(0);  // Quit: at once, without another frame
    if (!openPromptForKey(key) && !runEditCommand(key) && !runWorldCommand(key))
        runViewCommand(key);
    glutPostRedisplay();
}

// The prompt takes the special keys while it is open; else the arrow keys
// pan as their twins on the number pad, and other special keys do nothing.
void onSpecialKey(int key, int x, int y) {
    if (promptTakesSpecialKey(key)) {
        glutPostRedisplay();
        return;
    }
    switch (key) {
    case GLUT_KEY_LEFT: onKey('4', x, y); break;
    case GLUT_KEY_RIGHT: onKey('6', x, y); break;
    case GLUT_KEY_DOWN: onKey('2', x, y); break;
    case GLUT_KEY_UP: onKey('8', x, y); break;
    default: break;
    }
}
