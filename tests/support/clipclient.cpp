// A second X client for the clipboard tests, playing the other program:
//
//   clipclient put TEXT [SECONDS]        owns CLIPBOARD and serves TEXT as UTF8_STRING
//   clipclient put-string BYTES [SECONDS] owns it and serves BYTES as STRING only
//   clipclient put-image BYTES [SECONDS] owns it and serves BYTES as image/png only
//   clipclient put-incr FILE [SECONDS]   serves the file's bytes as UTF8_STRING in
//                                        pieces of 64 KiB (INCR), however small
//   clipclient put-huge [SECONDS]        announces 1 GiB in pieces and sends none
//   clipclient put-stalled [SECONDS]     announces a text in pieces and sends none
//   clipclient mute [SECONDS]            owns it and never answers
//   clipclient get [TARGET]              prints CLIPBOARD converted to TARGET (UTF8_STRING),
//                                        taking a text in pieces as it comes
//   clipclient get-stalled TARGET SECONDS asks for TARGET, and when the answer comes
//                                        in pieces prints "pieces" and takes none
//                                        for SECONDS; then takes one and prints
//                                        "next piece" or "no next piece"
//   clipclient multiple TARGET...        asks for the targets in one MULTIPLE request
//   clipclient multiple-malformed        asks for MULTIPLE with a list that is text
//   clipclient forge SELECTION TARGET    sends the CLIPBOARD's owner a request for
//                                        SELECTION of its own making
//   clipclient forge-for WINDOW TARGET   sends the owner a request that names WINDOW
//                                        (an id, or "owner" for the owner's own) as
//                                        the window to answer into, then prints what
//                                        the owner left on WINDOW: "PROPERTY: TYPE",
//                                        or "PROPERTY: nothing"
//   clipclient flood KIND COUNT [TARGET] asks COUNT times for TARGET (UTF8_STRING) and
//                                        takes no answer: "requests" from one window
//                                        into as many properties, "windows" from as
//                                        many windows, "multiple" in one MULTIPLE of
//                                        COUNT pairs; prints "answered N" for the N
//                                        answers that came
//   clipclient manage [SECONDS]          plays the clipboard manager: owns
//                                        CLIPBOARD_MANAGER, and asked to save
//                                        the clipboard prints its UTF8_STRING
//
// The owners print "owned" once they own the selection and serve until
// another client takes it or SECONDS (10) pass. `get` prints the answer's
// bytes as they are, or the names of an answer of atoms one per line.
// Exit status: 0 done, 1 refused, 2 no answer in 3 seconds, 3 no owner,
// 4 bad usage or no display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum ExitStatus { done = 0, refused = 1, silent = 2, noOwner = 3, badUsage = 4 };

// Which targets an owner answers, and how.
enum class Serving {
    utf8,        // UTF8_STRING in one property
    stringOnly,  // STRING in one property
    imageOnly,   // image/png
    pieces,      // UTF8_STRING in pieces (INCR)
    huge,        // UTF8_STRING in pieces, announced as 1 GiB, none sent
    stalled,     // UTF8_STRING in pieces, none sent
    nothing,     // no answer at all
};

constexpr size_t pieceSize = 64 << 10;

// A text on its way in pieces: the requestor deletes the property for each.
struct Transfer {
    Window requestor = 0;
    Atom property = 0;
    size_t sent = 0;
    bool done = false;
};

Display* display = nullptr;
Window window = 0;

Atom atom(const char* name) {
    return XInternAtom(display, name, False);
}

// Waits for an event of one of `types`, dropping others; false at the deadline.
bool nextEvent(XEvent* event, std::initializer_list<int> types, Clock::time_point deadline) {
    for (;;) {
        while (XPending(display) > 0) {
            XNextEvent(display, event);
            for (const int type : types)
                if (event->type == type)
                    return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd connection = {ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, int(left));
    }
}

Time serverTime() {
    XChangeProperty(display, window, atom("CLIPCLIENT_STAMP"), XA_INTEGER, 8, PropModeAppend,
                    nullptr, 0);
    XEvent event;
    nextEvent(&event, {PropertyNotify}, Clock::now() + std::chrono::seconds(2));
    return event.xproperty.time;
}

Atom typeServed(Serving serving) {
    switch (serving) {
    case Serving::stringOnly: return XA_STRING;
    case Serving::imageOnly: return atom("image/png");
    default: return atom("UTF8_STRING");
    }
}

bool inPieces(Serving serving) {
    return serving == Serving::pieces || serving == Serving::huge || serving == Serving::stalled;
}

void startPieces(const XSelectionRequestEvent& request, Serving serving, const std::string& text,
                 std::vector<Transfer>* transfers) {
    XSelectInput(display, request.requestor, PropertyChangeMask);
    const long size = serving == Serving::huge ? 1L << 30 : long(text.size());
    XChangeProperty(display, request.requestor, request.property, atom("INCR"), 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&size), 1);
    if (serving == Serving::pieces)
        transfers->push_back({request.requestor, request.property, 0, false});
}

