// The X CLIPBOARD, so that patterns travel between Tessel and any other
// program. freeglut has none: Tessel keeps a display connection of its own
// with a small unmapped window that owns the selection while Tessel offers
// text, and answers other clients' requests from a GLUT timer.
//
// Nothing here is fatal: without a connection, copy and paste stay within
// Tessel; an owner that never answers costs at most clipboardTimeout, and
// a requestor that stops taking a large text one of the few transfers that
// share Tessel's copy, for a few seconds.
#pragma once

#include <optional>
#include <string>

// How often the GLUT loop calls serveClipboard.
constexpr int clipboardServeInterval = 50;  // milliseconds
// The longest fetchClipboardText waits for another client's answer, or for
// the next piece of a large text.
constexpr int clipboardTimeout = 500;  // milliseconds
// The longest a large text in pieces may take to arrive in all.
constexpr int clipboardTransferLimit = 5000;  // milliseconds

// Opens the connection and the owner window on the display the GLUT window
// lives on (or $DISPLAY without one). Call once after the window exists;
// at exit, a clipboard manager is then asked to keep the copy, as
// closeClipboard does. False, with one line on stderr, when there is no
// connection.
bool openClipboard();

// Lets go of the selection and closes the connection; Tessel's own copy
// stays. While Tessel owns the CLIPBOARD, a clipboard manager, when the
// desktop runs one, is first asked to keep the text, for at most
// clipboardTimeout (clipboardTransferLimit for a large text).
void closeClipboard();

// Keeps `text` as Tessel's own copy and makes Tessel the CLIPBOARD's owner,
// serving the text until another client takes the selection.
void offerClipboardText(const std::string& text);

// The CLIPBOARD's text as UTF-8: Tessel's own copy while Tessel owns it,
// else the owner's answer, as the owner's bytes (UTF8_STRING) or from
// Latin-1 (STRING). nullopt when there is no connection, no client owns
// the clipboard, the owner has no text, doesn't answer in time or sends
// more than Tessel pastes; clipboardFetchProblem says which.
std::optional<std::string> fetchClipboardText();

// Why the last fetchClipboardText gave no text, as a clause to go into the
// paste's message, such as "the clipboard holds no text"; empty after a
// fetch that gave text.
const std::string& clipboardFetchProblem();

// Whether the last fetchClipboardText found no text to give at all: no
// connection, no owner, or an owner without text (not an owner that failed
// to send the text it has).
bool clipboardHadNoText();

// The text Tessel offered last, whether or not it still owns the
// selection; empty before the first offer.
const std::string& keptClipboardText();

// True while Tessel owns the CLIPBOARD.
bool ownsClipboard();

// Answers the requests other clients sent since the last call and notes a
// loss of the selection; never waits. Called from a GLUT timer. A flood of
// requests for a large text gives up the oldest transfers, with one line
// on stdout.
void serveClipboard();
