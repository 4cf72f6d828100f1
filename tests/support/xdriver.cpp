/*
 * Starts programs with their output captured, finds their windows, reads pixels off the screen and
 * fakes input through XTest. A new program's window is told from older ones by a list taken before
 * the fork, and its exit status is collected in isRunning, on which the waiting and stopping code
 * relies. The waits poll against a steady clock with short sleeps. Input functions end with XSync,
 * so the server has handled their requests on return; keys go to the window with the focus, so
 * that has to be set first.
 */
#include "tests/support/xdriver.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef TESSEL_BINARY
#error "TESSEL_BINARY must name the tessel executable"
#endif

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsSince(Clock::time_point start) {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
                   .count());
}

constexpr int pollMs = 10;

}  // namespace

void sleepFor(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// ---- The program under test -------------------------------------------

// A raw terminal: no "\r\n" for "\n", nothing echoed, and the program's
// stdout stays line-buffered as on a console.
static bool openStdoutPty(Program& program) {
    // O_NOCTTY keeps the terminal from becoming the test's controlling one, and O_CLOEXEC keeps
    // this descriptor out of the programs it starts.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return false;
    // The slave can't be opened before it is unlocked. A failure at any of these steps ends with
    // slave at -1, so one branch cleans up after them all.
    const char* name = grantpt(master) == 0 && unlockpt(master) == 0 ? ptsname(master) : nullptr;
    const int slave = name ? open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    if (slave < 0) {
        close(master);
        return false;
    }
    termios mode{};
    tcgetattr(slave, &mode);
    cfmakeraw(&mode);
    tcsetattr(slave, TCSANOW, &mode);
    // readStdout reads until nothing is left, also while the program runs, so a read from an empty
    // master must return instead of blocking.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    program.stdoutMaster = master;
    program.stdoutSlave = slave;
    return true;
}

static int openStderrFile(Program& program) {
    const char* dir = std::getenv("TMPDIR");
    // mkstemp writes the final name over the X's in place, so the path is worth keeping only after
    // it succeeded.
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/tessel-stderr-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd >= 0)
        program.stderrPath = path;
    return fd;
}

// In the child: dies with the test process, reads nothing, writes into the
// captured outputs.
[[noreturn]] static void execChild(pid_t parent, int stdoutFd, int stderrFd,
                                   const std::vector<char*>& argv) {
    // The signal is sent only for a death after this call. If the test process ended between the
    // fork and here, getppid already names another process and the child leaves by itself.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    const int nothing = open("/dev/null", O_RDONLY);
    // The copies made by dup2 don't inherit close-on-exec, so the standard descriptors stay open
    // through execv although the pty was opened with O_CLOEXEC.
    dup2(nothing, STDIN_FILENO);
    dup2(stdoutFd, STDOUT_FILENO);
    dup2(stderrFd, STDERR_FILENO);
    execv(argv[0], argv.data());
    // Reached only when execv failed. _exit skips the exit handlers and the unwritten stdio
    // buffers that the child copied from the test process.
    _exit(127);
}

Program startProgram(Display* display, const std::string& path,
                     const std::vector<std::string>& args, const std::string& title) {
    Program program;
    program.title = title;
    // Listed before the fork, so a window of the new program can't be among them.
    if (display)  // null for a program started without a display
        program.windowsBefore = findWindowsTitled(display, title);
    const int stderrFd = openStderrFile(program);
    if (stderrFd < 0 || !openStdoutPty(program)) {
        if (stderrFd >= 0)
            close(stderrFd);
        // Also cleans up after a half-made start: it closes what was opened, removes the stderr
        // file and leaves pid at -1 for the caller to see.
        stopProgram(program);
        return program;
    }
    // argv points into these strings, so the list must be complete before the pointers are taken
    // and must not change until the child has called execv.
    std::vector<std::string> words = args;
    words.insert(words.begin(), path);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Taken before the fork, for the child to compare with getppid.
    const pid_t parent = getpid();
    program.pid = fork();
    if (program.pid == 0)
        execChild(parent, program.stdoutSlave, stderrFd, argv);
    // The child holds its own copy, and readStderr opens the file by its path. When the fork
    // failed, pid is -1, which isRunning takes as not running.
    close(stderrFd);
    return program;
}

Program startTessel(Display* display, const std::vector<std::string>& args) {
    return startProgram(display, TESSEL_BINARY, args, tesselTitle);
}

const char* tesselBinary() {
    return TESSEL_BINARY;
}

