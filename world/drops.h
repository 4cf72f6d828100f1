// What Tessel does with what is dropped on its window (desktop/dragdrop.h).
#pragma once

// Opens each drop that came since the last call: a file as Ctrl+O would
// (openPattern), a text floating where it was dropped as Ctrl+V floats
// the clipboard's; a drop that gave nothing says why in one line on stdout.
void takeDrops();
