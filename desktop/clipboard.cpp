// The X CLIPBOARD on Tessel's own display connection, following the ICCCM:
// Tessel owns the selection with a small unmapped window, answers
// TARGETS, TIMESTAMP, MULTIPLE and the text targets, refuses the rest, and
// asks another owner for UTF8_STRING, then STRING. Texts too large for one
// request go in pieces (INCR), both ways.
#include "desktop/clipboard.h"
#include "desktop/connection.h"
#include "desktop/xresources.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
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
// How long a requestor may leave a piece of a large text untaken before
// Tessel gives the transfer up.
constexpr auto transferPatience = std::chrono::seconds(5);
// The most large texts on their way at once; a flood of requests past it
// gives up the oldest, so that it costs no more than these few.
constexpr int openTransferLimit = 64;
// How long serveClipboard goes on handing pieces over while a large text
// is on its way, so that it arrives in seconds, not minutes.
constexpr auto transferBudget = std::chrono::milliseconds(5);

// A text as served: every transfer of it shares the one copy.
using SharedText = std::shared_ptr<const std::string>;

// A large text on its way to a requestor, in pieces (INCR).
struct Transfer {
    Window requestor = 0;
    Atom property = 0;
    Atom type = 0;             // the pieces' property type
    SharedText bytes;
    size_t sent = 0;           // bytes handed over so far
    Clock::time_point lastActive;  // the last piece or the start
};

struct ClipboardLink {
    Display* display = nullptr;
    Window window = 0;                 // unmapped, owns CLIPBOARD for Tessel
    Atom clipboard = 0;
    Atom fetchProperty = 0;            // where other owners put their answer
    Atom stampProperty = 0;            // appended to, for the server's time
    Atom incr = 0;
    Atom atomPair = 0;
    Atom targetAtoms[servedTargetCount] = {};
    ResourceRange ownRange;            // the ids of the clipboard's connection
    ResourceRange glutRange;           // the ids of GLUT's, when it has one
    bool owned = false;                // Tessel owns CLIPBOARD on the server
    Time ownedSince = CurrentTime;     // server time Tessel took it
    SharedText offered = std::make_shared<const std::string>();  // Tessel's own copy
    SharedText offeredLatin1;          // its STRING form, made at the first request
    std::vector<Transfer> transfers;   // large texts still on their way, oldest first
    bool flooded = false;              // a transfer was given up since none was open
    std::string fetchProblem;          // why the last fetch gave no text
    bool fetchFoundNoText = false;     // the last fetch found no owner or no text
    DesktopEventHandler otherEvents = nullptr;  // takes the events the clipboard doesn't
};

ClipboardLink link;

// ---- X errors -----------------------------------------------------------

// A requestor may destroy its window at any moment; the errors that follow
// on Tessel's clipboard connection are expected and ignored. Errors on
// other connections go to the handler that was in place.
XErrorHandler outerErrorHandler = nullptr;
int errorScopeDepth = 0;  // the outermost scope installs the handler

int onClipboardError(Display* display, XErrorEvent* error) {
    if (display == link.display || !outerErrorHandler)
        return 0;
    return outerErrorHandler(display, error);
}

// Every public call of the clipboard runs in one.
using ErrorScope = DesktopErrorScope;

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

// A property's value as read back; format 32 items are longs, as Xlib has them.
struct PropertyValue {
    Atom type = None;       // None when the property or the window is missing
    int format = 0;
    std::string bytes;
    bool complete = false;  // nothing lay beyond the bytes read
};

PropertyValue readProperty(Window window, Atom property, long maxBytes, bool remove) {
    PropertyValue value;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(link.display, window, property, 0, (maxBytes + 3) / 4, remove,
                           AnyPropertyType, &value.type, &value.format, &items, &after,
                           &data) != Success)
        return value;
    const size_t itemSize = value.format == 32 ? sizeof(long) : size_t(value.format / 8);
    if (data) {
        value.bytes.assign(reinterpret_cast<const char*>(data), items * itemSize);
        XFree(data);
    }
    value.complete = after == 0;
    return value;
}

// Past the server's basic request size the ICCCM asks for INCR, which
// every requestor understands, even those that can't take big requests.
size_t largestPiece() {
    return size_t(XMaxRequestSize(link.display)) * 4 - 1024;
}