// The requestor took a piece: the next, or the empty one that ends the text.
void sendPiece(const XPropertyEvent& taken, const std::string& text,
               std::vector<Transfer>* transfers) {
    for (Transfer& transfer : *transfers) {
        if (transfer.done || transfer.requestor != taken.window ||
            transfer.property != taken.atom)
            continue;
        const size_t piece = std::min(pieceSize, text.size() - transfer.sent);
        XChangeProperty(display, transfer.requestor, transfer.property, atom("UTF8_STRING"), 8,
                        PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data() + transfer.sent),
                        int(piece));
        transfer.sent += piece;
        transfer.done = piece == 0;
        XFlush(display);
    }
}

bool answer(const XSelectionRequestEvent& request, Serving serving, const std::string& text,
            std::vector<Transfer>* transfers) {
    const Atom textType = typeServed(serving);
    if (request.target == atom("TARGETS")) {
        const Atom targets[] = {atom("TARGETS"), textType};
        XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(targets), 2);
        return true;
    }
    if (request.target != textType)
        return false;
    if (inPieces(serving))
        startPieces(request, serving, text, transfers);
    else
        XChangeProperty(display, request.requestor, request.property, textType, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                        int(text.size()));
    return true;
}

// Tells the requestor whether its request was answered.
void reply(const XSelectionRequestEvent& request, bool answered) {
    XEvent notice = {};
    notice.xselection.type = SelectionNotify;
    notice.xselection.requestor = request.requestor;
    notice.xselection.selection = request.selection;
    notice.xselection.target = request.target;
    notice.xselection.time = request.time;
    notice.xselection.property = answered ? request.property : None;
    XSendEvent(display, request.requestor, False, NoEventMask, &notice);
    XFlush(display);
}

int own(Serving serving, const std::string& text, int seconds) {
    const Atom clipboard = atom("CLIPBOARD");
    XSetSelectionOwner(display, clipboard, window, serverTime());
    if (XGetSelectionOwner(display, clipboard) != window)
        return refused;
    std::printf("owned\n");
    std::fflush(stdout);
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    XEvent event;
    std::vector<Transfer> transfers;
    while (nextEvent(&event, {SelectionRequest, SelectionClear, PropertyNotify}, deadline)) {
        if (event.type == SelectionClear)
            return done;
        if (event.type == PropertyNotify) {
            if (event.xproperty.state == PropertyDelete)
                sendPiece(event.xproperty, text, &transfers);
            continue;
        }
        if (serving == Serving::nothing)
            continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        reply(request, answer(request, serving, text, &transfers));
    }
    return done;
}

// Converts CLIPBOARD to `target` into `property`; the reply's property or
// an exit status.
int convert(Atom target, Atom property, Atom* replied) {
    const Atom clipboard = atom("CLIPBOARD");
    if (XGetSelectionOwner(display, clipboard) == None)
        return noOwner;
    XConvertSelection(display, clipboard, target, property, window, serverTime());
    XEvent event;
    if (!nextEvent(&event, {SelectionNotify}, Clock::now() + std::chrono::seconds(3)))
        return silent;
    *replied = event.xselection.property;
    return *replied == None ? refused : done;
}

// A property of the client's window as read: bytes for format 8, atoms for
// format 32.
struct Property {
    Atom type = 0;
    int format = 0;
    std::string bytes;
    std::vector<Atom> atoms;
};

// Reads one of the window's properties, deleting it when `take` is set.
Property readProperty(Atom property, bool take, long longs = 1 << 24) {
    Property value;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, property, 0, longs, take, AnyPropertyType, &value.type,
                       &value.format, &count, &after, &data);
    if (data && value.format == 8)
        value.bytes.assign(reinterpret_cast<const char*>(data), count);
    if (data && value.format == 32)
        value.atoms.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
    if (data)
        XFree(data);
    return value;
}

// Waits for a new value of `property` on the window; false after `ms`.
bool awaitNewValue(Atom property, int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    XEvent event;
    while (nextEvent(&event, {PropertyNotify}, deadline))
        if (event.xproperty.atom == property && event.xproperty.state == PropertyNewValue)
            return true;
    return false;
}

