// The target's side of XDND: XdndEnter names the source and what it
// offers, every XdndPosition gets an XdndStatus, XdndLeave ends the drag,
// and XdndDrop asks for the data of XdndSelection in the type Tessel likes
// best among those offered; XdndFinished tells the source it may let go.
// A source older than version 3 is refused, as the protocol allows.
#include "desktop/dragdrop.h"
#include "desktop/connection.h"
#include "desktop/urilist.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <iterator>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long xdndVersion = 5;
constexpr long oldestSourceVersion = 3;
// The types Tessel takes, best first.
constexpr const char* takenTypes[] = {"text/uri-list", "UTF8_STRING",
                                      "text/plain;charset=utf-8", "text/plain"};
constexpr int uriListType = 0;  // index in takenTypes
// The most types an XdndTypeList is read for, and the most drops kept
// for the caller: a flood of messages costs no more.
constexpr long typeListLimit = 256;
constexpr size_t keptDropLimit = 8;

// The drag over the window, between XdndEnter and XdndLeave or XdndDrop.
struct Offer {
    Window source = 0;   // 0 while there is none
    Window named = 0;    // the window the source's messages name
    long version = 0;
    std::vector<Atom> types;  // those Tessel takes, best first
    int x = 0;           // the last position, in the GLUT window
    int y = 0;
};

// The data of a drop on its way.
struct Fetch {
    Window source = 0;   // 0 while none is on its way
    Window named = 0;
    long version = 0;
    std::vector<Atom> types;
    size_t asked = 0;    // the index in `types` of the type asked for
    Time time = CurrentTime;
    int x = 0;
    int y = 0;
    bool inPieces = false;     // INCR: each deletion of the property asks for more
    std::string bytes;
    Clock::time_point deadline;  // for the answer or the next piece
    Clock::time_point end;       // for the whole data
};

struct DragLink {
    Display* display = nullptr;
    Window proxy = 0;    // ours, receives the messages
    Window target = 0;   // GLUT's, named in them
    Atom aware = 0, proxyProperty = 0, enter = 0, position = 0, status = 0, leave = 0,
         drop = 0, finished = 0, selection = 0, typeList = 0, actionCopy = 0, incr = 0,
         dataProperty = 0;
    Atom taken[std::size(takenTypes)] = {};
    std::string hostName;
    Offer offer;
    Fetch fetch;
    std::deque<Drop> drops;
};

DragLink drag;

// ---- Messages -------------------------------------------------------------

void sendMessage(Window source, Atom type, const long (&data)[5]) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.display = drag.display;
    event.xclient.window = source;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    std::copy(std::begin(data), std::end(data), event.xclient.data.l);
    XSendEvent(drag.display, source, False, NoEventMask, &event);
    XFlush(drag.display);
}

// The answers name the window the source's messages named: the GLUT
// window, or the proxy for a source that takes the proxy for the target.
// They ask for every position while the drag is over the window (an empty
// rectangle), so that a text floats where it is dropped.
void sendStatus(Window source, Window named, bool accepted) {
    const long data[5] = {long(named), accepted ? 3L : 2L, 0, 0,
                          accepted ? long(drag.actionCopy) : long(None)};
    sendMessage(source, drag.status, data);
}

// Version 5 says whether the drop was taken; older sources only learn
// that it is over.
void sendFinished(Window source, Window named, long version, bool accepted) {
    const bool tells = version >= 5;
    const long data[5] = {long(named), tells && accepted ? 1L : 0L,
                          tells && accepted ? long(drag.actionCopy) : long(None), 0, 0};
    sendMessage(source, drag.finished, data);
}

void keepDrop(Drop drop) {
    if (drag.drops.size() < keptDropLimit)
        drag.drops.push_back(std::move(drop));
}

void keepProblem(const std::string& problem, int x, int y) {
    Drop drop;
    drop.problem = problem;
    drop.x = x;
    drop.y = y;
    keepDrop(std::move(drop));
}

// ---- The offer ----------------------------------------------------------------

