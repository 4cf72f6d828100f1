// End-to-end driver: starts the real tessel binary, finds its window,
// reads the window's picture through X and sends it real input with XTest.
//
// One driven program per display at a time: freeglut sets no _NET_WM_PID,
// so the window is recognised as the new window with the program's title,
// and pictures are read from the screen, where an overlapping window would
// show through.
//
// Coordinates: pictures are read in GL window coordinates (y upward, as
// glReadPixels gives them); the pointer functions take window-system
// pointer coordinates (y downward, as GLUT's mouse callbacks get them).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// Xlib's types, declared as Xlib does; Xlib.h itself defines macros such as
// None and Bool that break gtest. Keysyms come from <X11/keysym.h>.
typedef struct _XDisplay Display;
typedef unsigned long Window;
typedef unsigned long KeySym;

// ---- The program under test -------------------------------------------

struct Program {
    pid_t pid = -1;
    int stdoutMaster = -1;      // pty master; a terminal keeps stdout line-buffered
    int stdoutSlave = -1;       // held open so output survives the program's exit
    std::string stdoutText;     // everything drained from the pty so far
    std::string stderrPath;     // temp file that receives stderr
    std::string title;          // title of the window the program opens
    std::vector<Window> windowsBefore;  // windows with that title before the start
    bool exited = false;
    int exitCode = -1;          // exit status when it exited normally
    int exitSignal = 0;         // signal number when a signal ended it
};

// The title of tessel's window.
constexpr const char* tesselTitle = "Tessel v1.0";

// Starts `path` with `args` (without the program name); the child inherits
// the environment, so DISPLAY, and dies with the test process. Windows
// already titled `title` on `display` are remembered for
// waitForProgramWindow. pid is -1 when the start failed. `display` may be
// null for a program that is not to find a window.
Program startProgram(Display* display, const std::string& path,
                     const std::vector<std::string>& args,
                     const std::string& title = tesselTitle);

// startProgram with the tessel binary of this build.
Program startTessel(Display* display, const std::vector<std::string>& args);

// The path of the tessel binary of this build, for tests that start it
// through another program.
const char* tesselBinary();

// True while the program has not exited; collects the exit status.
bool isRunning(Program& program);

// Waits up to `timeoutMs` for the program to exit; true when it did.
bool waitForExit(Program& program, int timeoutMs);

// Ends the program if it still runs (SIGTERM, then SIGKILL), reaps it and
// frees the captured output. Safe to call more than once.
void stopProgram(Program& program);

// What the program wrote to stdout so far (drains the pty). The pty holds
// some tens of kilobytes; read now and then when the program prints a lot.
std::string readStdout(Program& program);

// Polls stdout until it holds `lines` lines; gives all that came, whether
// or not that many did within `timeoutMs`.
std::string waitForStdoutLines(Program& program, size_t lines, int timeoutMs = 3000);

// What the program wrote to stderr so far.
std::string readStderr(const Program& program);

// Splits text into lines without their line ends; no empty last line.
std::vector<std::string> splitLines(const std::string& text);

// ---- The display and the window ---------------------------------------

// Opens $DISPLAY with an error handler that records X errors instead of
// ending the process; retries a few seconds while the server resets. Null
// when there is no display or no XTest.
Display* openDisplay();
void closeDisplay(Display* display);

// The code of the last X error since the last call (0 for none); syncs first.
int takeXError(Display* display);

// Every window on the display whose WM_NAME or _NET_WM_NAME is `title`.
std::vector<Window> findWindowsTitled(Display* display, const std::string& title);

// Waits for a window with the program's title that was not there before
// it started and that is mapped. 0 when the program exited or the time ran
// out.
Window waitForProgramWindow(Display* display, Program& program, int timeoutMs);

struct WindowSize {
    int width = 0;
    int height = 0;
};

// The window's current size; 0 x 0 when it is gone.
WindowSize windowSize(Display* display, Window window);

// Polls until the window has the given size; gives the last size seen.
WindowSize waitForWindowSize(Display* display, Window window, WindowSize expected,
                             int timeoutMs);

// The window's top-left corner in root coordinates.
void windowOrigin(Display* display, Window window, int* x, int* y);