// Takes a text in pieces until the empty one; false when a piece is late.
bool takePieces(Atom property, std::string* text) {
    for (;;) {
        if (!awaitNewValue(property, 3000))
            return false;
        const Property piece = readProperty(property, true);
        if (piece.bytes.empty())
            return true;
        *text += piece.bytes;
    }
}

// The answer in `property` as `get` prints it: the bytes as they are, a
// text in pieces as it comes, or the names of atoms one per line.
int takeAnswer(Atom property, std::string* answer) {
    const Property value = readProperty(property, true);
    if (value.type == atom("INCR"))
        return takePieces(property, answer) ? done : silent;
    if (value.type == XA_ATOM) {
        for (const Atom target : value.atoms) {
            char* name = XGetAtomName(display, target);
            *answer += std::string(name) + "\n";
            XFree(name);
        }
    }
    *answer += value.bytes;
    return done;
}

// CLIPBOARD converted to `target`, or an exit status.
int fetch(const char* target, std::string* answer) {
    const Atom property = atom("CLIPCLIENT_ANSWER");
    Atom replied = None;
    const int status = convert(atom(target), property, &replied);
    if (status == refused)
        std::fprintf(stderr, "refused\n");
    return status == done ? takeAnswer(replied, answer) : status;
}

void print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

int printProperty(Atom property) {
    std::string answer;
    const int status = takeAnswer(property, &answer);
    print(answer);
    return status;
}

int get(const char* target) {
    std::string answer;
    const int status = fetch(target, &answer);
    print(answer);
    return status;
}