std::vector<Atom> readTypeList(Window source) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> types;
    if (XGetWindowProperty(drag.display, source, drag.typeList, 0, typeListLimit, False,
                           XA_ATOM, &type, &format, &items, &after, &data) == Success &&
        data && type == XA_ATOM && format == 32) {
        const long* atoms = reinterpret_cast<const long*>(data);
        types.assign(atoms, atoms + items);
    }
    if (data)
        XFree(data);
    return types;
}

// The types of the offer that Tessel takes, best first.
std::vector<Atom> takenOf(const std::vector<Atom>& offered) {
    std::vector<Atom> taken;
    for (const Atom atom : drag.taken)
        if (std::find(offered.begin(), offered.end(), atom) != offered.end())
            taken.push_back(atom);
    return taken;
}

void onEnter(const long* data, Window named) {
    drag.offer = Offer{};
    const long version = data[1] >> 24 & 0xFF;
    if (version < oldestSourceVersion)
        return;
    std::vector<Atom> offered;
    if (data[1] & 1)
        offered = readTypeList(Window(data[0]));
    else
        offered.assign(data + 2, data + 5);
    drag.offer.source = Window(data[0]);
    drag.offer.named = named;
    drag.offer.version = std::min(version, xdndVersion);
    drag.offer.types = takenOf(offered);
}

// A drop is taken once the one before has come and been taken.
bool busy() {
    return drag.fetch.source != 0 || !drag.drops.empty();
}

// A position of no drag of Tessel's gets a refusal, so that its source
// never waits.
void onPosition(const long* data, Window named) {
    const Window source = Window(data[0]);
    if (source == 0)
        return;  // window 0 would mean the window under the pointer
    if (source != drag.offer.source) {
        sendStatus(source, named, false);
        return;
    }
    Window child = 0;
    XTranslateCoordinates(drag.display, DefaultRootWindow(drag.display), drag.target,
                          int(data[2] >> 16 & 0xFFFF), int(data[2] & 0xFFFF), &drag.offer.x,
                          &drag.offer.y, &child);
    sendStatus(source, named, !drag.offer.types.empty() && !busy());
}

void onLeave(const long* data) {
    if (Window(data[0]) == drag.offer.source)
        drag.offer = Offer{};
}

// ---- The drop's data --------------------------------------------------------------

void askForData() {
    Fetch& fetch = drag.fetch;
    XDeleteProperty(drag.display, drag.proxy, drag.dataProperty);
    XConvertSelection(drag.display, drag.selection, fetch.types[fetch.asked], drag.dataProperty,
                      drag.proxy, fetch.time);
    XFlush(drag.display);
    fetch.deadline = Clock::now() + std::chrono::milliseconds(dropTimeout);
}

void endFetch(bool accepted) {
    sendFinished(drag.fetch.source, drag.fetch.named, drag.fetch.version, accepted);
    XDeleteProperty(drag.display, drag.proxy, drag.dataProperty);
    drag.fetch = Fetch{};
}

void failFetch(const std::string& problem) {
    keepProblem(problem, drag.fetch.x, drag.fetch.y);
    endFetch(false);
}

// The data as the caller gets it: a URI list's first local file, or text.
void completeFetch() {
    Fetch& fetch = drag.fetch;
    Drop drop;
    drop.x = fetch.x;
    drop.y = fetch.y;
    if (fetch.types[fetch.asked] == drag.taken[uriListType]) {
        const DroppedFiles files = localFilesOfUriList(fetch.bytes, drag.hostName);
        if (files.count == 0) {
            failFetch("the dropped list names no local file");
            return;
        }
        drop.kind = DropKind::file;
        drop.content = files.first;
        drop.filesNamed = files.count;
    } else {
        drop.kind = DropKind::text;
        drop.content = std::move(fetch.bytes);
    }
    keepDrop(std::move(drop));
    endFetch(true);
}