bool sameTransfer(const Transfer& transfer, Window requestor, Atom property) {
    return transfer.requestor == requestor && transfer.property == property;
}

std::vector<Transfer>::iterator findTransfer(Window requestor, Atom property) {
    return std::find_if(link.transfers.begin(), link.transfers.end(),
                        [&](const Transfer& t) { return sameTransfer(t, requestor, property); });
}

// Stops watching the requestor's properties once none of its transfers is left.
std::vector<Transfer>::iterator endTransfer(std::vector<Transfer>::iterator transfer) {
    const Window requestor = transfer->requestor;
    const auto next = link.transfers.erase(transfer);
    const auto sameRequestor = [&](const Transfer& t) { return t.requestor == requestor; };
    if (std::none_of(link.transfers.begin(), link.transfers.end(), sameRequestor))
        XSelectInput(link.display, requestor, NoEventMask);
    if (link.transfers.empty())
        link.flooded = false;
    return next;
}

// Makes room for one more transfer; a flood gets one line, until every
// transfer of it has ended.
void dropOldestTransfer() {
    if (!link.flooded) {
        std::printf("Clipboard flooded: more than %d requests for a large copy at once; "
                    "Tessel gives up the oldest\n",
                    openTransferLimit);
        std::fflush(stdout);
    }
    link.flooded = true;
    endTransfer(link.transfers.begin());
}

// Starts handing `bytes` over in pieces: the requestor deletes the INCR
// property, and each deletion asks for the next piece. A new request on
// the same property replaces an unfinished one, and past openTransferLimit
// the oldest goes.
void startTransfer(Window requestor, Atom property, Atom type, SharedText bytes) {
    if (const auto old = findTransfer(requestor, property); old != link.transfers.end())
        link.transfers.erase(old);
    if (link.transfers.size() >= size_t(openTransferLimit))
        dropOldestTransfer();
    XSelectInput(link.display, requestor, PropertyChangeMask);
    const long size = long(bytes->size());
    XChangeProperty(link.display, requestor, property, link.incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    link.transfers.push_back({requestor, property, type, std::move(bytes), 0, Clock::now()});
}

// The requestor took the last piece: the next one, or the empty piece
// that ends the text.
void continueTransfer(Window requestor, Atom property) {
    const auto transfer = findTransfer(requestor, property);
    if (transfer == link.transfers.end())
        return;
    const std::string& bytes = *transfer->bytes;
    const size_t piece = std::min(largestPiece(), bytes.size() - transfer->sent);
    XChangeProperty(link.display, requestor, property, transfer->type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data() + transfer->sent),
                    int(piece));
    transfer->sent += piece;
    transfer->lastActive = Clock::now();
    if (piece == 0)
        endTransfer(transfer);
}

// A requestor that stopped taking pieces has gone or given up.
void dropStalledTransfers() {
    for (auto transfer = link.transfers.begin(); transfer != link.transfers.end();) {
        if (Clock::now() - transfer->lastActive > transferPatience)
            transfer = endTransfer(transfer);
        else
            ++transfer;
    }
}

// The offered text in a target's encoding; STRING's is made once an offer.
const SharedText& servedText(const ServedTarget& served) {
    if (served.kind != TargetKind::latin1Text)
        return link.offered;
    if (!link.offeredLatin1)
        link.offeredLatin1 = std::make_shared<const std::string>(latin1FromUtf8(*link.offered));
    return link.offeredLatin1;
}

bool writeText(Window requestor, Atom property, const ServedTarget& served) {
    const SharedText& text = servedText(served);
    const Atom type = XInternAtom(link.display, served.replyType, False);
    if (text->size() > largestPiece())
        startTransfer(requestor, property, type, text);
    else
        XChangeProperty(link.display, requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text->data()), int(text->size()));
    return true;
}

// Writes the answer to one target; false for a target Tessel refuses.
bool convertTarget(Window requestor, Atom target, Atom property, bool nested);

