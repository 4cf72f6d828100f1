// Files and text dropped on the window, by the XDND protocol (version 5)
// that file managers and browsers speak. GLUT's window carries XdndAware
// and names as its XdndProxy a small window of the clipboard's connection,
// so that the drag's messages arrive where the clipboard reads and Tessel
// answers each at once, from the same GLUT timer.
//
// The drop's data is asked for and taken without waiting: a source that
// never sends it costs dropTimeout, one that vanishes or sends what it
// didn't offer costs nothing but the drop, and at most dropLimit bytes are
// taken. Nothing here acts on a drop: the caller takes it (takeDrop).
#pragma once

#include <optional>
#include <string>

// The longest the source of a drop may take to send its data, or the next
// piece of a large text.
constexpr int dropTimeout = 1000;  // milliseconds
// The longest a large text in pieces may take to arrive in all.
constexpr int dropTransferLimit = 5000;  // milliseconds
// The most bytes a drop hands over.
constexpr long dropLimit = 64L << 20;

// What came of a drop.
enum class DropKind {
    file,     // a URI list that names a local file
    text,     // a text, as UTF-8 or the bytes the source sent as text/plain
    nothing,  // no data Tessel can use; `problem` says why
};

struct Drop {
    DropKind kind = DropKind::nothing;
    std::string content;  // the first local file's path, or the text
    int filesNamed = 0;   // the local files the URI list named
    std::string problem;  // why nothing came, as a clause for a line
    int x = 0;            // window pixels, y downward: where the drop was
    int y = 0;
};

// Marks the window whose GL context is current as a drop target, on the
// connection openClipboard opened. Call once after openClipboard; false
// when there is no connection, and drops then do nothing.
bool openDragDrop();

// Gives up a drop whose source has been silent for too long (answering
// the source that it is over). Called from the GLUT timer, after
// serveClipboard has read the connection's events.
void serveDragDrop();

// The oldest drop that came and was not taken yet, if any.
std::optional<Drop> takeDrop();
