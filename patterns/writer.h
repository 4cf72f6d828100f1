// Writing pattern files: the RLE writer and the careful writing of a new
// file. GL-free, so they run in the tests and the fuzz targets without a
// window; world/files.h connects them to the picture.
#pragma once

#include <string>
#include <string_view>

// The cells to save and what the "#" lines say about them. The cells are
// one byte each, non-zero alive, rows from the bottom: cells[y * width + x];
// the caller owns them.
struct WorldRecord {
    const unsigned char* cells = nullptr;
    int width = 0;                // cells
    int height = 0;               // cells
    long long generation = 0;     // the generation the cells are
    bool wrapEdges = false;       // edge mode: false "Die", true "Wrap around"
    bool unbounded = false;       // the unbounded plane: no grid, positions on the plane
    long long originX = 0;        // on the plane: the plane's x of column 0 and
    long long originY = 0;        //   its y (down) of row 0
    std::string name;             // the "#N" line; control characters become '?'
    std::string rule = "B3/S23";  // the rule in force, as formatRule writes it
};

// The cells as RLE text: first "#CXRLE Pos=" with the top-left corner of
// the live cells' bounding box relative to the world centre as bounded
// grids have it (x right from column width / 2, y down from row
// (height - 1) / 2 of the world: a world of even height spans rows
// -height / 2 to height / 2 - 1) and " Gen=" with the generation when it
// is above 0, then "#N", "#C" lines with the
// generation, the world size and the edge mode, the header (the grid after
// the rule, as bounded grids are written: ":T<w>,<h>" when the edges wrap,
// ":P<w>,<h>" when they don't; none and positions on the plane for the
// unbounded plane) and the runs in lines of at most 70 characters, never
// broken inside a run. Runs merge and trailing dead cells of a row are not
// written. No live cells give "x = 0, y = 0" and an empty body.
std::string encodeRle(const WorldRecord& world);

// The live cells alone as RLE text, for the clipboard: the header with the
// size of their bounding box and the rule (no "#" lines, no torus size),
// then the runs as encodeRle writes them.
std::string encodeRlePattern(const WorldRecord& world);

// encodeRle for cells of states, each cell's byte its state: "." for 0,
// "A" to "X" for 1 to 24, "pA" to "yO" for 25 to 255, and the rule as the
// record names it (formatStateRule's "345/2/4", "WireWorld"). What
// readStateRle reads back; two-state worlds keep encodeRle's "b" and "o".
std::string encodeStateRle(const WorldRecord& world);

// encodeRlePattern for cells of states, written as encodeStateRle writes
// them: the clipboard's text of a selection of states.
std::string encodeStateRlePattern(const WorldRecord& world);

// What writeNewFile did.
struct NewFile {
    bool written = false;
    std::string path;     // the file written, or the one that couldn't be
    // Why it couldn't be written, from strerror. Empty for a written file,
    // unless its temporary file couldn't be removed afterwards.
    std::string problem;
};

// Writes `text` into a new file in `folder` ("" for the current directory)
// named stem + extension, or stem + "-2" + extension and so on when a name
// is taken: an existing file is never replaced. The text goes into a
// temporary file in the same folder first (its hidden name within NAME_MAX
// whenever the file's own is), is flushed to the disk and closed, each step
// checked, and is then linked to its name, so no reader ever sees a
// half-written file. Where the file system has no hard links it is renamed
// with RENAME_NOREPLACE instead, and where that is refused too the text is
// written in place into the new name, created with O_EXCL. A failure
// removes every file it made and leaves the folder as it was.
NewFile writeNewFile(const std::string& folder, const std::string& stem,
                     const std::string& extension, std::string_view text);

// Whether writeFileAt may take the name of a file that exists.
enum class Replacing {
    never,    // the name taken gives EEXIST's reason: "File exists"
    allowed,  // the complete new file takes the old one's place at once
};

// Writes `text` as the file `path`, through a temporary file beside it as
// writeNewFile does; with Replacing::allowed the finished file is renamed
// over an existing one, so that the old one stays whole until then.
NewFile writeFileAt(const std::string& path, std::string_view text, Replacing replacing);

// `rgb`, three bytes a pixel, rows top-down, as a PNG image of 8-bit RGB:
// what a picture of the window saves. Empty when libpng fails.
std::string encodePng(const unsigned char* rgb, int width, int height);