bool isRunning(Program& program) {
    // A pid that has been reaped may be given to another process, so it must not be waited for
    // again.
    if (program.pid <= 0 || program.exited)
        return false;
    int status = 0;
    // waitpid gives 0 while the child runs and hands out the status just once, so it is stored in
    // `program` here.
    if (waitpid(program.pid, &status, WNOHANG) != program.pid)
        return true;
    program.exited = true;
    if (WIFEXITED(status))
        program.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        program.exitSignal = WTERMSIG(status);
    return false;
}

bool waitForExit(Program& program, int timeoutMs) {
    const Clock::time_point start = Clock::now();
    while (isRunning(program)) {
        if (millisecondsSince(start) >= timeoutMs)
            return false;
        readStdout(program);  // keeps the pty from filling up
        sleepFor(pollMs);
    }
    // The loop also ends at once for a program without a pid, so the answer is taken from
    // `exited`.
    return program.exited;
}

void stopProgram(Program& program) {
    if (isRunning(program)) {
        // SIGTERM leaves the program a second to end by itself. SIGKILL can't be caught or
        // ignored, so the loop after it has no time limit.
        kill(program.pid, SIGTERM);
        if (!waitForExit(program, 1000)) {
            kill(program.pid, SIGKILL);
            while (isRunning(program))
                sleepFor(pollMs);
        }
    }
    // Picks up the last output while the pty is still open; stdoutText stays readable after the
    // stop.
    readStdout(program);
    // Descriptors at -1, an empty path and pid -1 leave a second call with nothing to do.
    for (int* fd : {&program.stdoutMaster, &program.stdoutSlave}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
    if (!program.stderrPath.empty())
        unlink(program.stderrPath.c_str());
    program.stderrPath.clear();
    program.pid = -1;
}

std::string readStdout(Program& program) {
    char buffer[4096];
    ssize_t count = 0;
    // With the master non-blocking, read gives -1 when nothing is waiting, which ends the loop.
    // The text adds up in stdoutText, so each call returns everything since the start, not just
    // the new part.
    while (program.stdoutMaster >= 0 &&
           (count = read(program.stdoutMaster, buffer, sizeof buffer)) > 0)
        program.stdoutText.append(buffer, size_t(count));
    return program.stdoutText;
}

std::string waitForStdoutLines(Program& program, size_t lines, int timeoutMs) {
    const Clock::time_point start = Clock::now();
    // An unfinished last line counts as a line too, so the wait can end before its newline has
    // come.
    while (splitLines(readStdout(program)).size() < lines &&
           millisecondsSince(start) < timeoutMs)
        sleepFor(pollMs);
    return readStdout(program);
}

std::string readStderr(const Program& program) {
    // Takes the file as it stands, also while the program runs. After stopProgram the path is
    // empty and so is the result.
    std::ifstream file(program.stderrPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // A newline at the end adds no empty line: "a\nb" and "a\nb\n" both give two lines, while
    // "a\n\nb" gives three.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// ---- The display and the window ---------------------------------------

static int lastXError = 0;

// A window may vanish between two requests; the test reads the failure
// from the result instead of being ended by Xlib's default handler.
static int onXError(Display*, XErrorEvent* error) {
    // Only the latest code is kept, until takeXError collects it.
    lastXError = error->error_code;
    return 0;
}

Display* openDisplay() {
    XSetErrorHandler(onXError);
    // The server resets when its last client leaves, as when the previous
    // test closed its connection, and refuses connections meanwhile.
    const Clock::time_point start = Clock::now();
    Display* display = XOpenDisplay(nullptr);
    // Without DISPLAY there is no server to wait for, so the first failure is final.
    while (!display && std::getenv("DISPLAY") && millisecondsSince(start) < 3000) {
        sleepFor(50);
        display = XOpenDisplay(nullptr);
    }
    int event = 0, error = 0, major = 0, minor = 0;
    // Input can't be faked without XTest, so such a display is closed and reported like a missing
    // one.
    if (display && !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return display;
}

void closeDisplay(Display* display) {
    if (display)
        XCloseDisplay(display);
}

int takeXError(Display* display) {
    // Errors arrive some time after the request that caused them. XSync waits until the server has
    // dealt with everything sent, so they have reached onXError before the code is read and reset.
    XSync(display, False);
    const int error = lastXError;
    lastXError = 0;
    return error;
}

static std::string netWmName(Display* display, Window window) {
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long length = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::string text;
    // The limit of 1024 counts units of 4 bytes, so titles of up to 4096 bytes are read whole. A
    // missing property or one of another type also comes back as Success, hence the checks of type
    // and format.
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format,
                           &length, &remaining, &data) == Success &&
        data && type == utf8 && format == 8)
        text.assign(reinterpret_cast<char*>(data), length);
    if (data)
        XFree(data);
    return text;
}

static bool hasTitle(Display* display, Window window, const std::string& title) {
    if (netWmName(display, window) == title)
        return true;
    // Falls back to the older WM_NAME property for windows whose _NET_WM_NAME is missing or
    // differs.
    char* name = nullptr;
    const bool same = XFetchName(display, window, &name) && name && title == name;
    if (name)
        XFree(name);
    return same;
}

static void collectWindowsTitled(Display* display, Window window, const std::string& title,
                                 std::vector<Window>& found) {
    if (hasTitle(display, window, title))
        found.push_back(window);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // A window that vanished since its parent was asked fails here and is passed over with its
    // subtree.
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    // Searches the whole tree, because a window manager may put a program's window inside a frame
    // of its own.
    for (unsigned i = 0; i < count; ++i)
        collectWindowsTitled(display, children[i], title, found);
    if (children)
        XFree(children);
}

std::vector<Window> findWindowsTitled(Display* display, const std::string& title) {
    std::vector<Window> found;
    collectWindowsTitled(display, DefaultRootWindow(display), title, found);
    return found;
}

static bool isViewable(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) &&
           attributes.map_state == IsViewable;
}

Window waitForProgramWindow(Display* display, Program& program, int timeoutMs) {
    const Clock::time_point start = Clock::now();
    // Ends early when the program does, so a crash at the start doesn't cost the whole timeout.
    while (isRunning(program) && millisecondsSince(start) < timeoutMs) {
        for (Window window : findWindowsTitled(display, program.title)) {
            // Windows with this title from before the start belong to something else. One not yet
            // viewable is looked at again in the next round.
            const std::vector<Window>& before = program.windowsBefore;
            if (std::find(before.begin(), before.end(), window) == before.end() &&
                isViewable(display, window))
                return window;
        }
        sleepFor(pollMs);
    }
    return 0;
}

WindowSize windowSize(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    return {attributes.width, attributes.height};
}

WindowSize waitForWindowSize(Display* display, Window window, WindowSize expected,
                             int timeoutMs) {
    const Clock::time_point start = Clock::now();
    WindowSize size = windowSize(display, window);
    while ((size.width != expected.width || size.height != expected.height) &&
           millisecondsSince(start) < timeoutMs) {
        sleepFor(pollMs);
        size = windowSize(display, window);
    }
    return size;
}

void windowOrigin(Display* display, Window window, int* x, int* y) {
    Window child = 0;
    *x = *y = 0;
    // A window's own position is relative to its parent, which may be a frame, so its corner is
    // translated to the root window to get its place on the screen.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, x, y, &child);
}

// ---- The picture --------------------------------------------------------

// One colour channel of an X pixel value, scaled to 8 bits.
static std::uint32_t channelOf(unsigned long value, unsigned long mask) {
    // __builtin_ctzl is undefined for 0, so an empty mask has to be caught first.
    if (mask == 0)
        return 0;
    const int shift = __builtin_ctzl(mask);
    const int bits = __builtin_popcountl(mask);
    // For the mask 0xF800, shift is 11 and bits is 5, so a full channel has level 31 and gives 31
    // * 255 / 31 = 255. Channels of more than 8 bits drop the low ones: 1023 out of 10 bits gives
    // 1023 >> 2 = 255.
    const unsigned long level = (value & mask) >> shift;
    if (bits >= 8)
        return std::uint32_t(level >> (bits - 8));
    return std::uint32_t(level * 255 / ((1ul << bits) - 1));
}

static std::uint32_t rgbOf(const XImage* image, unsigned long value) {
    return channelOf(value, image->red_mask) << 16 | channelOf(value, image->green_mask) << 8 |
           channelOf(value, image->blue_mask);
}

WindowPicture capturePicture(Display* display, Window window) {
    WindowPicture picture;
    const WindowSize size = windowSize(display, window);
    picture.width = size.width;
    picture.height = size.height;
    // Each pixel starts as unknown, and those off the screen stay so, which keeps them apart from
    // black ones.
    picture.pixels.assign(size_t(size.width) * size.height, unknownPixel);
    int originX = 0, originY = 0;
    windowOrigin(display, window, &originX, &originY);
    const int screen = DefaultScreen(display);
    // XGetImage refuses a rectangle that reaches past the screen, so the window is cut to it. A
    // window 512 wide at x = -12 gives x0 = 0 and x1 = 500, and screen column 0 goes to picture
    // column 12.
    const int x0 = std::max(originX, 0);
    const int y0 = std::max(originY, 0);
    const int x1 = std::min(originX + size.width, DisplayWidth(display, screen));
    const int y1 = std::min(originY + size.height, DisplayHeight(display, screen));
    if (x1 <= x0 || y1 <= y0)
        return picture;
    // Reads the root window, so the picture is what the screen shows there, including another
    // window that lies on top.
    XImage* image = XGetImage(display, DefaultRootWindow(display), x0, y0, unsigned(x1 - x0),
                              unsigned(y1 - y0), AllPlanes, ZPixmap);
    if (!image)
        return picture;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            picture.pixels[size_t(y - originY) * size.width + (x - originX)] =
                rgbOf(image, XGetPixel(image, x - x0, y - y0));
    XDestroyImage(image);
    return picture;
}

std::uint32_t pixelAt(const WindowPicture& picture, int x, int y) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
        return unknownPixel;
    // Rows are stored from the top, as X gives them, while y counts from the bottom: in a picture
    // 512 high, y = 0 reads row 511.
    return picture.pixels[size_t(picture.height - 1 - y) * picture.width + x];
}

