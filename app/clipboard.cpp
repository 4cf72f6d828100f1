// The X CLIPBOARD on Tessel's own display connection, following the ICCCM:
// Tessel owns the selection with a small unmapped window, answers
// TARGETS, TIMESTAMP, MULTIPLE and the text targets, refuses the rest, and
// asks another owner for UTF8_STRING, then STRING.
#include "app/clipboard.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What a target asks of the owner.
enum class TargetKind {
    targets,     // the list of targets Tessel answers
    multiple,    // several conversions at once, listed in the property
    timestamp,   // the time Tessel took the selection
    utf8Text,    // the text as UTF-8
    latin1Text,  // the text as ISO Latin-1, as STRING demands
};

struct ServedTarget {
    const char* name;
    TargetKind kind;
    const char* replyType;  // the property's type for text targets
};

constexpr ServedTarget servedTargets[] = {
    {"TARGETS", TargetKind::targets, nullptr},
    {"MULTIPLE", TargetKind::multiple, nullptr},
    {"TIMESTAMP", TargetKind::timestamp, nullptr},
    {"UTF8_STRING", TargetKind::utf8Text, "UTF8_STRING"},
    {"text/plain;charset=utf-8", TargetKind::utf8Text, "text/plain;charset=utf-8"},
    {"STRING", TargetKind::latin1Text, "STRING"},
    // The owner chooses TEXT's encoding.
    {"TEXT", TargetKind::utf8Text, "UTF8_STRING"},
    {"text/plain", TargetKind::utf8Text, "text/plain"},
};
constexpr int servedTargetCount = int(std::size(servedTargets));

// The largest text fetchClipboardText takes from another owner.
constexpr long fetchLimit = 64L << 20;  // bytes

struct ClipboardLink {
    Display* display = nullptr;
    Window window = 0;                 // unmapped, owns CLIPBOARD for Tessel
    Atom clipboard = 0;
    Atom fetchProperty = 0;            // where other owners put their answer
    Atom stampProperty = 0;            // appended to, for the server's time
    Atom incr = 0;
    Atom atomPair = 0;
    Atom targetAtoms[servedTargetCount] = {};
    bool owned = false;                // Tessel owns CLIPBOARD on the server
    Time ownedSince = CurrentTime;     // server time Tessel took it
    std::string offered;               // Tessel's own copy
};

ClipboardLink link;

// ---- X errors -----------------------------------------------------------

// A requestor may destroy its window at any moment; the errors that follow
// on Tessel's clipboard connection are expected and ignored. Errors on
// other connections go to the handler that was in place.
XErrorHandler outerErrorHandler = nullptr;

int onClipboardError(Display* display, XErrorEvent* error) {
    if (display == link.display || !outerErrorHandler)
        return 0;
    return outerErrorHandler(display, error);
}

// Installs onClipboardError for the lifetime of one public call, and
// collects the errors of that call before handing back.
struct ErrorScope {
    ErrorScope() { outerErrorHandler = XSetErrorHandler(onClipboardError); }
    ~ErrorScope() {
        XSync(link.display, False);
        XSetErrorHandler(outerErrorHandler);
        outerErrorHandler = nullptr;
    }
    ErrorScope(const ErrorScope&) = delete;
    ErrorScope& operator=(const ErrorScope&) = delete;
};

// ---- Text encodings -------------------------------------------------------

// STRING is ISO Latin-1; characters beyond it become '?'.
std::string latin1FromUtf8(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = text[i];
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        size_t end = i + 1;
        while (end < text.size() && end < i + length && (text[end] & 0xC0) == 0x80)
            ++end;
        if (lead < 0x80)
            out += char(lead);
        else if (length == 2 && end == i + 2 && lead <= 0xC3)
            out += char((lead & 0x03) << 6 | (text[i + 1] & 0x3F));
        else
            out += '?';
        i = end;
    }
    return out;
}

