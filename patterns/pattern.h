// The pattern file reader: Life 1.05 text with "#D" description lines,
// "#P" block lines and picture lines in which "*" marks a live cell.
//
// The reading itself needs no GL: it hands every live cell that lies inside
// a width x height world to a sink. loadPattern connects it to setCell.
#pragma once

#include <cstdio>
#include <string>

// Receives one live cell, already known to lie inside the world.
using CellSink = void (*)(void* context, int x, int y);

// Reads pattern text from `file` to its end with the origin (ox, oy).
// Description lines go to stdout; cells outside [0, width) x [0, height)
// are dropped. Returns false when the very first read fails (the file
// can't be read at all), true otherwise.
bool readPattern(std::FILE* file, int ox, int oy, int width, int height, CellSink sink,
                 void* context);

// Opens `path` and reads it with readPattern. A file that can't be opened,
// is a directory or can't be read prints "Couldn't open pattern file '...'"
// on stdout and gives no cells.
void readPatternFile(const char* path, int ox, int oy, int width, int height, CellSink sink,
                     void* context);

// Reads the pattern file into the world with its origin at (ox, oy); it
// only sets cells, it never clears any.
void loadPattern(const std::string& path, int ox, int oy);
