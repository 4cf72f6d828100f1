// A second X client for the drag and drop tests, playing the program a
// drag starts in, as file managers and browsers speak XDND (version 5):
//
//   dragsource [--name-proxy] X Y MODE TYPES [DATA | @FILE]
//
// finds the XdndAware window under root position (X, Y) as sources do,
// follows its XdndProxy, owns XdndSelection and offers the types TYPES
// (comma-separated; more than three go in XdndTypeList). MODE:
//
//   drop            enter, two positions, drop; serves DATA as whichever
//                   offered type is asked for; waits for XdndFinished
//   leave           enter, two positions, leave
//   vanish          enter, two positions, then exits without a word
//   vanish-at-drop  drops, then exits at once
//   silent          drops and never answers the request for the data
//   refuse          drops and answers every request with no property
//   mistype         drops and answers with image/png in 32-bit items
//   incr            drops and serves DATA in pieces of 64 KiB (INCR)
//   incr-huge       drops and announces 1 GiB in pieces, sending none
//
// --name-proxy names the proxy in the messages instead of the window
// under the pointer, as some toolkits do. Prints one line for each answer:
// "status accepted ACTION" or "status refused", "asked TYPE",
// "finished accepted ACTION" or "finished refused", and "no status" or
// "no finished" when none came within 3 seconds. Exit status: 0 done,
// 3 no XdndAware window there, 4 bad usage or no display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum ExitStatus { done = 0, noTarget = 3, badUsage = 4 };

enum class Mode { drop, leave, vanish, vanishAtDrop, silent, refuse, mistype, incr, incrHuge };

struct ModeName {
    const char* name;
    Mode mode;
};

constexpr ModeName modeNames[] = {
    {"drop", Mode::drop},         {"leave", Mode::leave},
    {"vanish", Mode::vanish},     {"vanish-at-drop", Mode::vanishAtDrop},
    {"silent", Mode::silent},     {"refuse", Mode::refuse},
    {"mistype", Mode::mistype},   {"incr", Mode::incr},
    {"incr-huge", Mode::incrHuge},
};

constexpr size_t pieceSize = 64 << 10;
constexpr int answerWait = 3000;  // milliseconds

struct Source {
    Display* display = nullptr;
    Window window = 0;       // ours: owns XdndSelection
    Window target = 0;       // the XdndAware window under the point
    Window recipient = 0;    // where the messages go: the proxy or the target
    Window named = 0;        // the window the messages name
    Mode mode = Mode::drop;
    std::vector<Atom> types;
    std::string data;
    int x = 0;
    int y = 0;
    Time time = CurrentTime;
    // A text on its way in pieces.
    Window pieceRequestor = 0;
    Atom pieceProperty = 0;
    Atom pieceType = 0;
    size_t sent = 0;
};

Source source;

Atom atom(const char* name) {
    return XInternAtom(source.display, name, False);
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string atomName(Atom value) {
    if (value == None)
        return "None";
    char* name = XGetAtomName(source.display, value);
    std::string text = name ? name : "?";
    if (name)
        XFree(name);
    return text;
}

// A window's 32-bit property as longs; empty when it has none.
std::vector<long> longProperty(Window window, const char* property, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(source.display, window, atom(property), 0, 16, False, type, &actual,
                           &format, &items, &after, &data) == Success &&
        data && format == 32) {
        const long* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + items);
    }
    if (data)
        XFree(data);
    return values;
}

// Down from the root through the windows under the point to the first
// that carries XdndAware.
Window findAwareWindow() {
    Window root = DefaultRootWindow(source.display);
    Window window = root;
    for (int depth = 0; window != None && depth < 32; ++depth) {
        if (window != root && !longProperty(window, "XdndAware", XA_ATOM).empty())
            return window;
        int x = 0, y = 0;
        Window child = None;
        if (!XTranslateCoordinates(source.display, root, window, source.x, source.y, &x, &y,
                                   &child))
            return None;
        window = child;
    }
    return None;
}

// A proxy counts when it names itself.
Window proxyOf(Window target) {
    const std::vector<long> proxy = longProperty(target, "XdndProxy", XA_WINDOW);
    if (proxy.empty())
        return None;
    const std::vector<long> own = longProperty(Window(proxy[0]), "XdndProxy", XA_WINDOW);
    return !own.empty() && own[0] == proxy[0] ? Window(proxy[0]) : None;
}