bool samePicture(const WindowPicture& a, const WindowPicture& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

bool hasContent(const WindowPicture& picture) {
    return std::any_of(picture.pixels.begin(), picture.pixels.end(),
                       [](std::uint32_t pixel) { return isKnown(pixel) && pixel != 0; });
}

WindowPicture waitForPictureChange(Display* display, Window window,
                                   const WindowPicture& before, int timeoutMs) {
    const Clock::time_point start = Clock::now();
    WindowPicture picture = capturePicture(display, window);
    while (samePicture(picture, before) && millisecondsSince(start) < timeoutMs) {
        sleepFor(pollMs);
        picture = capturePicture(display, window);
    }
    return picture;
}

WindowPicture waitForSteadyPicture(Display* display, Window window, int quietMs,
                                   int timeoutMs) {
    const Clock::time_point start = Clock::now();
    WindowPicture picture = capturePicture(display, window);
    Clock::time_point lastChange = Clock::now();
    // Each change starts the quiet time anew, and timeoutMs puts an end to it for a picture that
    // never rests. A change undone between two captures goes unnoticed.
    while (millisecondsSince(lastChange) < quietMs && millisecondsSince(start) < timeoutMs) {
        sleepFor(pollMs);
        WindowPicture next = capturePicture(display, window);
        if (!samePicture(next, picture)) {
            picture = std::move(next);
            lastChange = Clock::now();
        }
    }
    return picture;
}

constexpr int steadyMs = 100;

WindowPicture waitForUpdate(Display* display, Window window, const WindowPicture& before,
                            int timeoutMs) {
    XSync(display, False);
    const Clock::time_point start = Clock::now();
    waitForPictureChange(display, window, before, timeoutMs);
    // The second wait gets what the first left over, plus steadyMs, so a change seen at the last
    // moment still has time to settle. With 1000 ms and a change after 300, it may take 700 + 100
    // ms.
    const int left = std::max(timeoutMs - millisecondsSince(start), 0);
    return waitForSteadyPicture(display, window, steadyMs, left + steadyMs);
}

WindowPicture waitForFirstFrame(Display* display, Window window, int timeoutMs) {
    const Clock::time_point start = Clock::now();
    WindowPicture picture = capturePicture(display, window);
    // A first frame that is wholly black can't be told from an undrawn window, so it uses up the
    // timeout and is then returned all the same.
    while (!hasContent(picture) && millisecondsSince(start) < timeoutMs) {
        sleepFor(pollMs);
        picture = capturePicture(display, window);
    }
    const int left = std::max(timeoutMs - millisecondsSince(start), 0);
    return waitForSteadyPicture(display, window, steadyMs, left + steadyMs);
}

// ---- Input ---------------------------------------------------------------

void focusWindow(Display* display, Window window) {
    // The server refuses the focus to a window that isn't viewable, so wait for the window with
    // waitForProgramWindow first.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
}

static void fakeKey(Display* display, KeyCode key, bool down) {
    XTestFakeKeyEvent(display, key, down ? True : False, CurrentTime);
}

static void fakeModifiers(Display* display, unsigned modifiers, bool down) {
    const std::pair<unsigned, KeySym> keys[] = {
        {shiftModifier, XK_Shift_L}, {controlModifier, XK_Control_L}, {altModifier, XK_Alt_L}};
    // One call can press several modifiers, as each bit that is set sends its own key; with 0 no
    // key is sent.
    for (const auto& [modifier, keysym] : keys)
        if (modifiers & modifier)
            fakeKey(display, XKeysymToKeycode(display, keysym), down);
    XSync(display, False);
}

void pressModifiers(Display* display, unsigned modifiers) {
    fakeModifiers(display, modifiers, true);
}

void releaseModifiers(Display* display, unsigned modifiers) {
    fakeModifiers(display, modifiers, false);
}

static bool fakeKeysym(Display* display, KeySym keysym, bool down) {
    const KeyCode key = XKeysymToKeycode(display, keysym);
    // No key of the current keyboard map carries this keysym; nothing has been sent then.
    if (key == 0)
        return false;
    fakeKey(display, key, down);
    XSync(display, False);
    return true;
}

bool pressKey(Display* display, KeySym keysym) {
    return fakeKeysym(display, keysym, true);
}

bool releaseKey(Display* display, KeySym keysym) {
    return fakeKeysym(display, keysym, false);
}

bool tapKey(Display* display, KeySym keysym, unsigned modifiers) {
    const KeyCode key = XKeysymToKeycode(display, keysym);
    if (key == 0)
        return false;
    // '+' and 'G' sit on the shifted level of their keys.
    if (XkbKeycodeToKeysym(display, key, 0, 0) != keysym &&
        XkbKeycodeToKeysym(display, key, 0, 1) == keysym)
        modifiers |= shiftModifier;
    // The modifiers go down before the key and up after it, so they are held for both its press
    // and its release.
    pressModifiers(display, modifiers);
    fakeKey(display, key, true);
    fakeKey(display, key, false);
    releaseModifiers(display, modifiers);
    return true;
}

static KeySym keysymOf(char character) {
    switch (character) {
    case '\n':
    case '\r':
        return XK_Return;
    case '\t':
        return XK_Tab;
    case '\b':
        return XK_BackSpace;
    case '\x1b':
        return XK_Escape;
    case '\x7f':
        return XK_Delete;
    default:
        // Printable ASCII keysyms are the character codes.
        return character >= ' ' && character <= '~' ? KeySym(character) : NoSymbol;
    }
}

bool typeCharacter(Display* display, char character, unsigned modifiers) {
    const KeySym keysym = keysymOf(character);
    return keysym != NoSymbol && tapKey(display, keysym, modifiers);
}

bool typeText(Display* display, const std::string& text) {
    // Stops at the first character that can't be typed; those before it have been sent by then.
    for (char character : text)
        if (!typeCharacter(display, character))
            return false;
    return true;
}

void movePointer(Display* display, Window window, int x, int y) {
    // x and y count from the window's top-left corner with y downward, unlike those of pixelAt.
    // XTest places the pointer on the screen, so they are translated to the root window first.
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XSync(display, False);
}

void pressButton(Display* display, unsigned button) {
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XSync(display, False);
}

void releaseButton(Display* display, unsigned button) {
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
}

void clickAt(Display* display, Window window, int x, int y, unsigned button,
             unsigned modifiers) {
    // The pointer is in place before anything is pressed, and the modifiers are let go only after
    // the button, so the release carries them too.
    movePointer(display, window, x, y);
    pressModifiers(display, modifiers);
    pressButton(display, button);
    releaseButton(display, button);
    releaseModifiers(display, modifiers);
}

void dragPointer(Display* display, Window window, unsigned button, int x0, int y0, int x1,
                 int y1, int steps, unsigned modifiers) {
    // At least one step, or the division below would be by zero and the pointer would never reach
    // the end.
    steps = std::max(steps, 1);
    movePointer(display, window, x0, y0);
    pressModifiers(display, modifiers);
    pressButton(display, button);
    // Each point is worked out from the start, so rounding doesn't add up and the last one is
    // exactly (x1, y1). From 0 to 10 in 4 steps, x takes the values 2, 5, 7 and 10.
    for (int i = 1; i <= steps; ++i)
        movePointer(display, window, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    releaseButton(display, button);
    releaseModifiers(display, modifiers);
}