// A drop of no drag of Tessel's is answered, without a line: no user
// dragged it.
void onDrop(const long* data, Window named) {
    const Window source = Window(data[0]);
    if (source == 0)
        return;
    if (source != drag.offer.source) {
        sendFinished(source, named, xdndVersion, false);
        return;
    }
    const Offer offer = drag.offer;
    drag.offer = Offer{};
    if (offer.types.empty() || busy()) {
        sendFinished(source, named, offer.version, false);
        keepProblem(offer.types.empty() ? "the drag offers neither a file nor text"
                                        : "Tessel was still taking the drop before",
                    offer.x, offer.y);
        return;
    }
    Fetch& fetch = drag.fetch;
    fetch.source = source;
    fetch.named = named;
    fetch.version = offer.version;
    fetch.types = offer.types;
    fetch.time = Time(data[2]);
    fetch.x = offer.x;
    fetch.y = offer.y;
    fetch.end = Clock::now() + std::chrono::milliseconds(dropTransferLimit);
    askForData();
}

// A property of ours as it was read, and deleted.
struct Piece {
    Atom type = None;
    int format = 0;
    std::string bytes;
    long announced = 0;  // INCR's lower bound of the size
    bool complete = false;
};

Piece takeProperty() {
    Piece piece;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(drag.display, drag.proxy, drag.dataProperty, 0, (dropLimit + 3) / 4,
                           True, AnyPropertyType, &piece.type, &piece.format, &items, &after,
                           &data) != Success)
        return piece;
    if (data && piece.format == 8)
        piece.bytes.assign(reinterpret_cast<const char*>(data), items);
    if (data && piece.format == 32 && piece.type == drag.incr && items > 0)
        piece.announced = *reinterpret_cast<const long*>(data);
    if (data)
        XFree(data);
    piece.complete = after == 0;
    return piece;
}

// Text comes in 8-bit items of a text type; anything else is no answer
// to what was offered.
bool isText(const Piece& piece) {
    if (piece.format != 8)
        return false;
    return std::find(std::begin(drag.taken), std::end(drag.taken), piece.type) !=
               std::end(drag.taken) ||
           piece.type == XA_STRING;
}

const char* tooLarge = "the dropped data is larger than the 64 MB Tessel takes";

bool fitsLimit(size_t bytes, bool complete) {
    if (complete && bytes <= size_t(dropLimit))
        return true;
    failFetch(tooLarge);
    return false;
}

const char* goneSource = "the drag's source went away before it sent its data";

bool sourceIsGone() {
    return XGetSelectionOwner(drag.display, drag.selection) == None;
}

void refusedType() {
    Fetch& fetch = drag.fetch;
    if (++fetch.asked < fetch.types.size()) {
        askForData();
        return;
    }
    failFetch(sourceIsGone() ? goneSource
                             : "the drag's source didn't send the file or text it offered");
}

void onConverted(const XSelectionEvent& event) {
    Fetch& fetch = drag.fetch;
    if (fetch.source == 0 || fetch.inPieces || event.target != fetch.types[fetch.asked])
        return;  // an answer to no question, or to one given up
    if (event.property == None) {
        refusedType();
        return;
    }
    Piece piece = takeProperty();
    if (piece.type == drag.incr) {
        // Deleting the property asked for the first piece.
        if (fitsLimit(size_t(std::max(piece.announced, 0L)), true)) {
            fetch.inPieces = true;
            fetch.deadline = Clock::now() + std::chrono::milliseconds(dropTimeout);
        }
        return;
    }
    if (!isText(piece)) {
        refusedType();
        return;
    }
    if (!fitsLimit(piece.bytes.size(), piece.complete))
        return;
    fetch.bytes = std::move(piece.bytes);
    completeFetch();
}

// Each piece is deleted as it is read, which asks for the next; an empty
// one ends the data.
void onNewPiece() {
    Fetch& fetch = drag.fetch;
    Piece piece = takeProperty();
    if (piece.type == None)
        return;  // the notice of a piece taken already
    if (!isText(piece)) {
        failFetch("the drag's source didn't send the file or text it offered");
        return;
    }
    if (piece.bytes.empty()) {
        completeFetch();
        return;
    }
    if (!fitsLimit(fetch.bytes.size() + piece.bytes.size(), piece.complete))
        return;
    fetch.bytes += piece.bytes;
    fetch.deadline = Clock::now() + std::chrono::milliseconds(dropTimeout);
}

// ---- Events -------------------------------------------------------------------