void sendMessage(const char* type, long l1, long l2, long l3, long l4) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.display = source.display;
    event.xclient.window = source.named;
    event.xclient.message_type = atom(type);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(source.window);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(source.display, source.recipient, False, NoEventMask, &event);
    XFlush(source.display);
}

void sendEnter() {
    const bool listed = source.types.size() > 3;
    if (listed)
        XChangeProperty(source.display, source.window, atom("XdndTypeList"), XA_ATOM, 32,
                        PropModeReplace,
                        reinterpret_cast<const unsigned char*>(source.types.data()),
                        int(source.types.size()));
    long offered[3] = {0, 0, 0};
    for (size_t i = 0; i < 3 && i < source.types.size() && !listed; ++i)
        offered[i] = long(source.types[i]);
    sendMessage("XdndEnter", 5L << 24 | (listed ? 1 : 0), offered[0], offered[1], offered[2]);
}

void sendPosition() {
    sendMessage("XdndPosition", 0, long(source.x) << 16 | source.y, long(source.time),
                long(atom("XdndActionCopy")));
}

// ---- Serving the data ----------------------------------------------------

void reply(const XSelectionRequestEvent& request, Atom property) {
    XEvent event = {};
    event.xselection.type = SelectionNotify;
    event.xselection.requestor = request.requestor;
    event.xselection.selection = request.selection;
    event.xselection.target = request.target;
    event.xselection.property = property;
    event.xselection.time = request.time;
    XSendEvent(source.display, request.requestor, False, NoEventMask, &event);
    XFlush(source.display);
}

void put(const XSelectionRequestEvent& request, Atom type, int format, const void* data,
         int items) {
    XChangeProperty(source.display, request.requestor, request.property, type, format,
                    PropModeReplace, static_cast<const unsigned char*>(data), items);
}

void startPieces(const XSelectionRequestEvent& request, long announced) {
    XSelectInput(source.display, request.requestor, PropertyChangeMask);
    put(request, atom("INCR"), 32, &announced, 1);
    source.pieceRequestor = request.requestor;
    source.pieceProperty = request.property;
    source.pieceType = request.target;
    source.sent = 0;
}

void answerRequest(const XSelectionRequestEvent& request) {
    say("asked " + atomName(request.target));
    switch (source.mode) {
    case Mode::silent:
        return;
    case Mode::refuse:
        reply(request, None);
        return;
    case Mode::mistype: {
        const long pixels[2] = {0x89504E47, 0x0D0A1A0A};
        put(request, atom("image/png"), 32, pixels, 2);
        break;
    }
    case Mode::incr:
        startPieces(request, long(source.data.size()));
        break;
    case Mode::incrHuge:
        startPieces(request, 1L << 30);
        source.pieceRequestor = 0;  // announced, never sent
        break;
    default:
        put(request, request.target, 8, source.data.data(), int(source.data.size()));
        break;
    }
    reply(request, request.property);
}

void sendNextPiece() {
    const size_t piece = std::min(pieceSize, source.data.size() - source.sent);
    XChangeProperty(source.display, source.pieceRequestor, source.pieceProperty,
                    source.pieceType, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(source.data.data() + source.sent),
                    int(piece));
    XFlush(source.display);
    source.sent += piece;
    if (piece == 0)
        source.pieceRequestor = 0;
}

// ---- Events ---------------------------------------------------------------

bool isMessage(const XEvent& event, const char* type) {
    return event.type == ClientMessage && event.xclient.message_type == atom(type) &&
           event.xclient.window == source.window;
}

void handle(const XEvent& event) {
    if (event.type == SelectionRequest)
        answerRequest(event.xselectionrequest);
    else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete &&
             event.xproperty.window == source.pieceRequestor &&
             event.xproperty.atom == source.pieceProperty)
        sendNextPiece();
}

// Serves requests until an event `wanted` takes comes or the time runs out.
bool awaitEvent(XEvent* event, const std::function<bool(const XEvent&)>& wanted, int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        while (XPending(source.display) > 0) {
            XNextEvent(source.display, event);
            if (wanted(*event))
                return true;
            handle(*event);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd connection = {ConnectionNumber(source.display), POLLIN, 0};
        poll(&connection, 1, int(left.count()));
    }
}

