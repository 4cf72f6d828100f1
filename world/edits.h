// The editing commands: select all, copy, cut, clear, paste with its
// floating pattern, and the turns and flips. Each says in one line what it
// did or why not; each change of cells is one step of the undo history.
#pragma once

#include "edit/patch.h"
#include "ground/cell.h"

#include <string>

// Selects the box of the live cells the picture shows; none without any.
void selectAllCells();

// Ctrl+C: Tessel's own copy of the selected live cells, offered on the
// CLIPBOARD as RLE text.
void copyCells();

// Ctrl+X: a copy, then the selected cells cleared.
void cutCells();

// Delete and Backspace: drops a floating paste, else clears the selection.
void clearSelectionOrDropPaste();

// Ctrl+V: floats the clipboard's pattern under the pointer, or Tessel's own
// copy when the clipboard has no owner or no text.
void startPaste();

// Where a pasted text came from, which its lines name.
enum class PastedFrom {
    clipboard,
    drop,
};

// Floats the pattern of `text` under the pointer, as Ctrl+V floats the
// clipboard's, saying in one line what is wrong with a text that holds none.
void floatPastedText(const std::string& text, PastedFrom from);

// A quarter turn or a flip of the floating paste, else of the selected cells.
void turnSelectionOrPaste(PatchTurn turn);

// Places the floating paste with the cell under the pointer at `pointer`:
// its live cells become alive, the others keep their state, and the paste
// ends. False when the world takes no edit: the paste floats on.
bool placePaste(Cell pointer);