// Prints "TARGET: " and the answer, or "TARGET: refused", for each target.
int getMultiple(const std::vector<const char*>& targets) {
    std::vector<Atom> pairs;
    for (size_t i = 0; i < targets.size(); ++i) {
        pairs.push_back(atom(targets[i]));
        pairs.push_back(atom(("CLIPCLIENT_PART" + std::to_string(i)).c_str()));
    }
    const Atom property = atom("CLIPCLIENT_ANSWER");
    XChangeProperty(display, window, property, atom("ATOM_PAIR"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(pairs.data()), int(pairs.size()));
    Atom replied = None;
    if (const int status = convert(atom("MULTIPLE"), property, &replied); status != done)
        return status;
    const std::vector<Atom> answered = readProperty(property, true, 1024).atoms;
    for (size_t i = 0; i < targets.size() && 2 * i + 1 < answered.size(); ++i) {
        std::printf("%s: ", targets[i]);
        const Atom part = answered[2 * i + 1];
        if (part == None)
            std::printf("refused");
        else
            printProperty(part);
        std::printf("\n");
    }
    return done;
}

// Leaves an answer in pieces untaken for `seconds`, then takes the INCR
// property, which asks for the first piece, and tells whether it came.
int getStalled(const char* target, int seconds) {
    const Atom property = atom("CLIPCLIENT_ANSWER");
    Atom replied = None;
    if (const int status = convert(atom(target), property, &replied); status != done)
        return status;
    if (readProperty(property, false, 1).type != atom("INCR"))
        return refused;
    std::printf("pieces\n");
    std::fflush(stdout);
    struct timespec pause = {seconds, 0};
    nanosleep(&pause, nullptr);
    XEvent event;
    while (XPending(display) > 0)
        XNextEvent(display, &event);  // notices of the INCR property itself
    XDeleteProperty(display, window, property);
    std::printf(awaitNewValue(property, 1000) ? "next piece\n" : "no next piece\n");
    return done;
}

// MULTIPLE with its list as text, not atom pairs: the owner should refuse.
int getMultipleMalformed() {
    const Atom property = atom("CLIPCLIENT_ANSWER");
    const std::string junk = "UTF8_STRING CLIPCLIENT_PART0";
    XChangeProperty(display, window, property, atom("ATOM_PAIR"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(junk.data()), int(junk.size()));
    Atom replied = None;
    return convert(atom("MULTIPLE"), property, &replied);
}

// Sends the CLIPBOARD's owner a request of its own making, for a selection
// the owner may not own, and waits for the answer.
int forge(const char* selection, const char* target) {
    const Window owner = XGetSelectionOwner(display, atom("CLIPBOARD"));
    if (owner == None)
        return noOwner;
    XEvent request = {};
    request.xselectionrequest.type = SelectionRequest;
    request.xselectionrequest.owner = owner;
    request.xselectionrequest.requestor = window;
    request.xselectionrequest.selection = atom(selection);
    request.xselectionrequest.target = atom(target);
    request.xselectionrequest.property = atom("CLIPCLIENT_ANSWER");
    request.xselectionrequest.time = CurrentTime;
    XSendEvent(display, owner, False, NoEventMask, &request);
    XEvent event;
    if (!nextEvent(&event, {SelectionNotify}, Clock::now() + std::chrono::seconds(3)))
        return silent;
    if (event.xselection.property == None)
        return refused;
    return printProperty(event.xselection.property);
}

// The type of `property` on `target`, which may be any client's window, by
// name; "nothing" when the window has no such property.
std::string propertyTypeOn(Window target, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, target, property, 0, 0, False, AnyPropertyType, &type, &format,
                       &count, &after, &data);
    if (data)
        XFree(data);
    if (type == None)
        return "nothing";
    char* name = XGetAtomName(display, type);
    const std::string text = name;
    XFree(name);
    return text;
}

// Sends the CLIPBOARD's owner a request to answer into `requestorName`, a
// window that isn't the client's, and prints what the owner left there.
// For MULTIPLE the pair list goes onto that window first, naming one part.
int forgeFor(const char* requestorName, const char* target) {
    const Window owner = XGetSelectionOwner(display, atom("CLIPBOARD"));
    if (owner == None)
        return noOwner;
    const Window requestor = std::string(requestorName) == "owner"
                                 ? owner
                                 : Window(std::strtoul(requestorName, nullptr, 0));
    const bool multiple = std::string(target) == "MULTIPLE";
    const Atom property = atom("CLIPCLIENT_FORGED");
    const Atom part = atom("CLIPCLIENT_FORGED_PART");
    XDeleteProperty(display, requestor, property);
    XDeleteProperty(display, requestor, part);
    if (multiple) {
        const Atom pair[] = {atom("UTF8_STRING"), part};
        XChangeProperty(display, requestor, property, atom("ATOM_PAIR"), 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(pair), 2);
    }
    XEvent request = {};
    request.xselectionrequest.type = SelectionRequest;
    request.xselectionrequest.owner = owner;
    request.xselectionrequest.requestor = requestor;
    request.xselectionrequest.selection = atom("CLIPBOARD");
    request.xselectionrequest.target = atom(target);
    request.xselectionrequest.property = property;
    request.xselectionrequest.time = CurrentTime;
    XSendEvent(display, owner, False, NoEventMask, &request);
    // The owner takes its requests in order: once TARGETS is answered, so
    // is the forged request.
    Atom replied = None;
    if (const int status = convert(atom("TARGETS"), atom("CLIPCLIENT_ANSWER"), &replied);
        status != done)
        return status;
    const Atom answer = multiple ? part : property;
    char* name = XGetAtomName(display, answer);
    std::printf("%s: %s\n", name, propertyTypeOn(requestor, answer).c_str());
    XFree(name);
    XDeleteProperty(display, requestor, property);
    XDeleteProperty(display, requestor, part);
    return done;
}

// `count` atoms CLIPCLIENT_FLOOD0, CLIPCLIENT_FLOOD1, ..., in one round trip.
std::vector<Atom> floodProperties(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("CLIPCLIENT_FLOOD" + std::to_string(i));
    std::vector<char*> pointers;
    for (std::string& name : names)
        pointers.push_back(name.data());
    std::vector<Atom> atoms(size_t(count), None);
    XInternAtoms(display, pointers.data(), count, False, atoms.data());
    return atoms;
}

// Sends the requests of a flood; how many answers are due, 0 for a KIND
// that is none of the three.
int sendFlood(const std::string& kind, Atom target, const std::vector<Atom>& properties) {
    const Atom clipboard = atom("CLIPBOARD");
    const Time time = serverTime();
    if (kind == "requests") {
        for (const Atom property : properties)
            XConvertSelection(display, clipboard, target, property, window, time);
        return int(properties.size());
    }
    if (kind == "windows") {
        for (size_t i = 0; i < properties.size(); ++i) {
            const Window requestor = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1,
                                                   1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
            XConvertSelection(display, clipboard, target, properties[0], requestor, time);
        }
        return int(properties.size());
    }
    if (kind == "multiple") {
        std::vector<Atom> pairs;
        for (const Atom property : properties) {
            pairs.push_back(target);
            pairs.push_back(property);
        }
        const Atom list = atom("CLIPCLIENT_ANSWER");
        XChangeProperty(display, window, list, atom("ATOM_PAIR"), 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(pairs.data()), int(pairs.size()));
        XConvertSelection(display, clipboard, atom("MULTIPLE"), list, window, time);
        return 1;
    }
    return 0;
}

// Asks `count` times for `target` and takes none of the answers.
int flood(const std::string& kind, int count, const char* target) {
    if (count <= 0)
        return badUsage;
    if (XGetSelectionOwner(display, atom("CLIPBOARD")) == None)
        return noOwner;
    const int due = sendFlood(kind, atom(target), floodProperties(count));
    if (due == 0)
        return badUsage;
    XFlush(display);
    int answered = 0;
    XEvent event;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (answered < due && nextEvent(&event, {SelectionNotify}, deadline))
        ++answered;
    std::printf("answered %d\n", answered);
    return answered == due ? done : silent;
}

// A clipboard manager: owns CLIPBOARD_MANAGER, and asked for SAVE_TARGETS
// prints the clipboard's UTF8_STRING as `get` does, then answers.
int manage(int seconds) {
    const Atom manager = atom("CLIPBOARD_MANAGER");
    XSetSelectionOwner(display, manager, window, serverTime());
    if (XGetSelectionOwner(display, manager) != window)
        return refused;
    std::printf("owned\n");
    std::fflush(stdout);
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    XEvent event;
    while (nextEvent(&event, {SelectionRequest}, deadline)) {
        const XSelectionRequestEvent request = event.xselectionrequest;
        if (request.target != atom("SAVE_TARGETS")) {
            reply(request, false);
            continue;
        }
        // Printed after the answer: the owner waits for it, not for stdout.
        std::string text;
        const int status = fetch("UTF8_STRING", &text);
        reply(request, status == done);
        print(text);
        return status;
    }
    return silent;
}

std::string readFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int secondsFrom(int argc, char** argv, int index) {
    return argc > index ? std::atoi(argv[index]) : 10;
}

int run(int argc, char** argv) {
    const std::string command = argv[1];
    if (command == "put" && argc >= 3)
        return own(Serving::utf8, argv[2], secondsFrom(argc, argv, 3));
    if (command == "put-string" && argc >= 3)
        return own(Serving::stringOnly, argv[2], secondsFrom(argc, argv, 3));
    if (command == "put-image" && argc >= 3)
        return own(Serving::imageOnly, argv[2], secondsFrom(argc, argv, 3));
    if (command == "put-incr" && argc >= 3)
        return own(Serving::pieces, readFile(argv[2]), secondsFrom(argc, argv, 3));
    if (command == "put-huge")
        return own(Serving::huge, "", secondsFrom(argc, argv, 2));
    if (command == "put-stalled")
        return own(Serving::stalled, "", secondsFrom(argc, argv, 2));
    if (command == "mute")
        return own(Serving::nothing, "", secondsFrom(argc, argv, 2));
    if (command == "multiple-malformed")
        return getMultipleMalformed();
    if (command == "forge" && argc >= 4)
        return forge(argv[2], argv[3]);
    if (command == "forge-for" && argc >= 4)
        return forgeFor(argv[2], argv[3]);
    if (command == "flood" && argc >= 4)
        return flood(argv[2], std::atoi(argv[3]), argc >= 5 ? argv[4] : "UTF8_STRING");
    if (command == "manage")
        return manage(secondsFrom(argc, argv, 2));
    if (command == "get-stalled" && argc >= 4)
        return getStalled(argv[2], std::atoi(argv[3]));
    if (command == "get")
        return get(argc >= 3 ? argv[2] : "UTF8_STRING");
    if (command == "multiple" && argc >= 3)
        return getMultiple(std::vector<const char*>(argv + 2, argv + argc));
    return badUsage;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !(display = XOpenDisplay(nullptr))) {
        std::fprintf(stderr, "usage: clipclient put TEXT | put-string BYTES | put-image BYTES | "
                             "put-incr FILE | put-huge | put-stalled | mute | get [TARGET] | "
                             "get-stalled TARGET SECONDS | multiple TARGET... | multiple-malformed | "
                             "forge SELECTION TARGET | forge-for WINDOW TARGET | "
                             "flood KIND COUNT [TARGET] | manage (needs $DISPLAY)\n");
        return badUsage;
    }
    XSetWindowAttributes attributes = {};
    attributes.event_mask = PropertyChangeMask;
    window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, InputOnly,
                           CopyFromParent, CWEventMask, &attributes);
    const int status = run(argc, argv);
    XCloseDisplay(display);
    return status;
}