bool writeMultiple(Window requestor, Atom property) {
    const PropertyValue pairs = readProperty(requestor, property, 4096, false);
    const size_t pairSize = 2 * sizeof(long);
    if (pairs.format != 32 || pairs.bytes.empty() || pairs.bytes.size() % pairSize != 0)
        return false;
    std::vector<unsigned long> list(pairs.bytes.size() / sizeof(long));
    std::memcpy(list.data(), pairs.bytes.data(), pairs.bytes.size());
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

// Tessel's own windows: the owner window and the GLUT window, or any other
// of their connections. An answer into one would land among Tessel's own
// properties, and the end of a transfer there would take away the event
// mask the owner window hears the server's time and the pieces by.
bool isTesselWindow(Window window) {
    return isInRange(link.ownRange, window) || isInRange(link.glutRange, window);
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
    if (ownedAt(request) && !isTesselWindow(request.requestor) &&
        convertTarget(request.requestor, request.target, property, false))
        reply.property = property;
    XEvent event;
    event.xselection = reply;
    XSendEvent(link.display, request.requestor, False, NoEventMask, &event);
}

// A requestor's deletion of a property that a large text is on its way in
// asks for the next piece.
bool isPieceTaken(const XEvent& event) {
    return event.type == PropertyNotify && event.xproperty.state == PropertyDelete &&
           event.xproperty.window != link.window;
}

void handleEvent(XEvent& event) {
    if (event.type == SelectionRequest)
        answerRequest(event.xselectionrequest);
    else if (event.type == SelectionClear && event.xselectionclear.selection == link.clipboard)
        link.owned = false;
    else if (isPieceTaken(event))
        continueTransfer(event.xproperty.window, event.xproperty.atom);
    else if (link.otherEvents)
        link.otherEvents(event);
}

void handlePendingEvents() {
    XEvent event;
    while (XPending(link.display) > 0) {
        XNextEvent(link.display, &event);
        handleEvent(event);
    }
}

// ---- Fetching from another owner ---------------------------------------------

// What came of asking the owner for one target.
enum class Answer {
    text,      // the text is in `fetched`
    refused,   // the owner has no such target, or no text in it
    failed,    // the owner answered, but the text can't be had; `problem` says why
};

struct Fetch {
    Clock::time_point deadline;  // for the next answer or piece
    Clock::time_point end;       // for the whole text
    std::string problem;         // why no text came, for clipboardFetchProblem
};

const char* silentOwner = "the clipboard's owner didn't answer in time";

// False, with the problem noted, for a text past fetchLimit; an incomplete
// read is one.
bool fits(size_t bytes, bool complete, Fetch& fetch) {
    if (complete && bytes <= size_t(fetchLimit))
        return true;
    fetch.problem = "the clipboard's text is larger than the " +
                    std::to_string(fetchLimit >> 20) + " MB Tessel pastes";
    return false;
}

// Text targets come as 8-bit items; STRING's Latin-1 becomes UTF-8.
Answer takeText(const PropertyValue& value, std::string* fetched) {
    if (value.format != 8)
        return Answer::refused;
    *fetched = value.type == XA_STRING ? utf8FromLatin1(value.bytes) : value.bytes;
    return Answer::text;
}

bool isNewPiece(const XEvent& event) {
    return event.type == PropertyNotify && event.xproperty.state == PropertyNewValue &&
           event.xproperty.window == link.window && event.xproperty.atom == link.fetchProperty;
}

// A large text in pieces: each deletion of Tessel's property asks the owner
// for the next piece, and an empty piece ends the text. The INCR property
// was deleted as it was read, which asks for the first one.
Answer receivePieces(Fetch& fetch, std::string* fetched) {
    PropertyValue whole;
    for (;;) {
        XEvent event;
        const auto pieceDeadline = Clock::now() + std::chrono::milliseconds(clipboardTimeout);
        if (!awaitEvent(&event, isNewPiece, std::min(fetch.end, pieceDeadline))) {
            fetch.problem = "the clipboard's owner stopped sending its text";
            return Answer::failed;
        }
        const PropertyValue piece = readProperty(link.window, link.fetchProperty, fetchLimit, true);
        if (piece.type == None)
            continue;  // the notice of a piece already taken
        whole.type = piece.type;
        whole.format = piece.format;
        if (piece.bytes.empty())
            return takeText(whole, fetched);
        if (!fits(whole.bytes.size() + piece.bytes.size(), piece.complete, fetch))
            return Answer::failed;
        whole.bytes += piece.bytes;
    }
}

// Reads the owner's answer from Tessel's property and deletes it.
Answer readAnswer(Fetch& fetch, std::string* fetched) {
    const PropertyValue value = readProperty(link.window, link.fetchProperty, fetchLimit, true);
    if (value.type == link.incr) {
        // The owner's announced size is a lower bound of the text's size.
        long announced = 0;
        if (value.format == 32 && value.bytes.size() >= sizeof announced)
            std::memcpy(&announced, value.bytes.data(), sizeof announced);
        if (!fits(size_t(std::max(announced, 0L)), true, fetch))
            return Answer::failed;
        return receivePieces(fetch, fetched);
    }
    if (!fits(value.bytes.size(), value.complete, fetch))
        return Answer::failed;
    return takeText(value, fetched);
}

bool isReplyTo(const XEvent& event, Atom target, Time time) {
    return event.type == SelectionNotify && event.xselection.requestor == link.window &&
           event.xselection.selection == link.clipboard && event.xselection.target == target &&
           (event.xselection.time == time || event.xselection.time == CurrentTime);
}

Answer requestText(Atom target, Time time, Fetch& fetch, std::string* fetched) {
    XDeleteProperty(link.display, link.window, link.fetchProperty);
    XConvertSelection(link.display, link.clipboard, target, link.fetchProperty, link.window,
                      time);
    XEvent event;
    const auto isReply = [&](const XEvent& e) { return isReplyTo(e, target, time); };
    if (!awaitEvent(&event, isReply, fetch.deadline)) {
        fetch.problem = silentOwner;
        return Answer::failed;
    }
    if (event.xselection.property == None)
        return Answer::refused;
    return readAnswer(fetch, fetched);
}

std::optional<std::string> fetchFromOwner() {
    Fetch fetch;
    fetch.deadline = Clock::now() + std::chrono::milliseconds(clipboardTimeout);
    fetch.end = Clock::now() + std::chrono::milliseconds(clipboardTransferLimit);
    const Time time = serverTime();
    std::string fetched;
    for (const char* target : {"UTF8_STRING", "STRING"}) {
        const Atom atom = XInternAtom(link.display, target, False);
        switch (requestText(atom, time, fetch, &fetched)) {
        case Answer::text:
            return fetched;
        case Answer::refused:
            continue;
        case Answer::failed:
            link.fetchProblem = fetch.problem;
            return std::nullopt;
        }
    }
    link.fetchProblem = "the clipboard holds no text";
    link.fetchFoundNoText = true;
    return std::nullopt;
}

// ---- Handing over at the end ------------------------------------------------------

// The text targets a clipboard manager is asked to keep.
constexpr const char* savedTargets[] = {"UTF8_STRING", "STRING", "text/plain"};

// Desktops run a clipboard manager, the owner of CLIPBOARD_MANAGER, that
// keeps the clipboard's content when its owner goes: asked for SAVE_TARGETS,
// it fetches the targets listed in the property (and Tessel serves them
// meanwhile), then answers. Without a manager the copy goes with Tessel.
void handOverToManager() {
    const Atom manager = XInternAtom(link.display, "CLIPBOARD_MANAGER", False);
    if (XGetSelectionOwner(link.display, manager) == None)
        return;
    std::vector<Atom> targets;
    for (const char* name : savedTargets)
        targets.push_back(XInternAtom(link.display, name, False));
    const Atom listProperty = XInternAtom(link.display, "TESSEL_SAVE_TARGETS", False);
    XChangeProperty(link.display, link.window, listProperty, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(targets.data()), int(targets.size()));
    const Atom save = XInternAtom(link.display, "SAVE_TARGETS", False);
    const Time time = serverTime();
    XConvertSelection(link.display, manager, save, listProperty, link.window, time);
    XEvent event;
    const auto isSaved = [&](const XEvent& e) {
        return e.type == SelectionNotify && e.xselection.requestor == link.window &&
               e.xselection.selection == manager && e.xselection.target == save;
    };
    // A large text takes the manager a while; a silent manager costs the
    // same as a silent owner.
    const auto deadline = Clock::now() + std::chrono::milliseconds(
        link.transfers.empty() && link.offered->size() <= largestPiece() ? clipboardTimeout
                                                                         : clipboardTransferLimit);
    awaitEvent(&event, isSaved, deadline);
}

// ---- Opening ------------------------------------------------------------------

// The GLUT window's display when there is one, so that "-display" holds
// for the clipboard too.
const char* displayName(Display* glutDisplay) {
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

// While Tessel owns the clipboard (no server call otherwise: at exit the
// server may be gone already).
void handOverIfOwned() {
    if (!link.display || !link.owned)
        return;
    ErrorScope scope;
    handlePendingEvents();  // a SelectionClear waiting says the copy went elsewhere
    if (link.owned)
        handOverToManager();
}

}  // namespace

DesktopErrorScope::DesktopErrorScope() {
    if (errorScopeDepth++ == 0)
        outerErrorHandler = XSetErrorHandler(onClipboardError);
}

DesktopErrorScope::~DesktopErrorScope() {
    if (--errorScopeDepth > 0)
        return;
    if (link.display)
        XSync(link.display, False);
    XSetErrorHandler(outerErrorHandler);
    outerErrorHandler = nullptr;
}

Display* desktopDisplay() {
    return link.display;
}

void setDesktopEventHandler(DesktopEventHandler handler) {
    link.otherEvents = handler;
}

bool openClipboard() {
    if (link.display)
        return true;
    Display* glutDisplay = glXGetCurrentDisplay();
    link.display = XOpenDisplay(displayName(glutDisplay));
    if (!link.display) {
        std::fprintf(stderr,
                     "tessel: no connection to the X server for the clipboard; "
                     "copy and paste stay within Tessel\n");
        return false;
    }
    internAtoms();
    link.ownRange = resourceRange(link.display);
    link.glutRange = glutDisplay ? resourceRange(glutDisplay) : ResourceRange{};
    XSetWindowAttributes attributes = {};
    attributes.event_mask = PropertyChangeMask;
    link.window = XCreateWindow(link.display, DefaultRootWindow(link.display), -1, -1, 1, 1, 0,
                                0, InputOnly, CopyFromParent, CWEventMask, &attributes);
    XFlush(link.display);
    // However Tessel ends, a clipboard manager gets the chance to keep the
    // copy; the system closes the connection.
    static const bool handsOverAtExit = std::atexit(handOverIfOwned) == 0;
    (void)handsOverAtExit;
    return true;
}

void closeClipboard() {
    if (!link.display)
        return;
    handOverIfOwned();
    XCloseDisplay(link.display);  // the server gives the selection up with the window
    link.display = nullptr;
    link.window = 0;
    link.owned = false;
    link.transfers.clear();
    link.flooded = false;
}

void offerClipboardText(const std::string& text) {
    link.offered = std::make_shared<const std::string>(text);
    link.offeredLatin1.reset();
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
    link.fetchProblem.clear();
    link.fetchFoundNoText = false;
    if (!link.display) {
        link.fetchProblem = "there is no connection to the X server for the clipboard";
        link.fetchFoundNoText = true;
        return std::nullopt;
    }
    ErrorScope scope;
    handlePendingEvents();  // a SelectionClear waiting in the queue says who owns it
    if (link.owned)
        return *link.offered;
    if (XGetSelectionOwner(link.display, link.clipboard) == None) {
        link.fetchProblem = "the clipboard is empty";
        link.fetchFoundNoText = true;
        return std::nullopt;
    }
    return fetchFromOwner();
}

const std::string& clipboardFetchProblem() {
    return link.fetchProblem;
}

bool clipboardHadNoText() {
    return link.fetchFoundNoText;
}

const std::string& keptClipboardText() {
    return *link.offered;
}

bool ownsClipboard() {
    return link.owned;
}

void serveClipboard() {
    // Most ticks find nothing to do; they cost no round trip to the server.
    // (Every scope ends with XSync, so no error can be waiting here.)
    if (!link.display || (XPending(link.display) == 0 && link.transfers.empty()))
        return;
    ErrorScope scope;
    handlePendingEvents();
    // While a large text is on its way, its requestor takes piece after
    // piece: keep handing them over for a moment.
    const auto budgetEnd = Clock::now() + transferBudget;
    XEvent event;
    while (!link.transfers.empty() && awaitEvent(&event, isPieceTaken, budgetEnd))
        handleEvent(event);
    dropStalledTransfers();
}