void onClientMessage(const XClientMessageEvent& message) {
    if (message.format != 32)
        return;
    const long* data = message.data.l;
    if (message.message_type == drag.enter)
        onEnter(data, message.window);
    else if (message.message_type == drag.position)
        onPosition(data, message.window);
    else if (message.message_type == drag.leave)
        onLeave(data);
    else if (message.message_type == drag.drop)
        onDrop(data, message.window);
}

void onDesktopEvent(XEvent& event) {
    const Window named = event.xclient.window;
    if (event.type == ClientMessage && (named == drag.target || named == drag.proxy))
        onClientMessage(event.xclient);
    else if (event.type == SelectionNotify && event.xselection.requestor == drag.proxy &&
             event.xselection.selection == drag.selection)
        onConverted(event.xselection);
    else if (event.type == PropertyNotify && event.xproperty.window == drag.proxy &&
             event.xproperty.atom == drag.dataProperty &&
             event.xproperty.state == PropertyNewValue && drag.fetch.inPieces)
        onNewPiece();
}

// ---- Opening --------------------------------------------------------------------

void internAtoms() {
    Display* display = drag.display;
    drag.aware = XInternAtom(display, "XdndAware", False);
    drag.proxyProperty = XInternAtom(display, "XdndProxy", False);
    drag.enter = XInternAtom(display, "XdndEnter", False);
    drag.position = XInternAtom(display, "XdndPosition", False);
    drag.status = XInternAtom(display, "XdndStatus", False);
    drag.leave = XInternAtom(display, "XdndLeave", False);
    drag.drop = XInternAtom(display, "XdndDrop", False);
    drag.finished = XInternAtom(display, "XdndFinished", False);
    drag.selection = XInternAtom(display, "XdndSelection", False);
    drag.typeList = XInternAtom(display, "XdndTypeList", False);
    drag.actionCopy = XInternAtom(display, "XdndActionCopy", False);
    drag.incr = XInternAtom(display, "INCR", False);
    drag.dataProperty = XInternAtom(display, "TESSEL_DROP", False);
    for (size_t i = 0; i < std::size(takenTypes); ++i)
        drag.taken[i] = XInternAtom(display, takenTypes[i], False);
}

// Sources look for XdndAware on the window under the pointer, follow its
// XdndProxy, and check that the proxy names itself.
void markWindows() {
    const long version = xdndVersion;
    const long proxy = long(drag.proxy);
    for (const Window window : {drag.target, drag.proxy}) {
        XChangeProperty(drag.display, window, drag.aware, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&version), 1);
        XChangeProperty(drag.display, window, drag.proxyProperty, XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&proxy), 1);
    }
}

std::string hostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return "";
    return name;
}

}  // namespace

bool openDragDrop() {
    if (drag.display)
        return true;
    Display* display = desktopDisplay();
    const GLXDrawable target = glXGetCurrentDrawable();
    if (!display || !target)
        return false;
    DesktopErrorScope scope;
    drag.display = display;
    drag.target = Window(target);
    internAtoms();
    XSetWindowAttributes attributes = {};
    attributes.event_mask = PropertyChangeMask;
    drag.proxy = XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, 0,
                               InputOnly, CopyFromParent, CWEventMask, &attributes);
    drag.hostName = hostName();
    markWindows();
    setDesktopEventHandler(onDesktopEvent);
    return true;
}

void serveDragDrop() {
    if (!drag.display || drag.display != desktopDisplay() || drag.fetch.source == 0)
        return;
    const auto now = Clock::now();
    if (now < drag.fetch.deadline && now < drag.fetch.end)
        return;
    DesktopErrorScope scope;
    // A source that quit with the request unread never answers it.
    if (sourceIsGone())
        failFetch(goneSource);
    else
        failFetch(drag.fetch.inPieces ? "the drag's source stopped sending its data"
                                      : "the drag's source didn't send its data in time");
}

std::optional<Drop> takeDrop() {
    if (drag.drops.empty())
        return std::nullopt;
    Drop drop = std::move(drag.drops.front());
    drag.drops.pop_front();
    return drop;
}