void awaitStatus() {
    XEvent event;
    if (!awaitEvent(&event, [](const XEvent& e) { return isMessage(e, "XdndStatus"); },
                    answerWait)) {
        say("no status");
        return;
    }
    const long* data = event.xclient.data.l;
    if (Window(data[0]) != source.named)
        say("status names another window");
    else if (data[1] & 1)
        say("status accepted " + atomName(Atom(data[4])));
    else
        say("status refused");
}

void awaitFinished() {
    XEvent event;
    if (!awaitEvent(&event, [](const XEvent& e) { return isMessage(e, "XdndFinished"); },
                    answerWait)) {
        say("no finished");
        return;
    }
    const long* data = event.xclient.data.l;
    if (Window(data[0]) != source.named)
        say("finished names another window");
    else if (data[1] & 1)
        say("finished accepted " + atomName(Atom(data[2])));
    else
        say("finished refused");
}

// The server's time, from the notice of a change to our own property.
Time serverTime() {
    const Atom stamp = atom("DRAGSOURCE_TIME");
    XChangeProperty(source.display, source.window, stamp, XA_INTEGER, 8, PropModeAppend,
                    nullptr, 0);
    XEvent event;
    const auto isStamp = [&](const XEvent& e) {
        return e.type == PropertyNotify && e.xproperty.window == source.window &&
               e.xproperty.atom == stamp;
    };
    return awaitEvent(&event, isStamp, answerWait) ? event.xproperty.time : CurrentTime;
}

std::vector<Atom> typesOf(const std::string& list) {
    std::vector<Atom> types;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = std::min(list.find(',', start), list.size());
        if (end > start)
            types.push_back(atom(list.substr(start, end - start).c_str()));
        start = end + 1;
    }
    return types;
}

bool readMode(const char* name) {
    for (const ModeName& entry : modeNames)
        if (std::strcmp(entry.name, name) == 0) {
            source.mode = entry.mode;
            return true;
        }
    return false;
}

// DATA as given, or the bytes of the file FILE for "@FILE".
bool readData(const std::string& argument) {
    if (argument.empty() || argument[0] != '@') {
        source.data = argument;
        return true;
    }
    std::ifstream file(argument.substr(1), std::ios::binary);
    source.data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return bool(file) || file.eof();
}

int run() {
    source.target = findAwareWindow();
    if (source.target == None) {
        say("no target");
        return noTarget;
    }
    const Window proxy = proxyOf(source.target);
    source.recipient = proxy != None ? proxy : source.target;
    if (source.named == 0)
        source.named = source.target;
    else
        source.named = source.recipient;
    source.time = serverTime();
    XSetSelectionOwner(source.display, atom("XdndSelection"), source.window, source.time);
    sendEnter();
    for (int i = 0; i < 2; ++i) {
        sendPosition();
        awaitStatus();
    }
    if (source.mode == Mode::vanish)
        return done;
    if (source.mode == Mode::leave) {
        sendMessage("XdndLeave", 0, 0, 0, 0);
        return done;
    }
    sendMessage("XdndDrop", 0, long(source.time), 0, 0);
    if (source.mode == Mode::vanishAtDrop)
        return done;
    awaitFinished();
    return done;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--name-proxy") == 0) {
        source.named = 1;  // run() puts the proxy there
        ++first;
    }
    if (argc - first < 4 || !readMode(argv[first + 2]))
        return badUsage;
    source.display = XOpenDisplay(nullptr);
    if (!source.display)
        return badUsage;
    source.x = std::atoi(argv[first]);
    source.y = std::atoi(argv[first + 1]);
    source.types = typesOf(argv[first + 3]);
    if (argc - first > 4 && !readData(argv[first + 4]))
        return badUsage;
    XSetWindowAttributes attributes = {};
    attributes.event_mask = PropertyChangeMask;
    source.window = XCreateWindow(source.display, DefaultRootWindow(source.display), -1, -1, 1,
                                  1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &attributes);
    const int status = run();
    XCloseDisplay(source.display);
    return status;
}