// ---- The picture --------------------------------------------------------

// 0xRRGGBB per pixel; pixels off the screen are unknownPixel.
constexpr std::uint32_t unknownPixel = 0xFF000000u;

struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // rows top-down, as the screen shows them
};

// Reads the part of the window that lies on the screen from the root
// window (a window reaching off the screen can't be read whole).
WindowPicture capturePicture(Display* display, Window window);

// Pixel (x, y) in GL window coordinates: (0, 0) is the lower-left corner.
// unknownPixel outside the window or off the screen.
std::uint32_t pixelAt(const WindowPicture& picture, int x, int y);

inline int redOf(std::uint32_t pixel) { return int(pixel >> 16 & 0xFF); }
inline int greenOf(std::uint32_t pixel) { return int(pixel >> 8 & 0xFF); }
inline int blueOf(std::uint32_t pixel) { return int(pixel & 0xFF); }
inline bool isKnown(std::uint32_t pixel) { return pixel != unknownPixel; }

bool samePicture(const WindowPicture& a, const WindowPicture& b);

// True when some known pixel is not black.
bool hasContent(const WindowPicture& picture);

// Polls until the picture differs from `before`; gives the last picture
// read, changed or not, when `timeoutMs` runs out.
WindowPicture waitForPictureChange(Display* display, Window window,
                                   const WindowPicture& before, int timeoutMs);

// Polls until the picture stays the same for `quietMs`, at most `timeoutMs`.
WindowPicture waitForSteadyPicture(Display* display, Window window, int quietMs,
                                   int timeoutMs);

// After input: waits up to `timeoutMs` for a change from `before`, then for
// the picture to settle. For input that changes nothing this costs the
// whole timeout, so keep it short there.
WindowPicture waitForUpdate(Display* display, Window window, const WindowPicture& before,
                            int timeoutMs = 1000);

// Waits for the window's first drawn frame: some content, then steady.
WindowPicture waitForFirstFrame(Display* display, Window window, int timeoutMs = 5000);

// ---- Input ---------------------------------------------------------------

// Modifier keys held around a key or button action.
enum : unsigned {
    noModifiers = 0,
    shiftModifier = 1,
    controlModifier = 2,
    altModifier = 4,
};

// Gives the window the keyboard focus.
void focusWindow(Display* display, Window window);

// Presses and releases the keys of the modifier set.
void pressModifiers(Display* display, unsigned modifiers);
void releaseModifiers(Display* display, unsigned modifiers);

// One key press or release by keysym (XK_Escape, XK_Left, XK_a, ...).
// False when no key of the keyboard carries the keysym.
bool pressKey(Display* display, KeySym keysym);
bool releaseKey(Display* display, KeySym keysym);

// Press and release of a key by keysym with modifiers held; a keysym on
// the shifted level of its key gets Shift as well.
bool tapKey(Display* display, KeySym keysym, unsigned modifiers = noModifiers);

// Types one character as the keyboard would: 'g', 'G' (with Shift), '+',
// '*', ' ', '\n' (Return), '\b' (BackSpace), '\x1b' (Escape).
bool typeCharacter(Display* display, char character, unsigned modifiers = noModifiers);

// Types every character of `text`.
bool typeText(Display* display, const std::string& text);

// Moves the pointer to window position (x, y), y downward. The server
// keeps the pointer on the screen, so the window's off-screen top row and
// left column can't be reached.
void movePointer(Display* display, Window window, int x, int y);

// Button 1 left, 2 middle, 3 right, 4 and 5 the wheel.
void pressButton(Display* display, unsigned button);
void releaseButton(Display* display, unsigned button);

// Moves to (x, y), then presses and releases `button` with modifiers held.
void clickAt(Display* display, Window window, int x, int y, unsigned button,
             unsigned modifiers = noModifiers);

// Presses `button` at (x0, y0), moves to (x1, y1) in `steps` steps and
// releases it there, with modifiers held throughout.
void dragPointer(Display* display, Window window, unsigned button, int x0, int y0, int x1,
                 int y1, int steps = 8, unsigned modifiers = noModifiers);

// Sleeps `ms` milliseconds.
void sleepFor(int ms);
