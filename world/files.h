// Pattern files in and out of the world: loading a file into it, and
// saving the cells the picture shows.
#pragma once

#include "patterns/writer.h"

#include <string>

// Reads the pattern file into the world around (ox, oy), the world centre
// for every caller, and writes all its cells in one draw (a few for a huge
// file); it only sets cells, it never clears any. A rule the file declares
// comes into force with the next step (unless -rule fixed the rule); a rule
// other than B3/S23, or one Tessel can't run, is told in one line on stdout.
// A file without a rule keeps the rule in force. A generation the file
// gives becomes the generation counter's.
void loadPattern(const std::string& path, int ox, int oy);

// Opens the pattern file as the command line would: the world sized to
// hold it as at start-up (unless -size was given), the rule it declares,
// and "l" reloads it from then on. A file that can't be read, or holds no
// live cell, says so in one line and changes nothing. A new world size is
// one step of the undo history and the cells another, loaded once the
// window has taken the size.
void openPattern(const std::string& path);

// What saveWorld did: the file, and how many live cells went into it.
struct SavedWorld {
    NewFile file;
    long long cells = 0;
};

// Saves the cells the picture shows (the snapshot, one generation behind
// the back buffer while stepping) as an RLE file in `folder` ("" for the
// current directory), named after the pattern file or "tessel", then the
// generation. Prints "Saved N cells to PATH" on stdout, or one line with
// the reason on stderr. Reads the cells back from GL once and changes no
// program or GL state the simulation uses.
SavedWorld saveWorld(const std::string& folder);