std::string utf8FromLatin1(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const unsigned char byte = c;
        if (byte < 0x80) {
            out += c;
        } else {
            out += char(0xC0 | byte >> 6);
            out += char(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

// ---- Waiting on the connection ----------------------------------------------

void handleEvent(XEvent& event);

int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

// Takes the next event `wanted` accepts into `event`, handling every other
// event meanwhile; false when the deadline passes first.
bool awaitEvent(XEvent* event, const std::function<bool(const XEvent&)>& wanted,
                Clock::time_point deadline) {
    for (;;) {
        while (XPending(link.display) > 0) {
            XNextEvent(link.display, event);
            if (wanted(*event))
                return true;
            handleEvent(*event);
        }
        const int left = millisecondsLeft(deadline);
        if (left == 0)
            return false;
        pollfd connection = {ConnectionNumber(link.display), POLLIN, 0};
        poll(&connection, 1, left);
    }
}

// The server's present time, from the notice of a zero-length append to a
// property of Tessel's window: selections want real times, not CurrentTime.
Time serverTime() {
    XChangeProperty(link.display, link.window, link.stampProperty, XA_INTEGER, 8,
                    PropModeAppend, nullptr, 0);
    XEvent event;
    const auto isStamp = [](const XEvent& e) {
        return e.type == PropertyNotify && e.xproperty.window == link.window &&
               e.xproperty.atom == link.stampProperty;
    };
    // The server answers its own property change at once; the deadline
    // only guards against a server that has gone.
    if (awaitEvent(&event, isStamp, Clock::now() + std::chrono::seconds(2)))
        return event.xproperty.time;
    return CurrentTime;
}

// ---- Serving other clients -------------------------------------------------

const ServedTarget* findServedTarget(Atom target) {
    for (int i = 0; i < servedTargetCount; ++i)
        if (link.targetAtoms[i] == target)
            return &servedTargets[i];
    return nullptr;
}

// The largest property Tessel writes in one request, with room for the
// request's own header.
long largestProperty() {
    long units = XExtendedMaxRequestSize(link.display);
    if (units == 0)
        units = XMaxRequestSize(link.display);
    return units * 4 - 1024;
}

bool writeText(Window requestor, Atom property, const ServedTarget& served) {
    const std::string text =
        served.kind == TargetKind::latin1Text ? latin1FromUtf8(link.offered) : link.offered;
    if (long(text.size()) > largestProperty())
        return false;
    const Atom type = XInternAtom(link.display, served.replyType, False);
    XChangeProperty(link.display, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    return true;
}

// Writes the answer to one target; false for a target Tessel refuses.
bool convertTarget(Window requestor, Atom target, Atom property, bool nested);

bool writeMultiple(Window requestor, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(link.display, requestor, property, 0, 1024, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) != Success)
        return false;
    const bool pairs = data && format == 32 && count % 2 == 0;
    std::vector<unsigned long> list;
    if (pairs)
        list.assign(reinterpret_cast<unsigned long*>(data),
                    reinterpret_cast<unsigned long*>(data) + count);
    if (data)
        XFree(data);
    if (!pairs)
        return false;
    // A pair Tessel can't convert gets None as its property.
    for (size_t i = 0; i < list.size(); i += 2)
        if (!convertTarget(requestor, list[i], list[i + 1], true))
            list[i + 1] = None;
    XChangeProperty(link.display, requestor, property, link.atomPair, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
    return true;
}

bool convertTarget(Window requestor, Atom target, Atom property, bool nested) {
    const ServedTarget* served = findServedTarget(target);
    if (!served || property == None)
        return false;
    switch (served->kind) {
    case TargetKind::targets:
        XChangeProperty(link.display, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(link.targetAtoms),
                        servedTargetCount);
        return true;
    case TargetKind::timestamp: {
        const long stamp = long(link.ownedSince);
        XChangeProperty(link.display, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&stamp), 1);
        return true;
    }
    case TargetKind::multiple:
        return !nested && writeMultiple(requestor, property);
    case TargetKind::utf8Text:
    case TargetKind::latin1Text:
        return writeText(requestor, property, *served);
    }
    return false;
}

// A request for a time before Tessel took the selection asks the owner of
// then, not Tessel.
bool ownedAt(const XSelectionRequestEvent& request) {
    return link.owned && request.selection == link.clipboard && request.owner == link.window &&
           (request.time == CurrentTime || request.time >= link.ownedSince);
}

void answerRequest(const XSelectionRequestEvent& request) {
    XSelectionEvent reply = {};
    reply.type = SelectionNotify;
    reply.display = link.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    // Clients from before the ICCCM leave the property out: use the target.
    const Atom property = request.property != None ? request.property : request.target;
    if (ownedAt(request) && convertTarget(request.requestor, request.target, property, false))
        reply.property = property;
    XEvent event;
    event.xselection = reply;
    XSendEvent(link.display, request.requestor, False, NoEventMask, &event);
}

void handleEvent(XEvent& event) {
    if (event.type == SelectionRequest)
        answerRequest(event.xselectionrequest);
    else if (event.type == SelectionClear && event.xselectionclear.selection == link.clipboard)
        link.owned = false;
}

void handlePendingEvents() {
    XEvent event;
    while (XPending(link.display) > 0) {
        XNextEvent(link.display, &event);
        handleEvent(event);
    }
}

// ---- Fetching from another owner ---------------------------------------------

// What an owner made of one conversion request.
enum class Answer {
    text,     // the text is in `fetched`
    refused,  // the owner has no such target
    silent,   // no answer before the deadline
};

// Reads the owner's answer from Tessel's property and deletes it.
Answer readAnswer(std::string* fetched) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(link.display, link.window, link.fetchProperty, 0, fetchLimit / 4,
                           True, AnyPropertyType, &type, &format, &count, &after,
                           &data) != Success)
        return Answer::refused;
    const bool readable = data && format == 8 && type != link.incr && after == 0;
    if (readable)
        fetched->assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    if (type == link.incr || after > 0)
        std::fprintf(stderr, "tessel: the clipboard's text is too large to paste\n");
    if (!readable)
        return Answer::refused;
    if (type == XA_STRING)
        *fetched = utf8FromLatin1(*fetched);
    return Answer::text;
}

Answer requestText(Atom target, Time time, Clock::time_point deadline, std::string* fetched) {
    XDeleteProperty(link.display, link.window, link.fetchProperty);
    XConvertSelection(link.display, link.clipboard, target, link.fetchProperty, link.window,
                      time);
    XEvent event;
    const auto isReply = [&](const XEvent& e) {
        return e.type == SelectionNotify && e.xselection.requestor == link.window &&
               e.xselection.selection == link.clipboard && e.xselection.target == target &&
               (e.xselection.time == time || e.xselection.time == CurrentTime);
    };
    if (!awaitEvent(&event, isReply, deadline))
        return Answer::silent;
    if (event.xselection.property == None)
        return Answer::refused;
    return readAnswer(fetched);
}

std::optional<std::string> fetchFromOwner() {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(clipboardTimeout);
    const Time time = serverTime();
    std::string fetched;
    for (const char* target : {"UTF8_STRING", "STRING"}) {
        const Atom atom = XInternAtom(link.display, target, False);
        switch (requestText(atom, time, deadline, &fetched)) {
        case Answer::text:
            return fetched;
        case Answer::refused:
            continue;
        case Answer::silent:
            std::fprintf(stderr, "tessel: the clipboard's owner didn't answer in time\n");
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// ---- Opening ------------------------------------------------------------------

// The GLUT window's display when there is one, so that "-display" holds
// for the clipboard too.
const char* displayName() {
    Display* glutDisplay = glXGetCurrentDisplay();
    return glutDisplay ? DisplayString(glutDisplay) : nullptr;
}

void internAtoms() {
    link.clipboard = XInternAtom(link.display, "CLIPBOARD", False);
    link.fetchProperty = XInternAtom(link.display, "TESSEL_CLIPBOARD", False);
    link.stampProperty = XInternAtom(link.display, "TESSEL_TIMESTAMP", False);
    link.incr = XInternAtom(link.display, "INCR", False);
    link.atomPair = XInternAtom(link.display, "ATOM_PAIR", False);
    for (int i = 0; i < servedTargetCount; ++i)
        link.targetAtoms[i] = XInternAtom(link.display, servedTargets[i].name, False);
}

}  // namespace

bool openClipboard() {
    if (link.display)
        return true;
    link.display = XOpenDisplay(displayName());
    if (!link.display) {
        std::fprintf(stderr,
                     "tessel: no connection to the X server for the clipboard; "
                     "copy and paste stay within Tessel\n");
        return false;
    }
    internAtoms();
    XSetWindowAttributes attributes = {};
    attributes.event_mask = PropertyChangeMask;
    link.window = XCreateWindow(link.display, DefaultRootWindow(link.display), -1, -1, 1, 1, 0,
                                0, InputOnly, CopyFromParent, CWEventMask, &attributes);
    XFlush(link.display);
    return true;
}

void closeClipboard() {
    if (!link.display)
        return;
    XCloseDisplay(link.display);  // the server gives the selection up with the window
    link.display = nullptr;
    link.window = 0;
    link.owned = false;
}

void offerClipboardText(const std::string& text) {
    link.offered = text;
    if (!link.display)
        return;
    ErrorScope scope;
    const Time time = serverTime();
    XSetSelectionOwner(link.display, link.clipboard, link.window, time);
    link.owned = XGetSelectionOwner(link.display, link.clipboard) == link.window;
    link.ownedSince = time;
    if (!link.owned)
        std::fprintf(stderr, "tessel: couldn't take the clipboard; the copy stays within Tessel\n");
}

std::optional<std::string> fetchClipboardText() {
    if (!link.display)
        return std::nullopt;
    ErrorScope scope;
    handlePendingEvents();  // a SelectionClear waiting in the queue says who owns it
    if (link.owned)
        return link.offered;
    if (XGetSelectionOwner(link.display, link.clipboard) == None)
        return std::nullopt;
    return fetchFromOwner();
}

const std::string& keptClipboardText() {
    return link.offered;
}

bool ownsClipboard() {
    return link.owned;
}

void serveClipboard() {
    if (!link.display)
        return;
    ErrorScope scope;
    handlePendingEvents();
}
