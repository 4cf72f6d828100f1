// The plain second reading: split into lines, then read each format's
// rules one by one on wide integers, then place every run in the world.
#include "fuzz/plainreading.h"


#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

namespace {

// 2^40 is the limit on file coordinates. The RLE body tests only the upper side, because a corner
// can't lie below INT_MIN and runs grow from there. Life 1.06 and macrocell files are held to it
// on both sides.
const Wide farthest = Wide(1) << 40;

// One horizontal stretch of live cells: x is its first column and the stretch ends before x +
// length. A run kept by the readers has a length of at least 1, which place() relies on when it
// takes x + length - 1 as the last column.
struct Run {
    Wide x, y, length;  // file coordinates, y downward
};

// The runs of live cells a file holds, before placement.
struct FileCells {
    std::vector<Run> runs;
    // Set when the file's coordinates count from the origin. Left false, place() centres the
    // cells' bounding box on the origin instead.
    bool positioned = false;
    // A problem alone keeps the runs read so far, and place() still sets them.
    bool problem = false;
    // A refusal keeps the name, descriptions and rule but gives no cells.
    bool refused = false;
    std::string name;
    // Kept apart from the other descriptions while reading, since "#N" lines may stand between
    // "#C" lines. The reader puts them in front at the end.
    std::vector<std::string> names, descriptions;  // "#N" lines go first
    std::string rule;
};

// The first 1024 bytes of a name, not ending inside a UTF-8 sequence.
std::string cutName(const std::string& text) {
    std::size_t length = text.size() < 1024 ? text.size() : 1024;
    // Steps back while the first byte cut off is a continuation byte (10xxxxxx). With a two-byte
    // character at offsets 1023 and 1024, the length goes from 1024 to 1023 and the whole
    // character is left out. A text of 1024 bytes or fewer isn't touched.
    while (length > 0 && length < text.size() && (text[length] & 0xC0) == 0x80)
        --length;
    return text.substr(0, length);
}

// A description's text: what follows the marker, one blank less.
std::string afterMarker(const std::string& text) {
    return !text.empty() && (text[0] == ' ' || text[0] == '\t') ? text.substr(1) : text;
}

bool blank(char c) {
    return c == ' ' || c == '\t';
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// Takes off spaces and tabs only. Other white space such as a form feed stays, and the readers
// then treat it as a character of the line.
std::string strip(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Lines ending in "\n", "\r\n" or "\r", with the offset behind each line end.
struct Line {
    std::string text;
    // Lets the RLE reader hand on the bytes behind its header line unsplit. For "a\r\nb" the first
    // line's offset is 3 and the second's is 4, the end of the data.
    std::size_t next;
};

std::vector<Line> splitLines(std::string_view bytes) {
    std::vector<Line> lines;
    std::string text;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i++];
        if (c != '\n' && c != '\r') {
            text += c;
            continue;
        }
        // A "\r\n" pair is one line end. Taken as two it would add an empty line, which moves the
        // rows of a plaintext picture down by one.
        if (c == '\r' && i < bytes.size() && bytes[i] == '\n')
            ++i;
        lines.push_back({text, i});
        text.clear();
    }
    // A last line without a line end still counts, while data that ends in a line end gets no
    // empty line after it.
    if (!text.empty())
        lines.push_back({text, bytes.size()});
    return lines;
}

// What `skip` skips, a sign, at least one digit: false without digits.
// The magnitude stops growing at 2^62, far past every limit checked, so
// 128 bits never overflow. `at` moves behind the digits.
bool signedDigits(const std::string& text, std::size_t& at, bool (*skip)(char), Wide& value) {
    // `at` moves past the skipped characters and a sign even when no digit follows and the result
    // is false. `value` is written only on success.
    while (at < text.size() && skip(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    if (at >= text.size() || !digit(text[at]))
        return false;
    Wide magnitude = 0;
    // The clamp comes after each digit, so the largest product is 2^62 * 10 + 9, below 2^66.
    // Digits past the clamp are still consumed, so `at` ends behind the whole number.
    while (at < text.size() && digit(text[at]))
        magnitude = std::min(magnitude * 10 + (text[at++] - '0'), Wide(1) << 62);
    value = negative ? -magnitude : magnitude;
    return true;
}

// Blanks, a sign, digits: false without them or outside [low, high].
bool number(const std::string& text, std::size_t& at, Wide low, Wide high, Wide& value) {
    // A number outside the range has been stored in `value` and passed by `at` all the same, so
    // callers must not use either after false.
    return signedDigits(text, at, blank, value) && value >= low && value <= high;
}

bool onlyBlanks(const std::string& text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i)
        if (!blank(text[i]))
            return false;
    return true;
}

// ---- RLE ----------------------------------------------------------------

struct RleHeader {
    Wide cornerX = 0, cornerY = 0;
    // True when the header line gave both x and y. With one of them missing, or after a broken
    // header, the body isn't checked against a size.
    bool sized = false;
    Wide width = 0, height = 0;
    std::string rule;
};

// A good position places the pattern; a bad one is a problem.
void rlePosition(bool good, Wide x, Wide y, FileCells& file, RleHeader& header) {
    // The last good position wins. A bad one after it marks the problem but leaves the corner and
    // `positioned` as the good one set them.
    if (good) {
        file.positioned = true;
        header.cornerX = x;
        header.cornerY = y;
    } else {
        file.problem = true;
    }
}

void rleCorner(const std::string& text, FileCells& file, RleHeader& header) {
    std::size_t at = 0;
    Wide x = 0, y = 0;
    // The second number needs no blank before it when it has a sign: "-3-4" gives x = -3 and y =
    // -4. Anything but blanks behind it makes the position bad.
    const bool good = number(text, at, INT_MIN, INT_MAX, x) &&
                      number(text, at, INT_MIN, INT_MAX, y) && onlyBlanks(text, at);
    rlePosition(good, x, y, file, header);
}

void rlePos(const std::string& text, FileCells& file, RleHeader& header) {
    const std::size_t pos = text.find("Pos=");
    // A line without "Pos=" is no problem; the pattern then stays without a position unless
    // another line gives one.
    if (pos == std::string::npos)
        return;
    std::size_t at = pos + 4;
    Wide x = 0, y = 0;
    // The order of the tests matters: the comma is looked at only when the first number was good,
    // and ++at steps over it just before the second number is read. "Pos=1,2" is good, "Pos=1 ,2"
    // and "Pos=1,2;" are not.
    const bool good = number(text, at, INT_MIN, INT_MAX, x) && at < text.size() &&
                      text[at] == ',' && number(text, ++at, INT_MIN, INT_MAX, y) &&
                      (at == text.size() || blank(text[at]));
    rlePosition(good, x, y, file, header);
}

// "Gen=": 1 to 18 digits, then the end or a blank; anything else is a problem.
void rleGen(const std::string& text, FileCells& file) {
    const std::size_t gen = text.find("Gen=");
    if (gen == std::string::npos)
        return;
    // Checks the form alone; the generation's value isn't kept. A sign or a blank right behind "="
    // leaves no digits and so counts as a problem.
    std::size_t end = gen + 4;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    const std::size_t digits = end - (gen + 4);
    if (digits == 0 || digits > 18 || (end < text.size() && !blank(text[end])))
        file.problem = true;
}

void rleComment(const std::string& line, FileCells& file, RleHeader& header) {
    const std::string text = line.substr(1);
    // Has to come before the test for "C", which would take the line as a description. "#CXRLEa"
    // fails the test on the sixth character and does become a description, "XRLEa".
    if (text.rfind("CXRLE", 0) == 0 && (text.size() == 5 || blank(text[5]))) {
        rleGen(text.substr(5), file);
        rlePos(text.substr(5), file, header);
    }
    else if (!text.empty() && (text[0] == 'P' || text[0] == 'R'))
        rleCorner(text.substr(1), file, header);
    else if (!text.empty() && text[0] == 'r')
        header.rule = strip(text.substr(1));
    else if (!text.empty() && (text[0] == 'C' || text[0] == 'c' || text[0] == 'O'))
        file.descriptions.push_back(afterMarker(text.substr(1)) + "\n");
    else if (!text.empty() && text[0] == 'N') {
        // Asks whether a "#N" line was seen, not whether the name is empty: a first "#N" without
        // text fixes an empty name, and later lines add to the descriptions only.
        if (file.names.empty())
            file.name = cutName(afterMarker(text.substr(1)));
        file.names.push_back(afterMarker(text.substr(1)) + "\n");
    }
}

// Takes "key = value" pairs off the front of the line until it is empty. "x = 3, y = 2, rule =
// B3/S23" gives width 3, height 2 and the rule. x and y may come in either order, and a comma at
// the end is accepted.
void rleHeader(const std::string& line, FileCells& file, RleHeader& header) {
    std::string text = line;
    bool width = false, height = false;
    for (;;) {
        text = strip(text);
        if (text.empty())
            break;
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos) {
            file.problem = true;
            return;
        }
        const std::string key = strip(text.substr(0, equals));
        text = text.substr(equals + 1);
        // The rule runs to the end of the line, commas included, so nothing behind it is read as a
        // key. It replaces a rule from a "#r" line, which otherwise stands.
        if (key == "rule") {
            header.rule = strip(text);
            break;
        }
        std::size_t at = 0;
        Wide value = 0;
        if ((key != "x" && key != "y") || !number(text, at, INT_MIN, INT_MAX, value) ||
            value < 0) {
            file.problem = true;
            return;
        }
        (key == "x" ? width : height) = true;
        (key == "x" ? header.width : header.height) = value;
        text = strip(text.substr(at));
        // Only a comma may follow a number. The early return leaves `sized` false, so the body's
        // cells aren't measured against half a header.
        if (!text.empty() && text[0] != ',') {
            file.problem = true;
            return;
        }
        if (!text.empty())
            text = text.substr(1);
    }
    header.sized = width && height;
}

// Walks the body with a pen at (x, y), relative to the pattern's corner. For "bo$2bo$3o!" it
// stores runs of 1 at (1, 0), 1 at (2, 1) and 3 at (0, 2), with right and bottom both 3. The
// caller must clear `problem` first, since the loop doesn't run while it is set.
void rleBody(std::string_view body, FileCells& file, const RleHeader& header) {
    Wide x = 0, y = 0, right = 0, bottom = 0;
    // -1 means that no digits were read, which makes a run of 1; a written 0 is a run of no cells.
    Wide count = -1;
    bool lineStart = true, closed = false;
    for (std::size_t i = 0; i < body.size() && !closed && !file.problem; ++i) {
        const char c = body[i];
        // A pending count outlives a line end as it does a blank, so "1", a line end and "2o" make
        // a run of 12.
        if (c == '\n' || c == '\r') {
            lineStart = true;
            continue;
        }
        if (c == '#' && lineStart) {
            // Stops in front of the line end, so that the loop meets it next and sets lineStart
            // again for a second comment line.
            while (i + 1 < body.size() && body[i + 1] != '\n' && body[i + 1] != '\r')
                ++i;
            continue;
        }
        // Blanks clear it too: a "#" behind a blank isn't a comment but an unknown character, and
        // so a problem.
        lineStart = false;
        if (digit(c)) {
            // The count is checked after each digit and the loop ends at the first one past
            // INT_MAX, so the product stays small.
            count = (count < 0 ? 0 : count * 10) + (c - '0');
            file.problem = count > INT_MAX;
            continue;
        }
        if (blank(c))
            continue;
        // Bytes behind "!" aren't read, and a count just before it has no effect.
        if (c == '!') {
            closed = true;
            continue;
        }
        const Wide run = count < 0 ? 1 : count;
        count = -1;
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // Golly's states: "." is 0, "A" to "X" are 1 to 24, and "p" to "y"
        // before one of those add 24 each. Only 0 and 1 can be shown.
        const char after = i + 1 < body.size() ? body[i + 1] : '\0';
        // Looks at the next character because "p" to "y" alone are ordinary live cells. "pA" is
        // state 25 and gets the file refused, though "A" by itself is a live cell.
        const bool prefixed = c >= 'p' && c <= 'y' && after >= 'A' && after <= 'X';
        if ((c >= 'A' && c <= 'X' && c != 'A') || prefixed) {
            file.refused = true;
            file.problem = true;
            // Drops the cells already found, so a refused file shows no part of its picture.
            file.runs.clear();
            return;
        }
        if (c == '$') {
            // "3$" moves down three rows, leaving two of them empty. The column goes back to the
            // pattern's left edge, not to file column 0.
            y += run;
            x = 0;
            file.problem = header.cornerY + y > farthest;
        } else if ((!letter && c != '.') || header.cornerX + x + run > farthest) {
            file.problem = true;
        } else {
            // Letters other than "b" that get this far are live. A run of 0 is left out, as it
            // would put a last column before its first into the bounds.
            if (c != 'b' && c != '.' && run > 0) {
                file.runs.push_back({header.cornerX + x, header.cornerY + y, run});
                // Both are ends one past the last live cell, counted from the corner, so they
                // compare directly with the header's width and height. Dead cells at the end of a
                // row don't widen them.
                right = std::max(right, x + run);
                bottom = std::max(bottom, y + 1);
            }
            x += run;
        }
    }
    if (!closed)
        file.problem = true;
    // Cells beyond the stated size are a problem but stay in the runs; a pattern smaller than the
    // size is none.
    if (header.sized && (right > header.width || bottom > header.height))
        file.problem = true;
}

FileCells readRlePlainly(std::string_view bytes) {
    FileCells file;
    RleHeader header;
    const std::vector<Line> lines = splitLines(bytes);
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        const std::string text = strip(lines[i].text);
        if (text.empty())
            continue;
        if (text[0] != '#')
            break;
        rleComment(text, file, header);
    }
    // A file of comments alone has no header and so no body, but its names, descriptions and rule
    // are still given.
    if (i == lines.size()) {
        file.descriptions.insert(file.descriptions.begin(), file.names.begin(), file.names.end());
        file.rule = header.rule;
        file.problem = true;
        return file;
    }
    file.descriptions.insert(file.descriptions.begin(), file.names.begin(), file.names.end());
    rleHeader(strip(lines[i].text), file, header);
    file.rule = header.rule;
    // Tested before the body, since its cells can't be shown under such a rule. A rule that can't
    // be read isn't refused here, and the body is read.
    if (hasMoreStatesPlainly(header.rule)) {
        file.refused = true;
        file.problem = true;
        return file;
    }
    // Problems before the body don't stop it.
    const bool before = file.problem;
    // rleBody stops at a set problem, so an earlier one is put aside and joined again afterwards.
    file.problem = false;
    rleBody(bytes.substr(lines[i].next), file, header);
    file.problem = file.problem || before;
    return file;
}

// ---- Plaintext and Life 1.06 ------------------------------------------

FileCells readPlaintextPlainly(std::string_view bytes) {
    FileCells file;
    Wide y = 0;
    bool rows = false;  // "#" lines before the first row are skipped
    for (const Line& line : splitLines(bytes)) {
        // Comment lines skip the ++y and so take no row, even between rows of the picture. The "!"
        // must be the first character: behind a blank it is a problem in a row.
        if (!line.text.empty() && line.text[0] == '!') {
            file.descriptions.push_back(line.text.substr(1) + "\n");
            continue;
        }
        const std::string text = strip(line.text);
        if (!rows && !text.empty() && text[0] == '#')
            continue;
        rows = rows || !text.empty();
        // Uses the line as it stands, not the stripped text: blanks in front are dead cells that
        // set the column, and a tab counts as one.
        for (std::size_t x = 0; x < line.text.size() && !file.problem; ++x) {
            const char c = line.text[x];
            if (c == 'O' || c == '*')
                file.runs.push_back({Wide(x), y, 1});
            else if (c != '.' && !blank(c))
                file.problem = true;
        }
        // The cells left of the bad character and those of earlier rows are kept.
        if (file.problem)
            break;
        ++y;
    }
    return file;
}

FileCells readLife106Plainly(std::string_view bytes) {
    FileCells file;
    file.positioned = true;
    for (const Line& line : splitLines(bytes)) {
        // The text starts at the fourth character whatever the third is, so "#D" with fewer than
        // two characters behind it gives no description.
        if (line.text.size() > 3 && line.text[0] == '#' && line.text[1] == 'D')
            file.descriptions.push_back(line.text.substr(3) + "\n");
        if ((!line.text.empty() && line.text[0] == '#') || onlyBlanks(line.text, 0))
            continue;
        std::size_t at = 0;
        Wide x = 0, y = 0;
        if (!number(line.text, at, -farthest, farthest, x) ||
            !number(line.text, at, -farthest, farthest, y) || !onlyBlanks(line.text, at)) {
            file.problem = true;
            break;
        }
        // A cell listed twice gives two runs. Neither is dropped later, so the cell is placed and
        // counted twice.
        file.runs.push_back({x, y, 1});
    }
    return file;
}

// ---- Placement ----------------------------------------------------------

void place(const FileCells& file, int ox, int oy, int width, int height, PlainReading& out) {
    out.problem = file.problem;
    out.refused = file.refused;
    out.name = file.name;
    out.descriptions = file.descriptions;
    out.rule = file.rule;
    if (file.runs.empty() || file.refused)
        return;
    // A world of even height has as many rows above its middle as below
    // and counting it: row 0 of a position is the lower middle row.
    Wide dx = ox, dy = height % 2 == 1 ? Wide(oy) : Wide(oy) - 1;
    if (!file.positioned) {
        Wide left = file.runs[0].x, right = left, top = file.runs[0].y, bottom = top;
        for (const Run& run : file.runs) {
            left = std::min(left, run.x);
            right = std::max(right, run.x + run.length - 1);
            top = std::min(top, run.y);
            bottom = std::max(bottom, run.y);
        }
        // Puts the middle of the cells' bounds on the origin. For a glider with bounds 0 to 2 both
        // ways and the origin (32, 24), dx is 32 - 1 - 0 = 31 and dy is 24 - 1 + 2 = 25, so the
        // cells fill columns 31 to 33 and rows 25 down to 23.
        dx = ox - (right - left + 1) / 2 - left;
        dy = oy - (bottom - top + 1) / 2 + bottom;
    }
    for (const Run& run : file.runs) {
        const Wide y = dy - run.y;
        Wide inside = 0;
        // Starts at column 0 at the earliest and stops at the width, so a run of two thousand
        // million cells costs no more steps than the world is wide.
        for (Wide x = std::max(dx + run.x, Wide(0)); x < dx + run.x + run.length && x < width;
             ++x)
            if (y >= 0 && y < height) {
                out.cells.push_back({int(x), int(y)});
                ++inside;
            }
        out.set += inside;
        // What wasn't placed is counted without being visited: a run of 10 that starts at world
        // column -3 sets 7 cells and drops 3.
        out.dropped += run.length - inside;
    }
}

// ---- Life 1.05 ----------------------------------------------------------

bool space(char c) {
    // Also takes line ends, vertical tabs and form feeds, which blank() doesn't. Life 1.05 lines
    // keep their line end, so it may stand in front of or behind a number.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// " %d" read with saturation at the int limits.
bool scanInt(const std::string& text, std::size_t& at, Wide& value) {
    if (!signedDigits(text, at, space, value))
        return false;
    // A number too large isn't an error here: 99999999999 becomes INT_MAX.
    value = std::max(std::min(value, Wide(INT_MAX)), Wide(INT_MIN));
    return true;
}

// "#R" text: blanks off the front, white space off the end; births alone
// ("B234") survive on no count.
std::string life105Rule(std::string text) {
    while (!text.empty() && blank(text[0]))
        text.erase(0, 1);
    while (!text.empty() && (space(text.back())))
        text.pop_back();
    // "B3" becomes "B3/S", while "B3/S23", "B3S23" and "23/3" stay as they are.
    const bool birthsOnly = !text.empty() && (text[0] == 'B' || text[0] == 'b') &&
                            text.find('/') == std::string::npos &&
                            text.find('S') == std::string::npos && text.find('s') == std::string::npos;
    return birthsOnly ? text + "/S" : text;
}

// Writes straight into the result without place(): rows are added to the origin's y without a
// flip, and characters other than "*" are dead cells, not problems.
void readLife105Plainly(std::string_view bytes, int ox, int oy, int width, int height,
                        PlainReading& out) {
    Wide px = 0, py = 0, row = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::string line;
        // Pieces hold at most 511 bytes, as fgets gives with a buffer of 512. The rest of a longer
        // line is a piece of its own, one row on and from column 0 again.
        while (i < bytes.size() && line.size() < 511) {
            line += bytes[i++];
            if (line.back() == '\n')
                break;
        }
        // Cuts the piece at a zero byte, as a C string would end there; the bytes behind it are
        // passed over.
        line = line.substr(0, line.find('\0'));
        if (!line.empty() && line[0] == '#') {
            if (line.size() > 3 && line[1] == 'D')
                out.descriptions.push_back(line.substr(3));
            if (line.size() > 1 && line[1] == 'R')
                out.rule = life105Rule(line.substr(2));
            // "#N" and "#R" write the same field, so the later of them in the file decides.
            if (line.size() > 1 && line[1] == 'N')
                out.rule = "B3/S23";
            if (line.size() > 1 && line[1] == 'P') {
                std::size_t at = 2;
                // Cleared first, so a coordinate that can't be read is 0. y is tried only after x
                // was read.
                px = py = 0;
                if (scanInt(line, at, px))
                    scanInt(line, at, py);
                row = 0;
            }
        } else {
            for (std::size_t x = 0; x < line.size(); ++x) {
                if (line[x] != '*')
                    continue;
                // The sum is made in wide integers: an origin and a block position both at INT_MAX
                // give a far cell that is dropped, not one wrapped around into the world.
                const Wide cellX = ox + px + Wide(x), cellY = oy + py + row;
                if (cellX >= 0 && cellX < width && cellY >= 0 && cellY < height) {
                    out.cells.push_back({int(cellX), int(cellY)});
                    ++out.set;
                } else {
                    ++out.dropped;
                }
            }
        }
        // Comment lines move the row on as well, so the line right behind "#P 0 0" lies in row 1.
        ++row;
    }
}

}  // namespace

// ---- Macrocell ------------------------------------------------------------

namespace {

struct PlainNode {
    // A node's side is 2^level cells. The default 0 belongs to the empty node, which stands for an
    // empty square of whatever size its parent needs.
    int level = 0;         // 3 for a leaf
    bool cells[8][8] = {};  // a leaf's, [row][column]
    // Numbers of the top left, top right, bottom left and bottom right quarter, in that order;
    // measureNode and aliveAt both depend on it.
    std::size_t child[4] = {};
};

struct PlainTree {
    // A node's index is its number in the file, counted from 1 in the order of the node lines. The
    // last one is the root.
    std::vector<PlainNode> nodes{PlainNode{}};  // node 0: empty
    bool stopped = false;  // a problem in the tree or a refusal: no cells
};

// Digits, 1 to 10 of them, then a blank or the end; `at` moves past them.
// The value stops growing at 2^62, far past any node's number.
bool nodeNumber(const std::string& text, std::size_t& at, Wide& value) {
    while (at < text.size() && blank(text[at]))
        ++at;
    std::size_t digits = 0;
    value = 0;
    while (at < text.size() && digit(text[at])) {
        value = std::min(value * 10 + (text[at++] - '0'), Wide(1) << 62);
        ++digits;
    }
    // Counts the digits, not the value: eleven digits fail even when they are zeros.
    return digits >= 1 && digits <= 10 && (at == text.size() || blank(text[at]));
}

// Reads rows from the top: ".*$..*$***$" sets column 1 of row 0, column 2 of row 1 and columns 0
// to 2 of row 2. Short rows and missing rows stay dead. A cell past the eighth column or row
// breaks the leaf.
bool plainLeaf(const std::string& text, PlainNode& leaf) {
    leaf.level = 3;
    int row = 0, column = 0;
    for (char c : text) {
        if (c == '$') {
            ++row;
            column = 0;
        } else if ((c == '.' || c == '*') && row < 8 && column < 8) {
            leaf.cells[row][column++] = c == '*';
        } else {
            return false;
        }
    }
    return true;
}

// "k a b c d": false for a broken line, `states` for a level 1 node.
bool plainInner(const std::string& text, const PlainTree& tree, PlainNode& node, bool& states) {
    std::size_t at = 0;
    Wide level = 0;
    if (!nodeNumber(text, at, level))
        return false;
    states = level == 1;
    if (states || level < 4 || level > 62)
        return false;
    node.level = int(level);
    for (std::size_t& child : node.child) {
        Wide number = 0;
        // A child must be a node already read. The node itself isn't in the list yet, so the tree
        // can't contain a loop and measureNode's recursion ends.
        if (!nodeNumber(text, at, number) || number >= Wide(tree.nodes.size()))
            return false;
        // Children are exactly one level below their parent, except 0, which fits at every level.
        // The halving in measureNode and aliveAt needs this.
        if (number > 0 && tree.nodes[std::size_t(number)].level != node.level - 1)
            return false;
        child = std::size_t(number);
    }
    return onlyBlanks(text, at);
}

void macrocellComment(const std::string& text, FileCells& file, bool& named) {
    const char marker = text.size() > 1 ? text[1] : '\0';
    const std::string rest = text.size() > 2 ? text.substr(2) : std::string();
    if (marker == 'R') {
        file.rule = strip(rest);
    } else if (marker == 'G') {
        const std::string number = strip(rest);
        bool digits = !number.empty() && number.size() <= 18;
        for (char c : number)
            digits = digits && digit(c);
        // A bad generation number is a problem but doesn't stop the tree, so the cells are still
        // placed.
        file.problem = file.problem || !digits;
    } else if (marker == 'N') {
        file.names.push_back(afterMarker(rest) + "\n");
        if (!named)
            file.name = cutName(afterMarker(rest));
        named = true;
    } else if (marker == 'C' || marker == 'D' || marker == 'O') {
        file.descriptions.push_back(afterMarker(rest) + "\n");
    }
}

PlainTree readMacrocellTree(std::string_view bytes, FileCells& file) {
    PlainTree tree;
    const std::vector<Line> lines = splitLines(bytes);
    bool named = false, nodesBegun = false;
    for (std::size_t i = 1; i < lines.size() && !tree.stopped; ++i) {
        const std::string text = strip(lines[i].text);
        if (text.empty())
            continue;
        // Comments end with the first node line. A "#" after that is neither a leaf nor a number
        // and stops the tree.
        if (text[0] == '#' && !nodesBegun) {
            macrocellComment(text, file, named);
            continue;
        }
        // The rule is judged at the first node line, when the comments that may set or replace it
        // have all been read.
        if (!nodesBegun && hasMoreStatesPlainly(file.rule)) {
            file.refused = tree.stopped = true;
            break;
        }
        nodesBegun = true;
        PlainNode node;
        bool states = false;
        const bool good = text[0] == '.' || text[0] == '*' || text[0] == '$'
                              ? plainLeaf(text, node)
                              : digit(text[0]) && plainInner(text, tree, node, states);
        if (!good) {
            file.refused = file.refused || states;
            file.problem = tree.stopped = true;
            break;
        }
        tree.nodes.push_back(node);
    }
    // A file without node lines never reaches the test inside the loop, so its rule is judged
    // here.
    if (!nodesBegun && hasMoreStatesPlainly(file.rule))
        file.refused = tree.stopped = true;
    file.problem = file.problem || file.refused;
    file.descriptions.insert(file.descriptions.begin(), file.names.begin(), file.names.end());
    return tree;
}

struct Square {
    // Inclusive bounds from the node's own top-left cell. They mean nothing while the population
    // is 0.
    Wide left, top, right, bottom;
    // Nodes may be shared, so a short file can hold up to 2^124 live cells at level 62, which
    // still fits in 128 bits.
    Wide population = 0;
};

// The live cells' bounds and count of a node, from the top-left cell (0, 0).
Square measureNode(const PlainTree& tree, std::size_t index, std::vector<Square>& known,
                   std::vector<bool>& measured) {
    // Each node is measured once however often it is used. Without this, nodes that name the same
    // child four times would multiply the work by four at each level.
    if (measured[index])
        return known[index];
    const PlainNode& node = tree.nodes[index];
    // Starts with the bounds inside out, farther than a level 62 node reaches, so the first cell
    // taken sets all four.
    Square square{Wide(1) << 100, Wide(1) << 100, -(Wide(1) << 100), -(Wide(1) << 100)};
    auto take = [&square](Wide left, Wide top, Wide right, Wide bottom, Wide population) {
        square.left = std::min(square.left, left);
        square.top = std::min(square.top, top);
        square.right = std::max(square.right, right);
        square.bottom = std::max(square.bottom, bottom);
        square.population += population;
    };
    if (index != 0 && node.level == 3) {
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                if (node.cells[row][column])
                    take(column, row, column, row, 1);
    } else if (index != 0) {
        const Wide half = Wide(1) << (node.level - 1);
        for (int quarter = 0; quarter < 4; ++quarter) {
            const Square part = measureNode(tree, node.child[quarter], known, measured);
            const Wide dx = quarter % 2 ? half : 0, dy = quarter / 2 ? half : 0;
            if (part.population > 0)
                take(part.left + dx, part.top + dy, part.right + dx, part.bottom + dy,
                     part.population);
        }
    }
    measured[index] = true;
    return known[index] = square;
}

// Whether file cell (x, y) is alive: down the tree from the root, whose
// top-left cell is (left, top).
bool aliveAt(const PlainTree& tree, Wide x, Wide y, Wide left, Wide top) {
    std::size_t index = tree.nodes.size() - 1;
    const Wide side = Wide(1) << tree.nodes[index].level;
    if (x < left || y < top || x >= left + side || y >= top + side)
        return false;
    // Ends at a leaf, or early at the empty node. With a level 4 root at (-8, -7), cell (3, -2)
    // goes to the top right quarter at (0, -7) and is read from row 5, column 3 of that leaf.
    while (index != 0 && tree.nodes[index].level > 3) {
        const Wide half = Wide(1) << (tree.nodes[index].level - 1);
        const bool east = x >= left + half, south = y >= top + half;
        left += east ? half : 0;
        top += south ? half : 0;
        index = tree.nodes[index].child[(south ? 2 : 0) + (east ? 1 : 0)];
    }
    return index != 0 && tree.nodes[index].cells[int(y - top)][int(x - left)];
}

void readMacrocellPlainly(std::string_view bytes, int ox, int oy, int width, int height,
                          PlainReading& out) {
    FileCells file;
    const PlainTree tree = readMacrocellTree(bytes, file);
    out.problem = file.problem;
    out.refused = file.refused;
    out.name = file.name;
    out.descriptions = file.descriptions;
    out.rule = file.rule;
    // Size 1 means that only the empty node is there: a file without nodes has no cells, and no
    // root to measure.
    if (tree.stopped || tree.nodes.size() == 1)
        return;
    std::vector<Square> known(tree.nodes.size());
    std::vector<bool> measured(tree.nodes.size());
    const Square root = measureNode(tree, tree.nodes.size() - 1, known, measured);
    if (root.population == 0)
        return;
    const Wide half = Wide(1) << (tree.nodes.back().level - 1);
    // The root's middle lies at the file's origin: at level 4 it covers columns -8 to 7 and rows
    // -7 to 8.
    const Wide left = -half, top = 1 - half;
    const Wide cellsLeft = left + root.left, cellsRight = left + root.right;
    const Wide cellsTop = top + root.top, cellsBottom = top + root.bottom;
    // Measures the live cells, not the root's square, so a small pattern under a very large root
    // is taken.
    const bool tooLarge = cellsRight - cellsLeft + 1 > 16384 || cellsBottom - cellsTop + 1 > 16384;
    const bool tooFar = -cellsLeft > farthest || cellsRight > farthest || -cellsTop > farthest ||
                        cellsBottom > farthest;
    if (tooLarge || tooFar) {
        out.problem = out.refused = true;
        return;
    }
    // File cell (x, y) is world cell (ox + x, oy - 1 + height % 2 - y).
    for (int worldY = 0; worldY < height; ++worldY)
        for (int worldX = 0; worldX < width; ++worldX)
            if (aliveAt(tree, Wide(worldX) - ox, Wide(oy) - 1 + height % 2 - worldY, left, top)) {
                out.cells.push_back({worldX, worldY});
                ++out.set;
            }
    // Counts the cells outside from the population, without visiting them; the loop above asks
    // just for the world's own cells, so its cost depends on the world's size.
    out.dropped = root.population - out.set;
}

}  // namespace

PlainReading readPlainly(PatternFormat format, std::string_view bytes, int ox, int oy,
                         int width, int height) {
    PlainReading out;
    switch (format) {
    case PatternFormat::life105: readLife105Plainly(bytes, ox, oy, width, height, out); break;
    case PatternFormat::life106: place(readLife106Plainly(bytes), ox, oy, width, height, out); break;
    case PatternFormat::rle: place(readRlePlainly(bytes), ox, oy, width, height, out); break;
    case PatternFormat::plaintext:
        place(readPlaintextPlainly(bytes), ox, oy, width, height, out);
        break;
    case PatternFormat::macrocell:
        readMacrocellPlainly(bytes, ox, oy, width, height, out);
        break;
    default:  // no reader takes it: refused without cells
        out.problem = out.refused = true;
        break;
    }
    return out;
}

// ---- Detection and rule text ---------------------------------------------

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool commentOrBlank(const std::string& line) {
    const std::string text = strip(line);
    return text.empty() || text[0] == '#';
}

// Only ".", "*", "O" and blanks.
bool pictureRow(const std::string& line) {
    for (char c : line)
        if (c != '.' && c != '*' && c != 'O' && !blank(c))
            return false;
    return true;
}

bool rleHeaderLine(const std::string& line) {
    const std::string text = strip(line);
    // "x = 3" and "y=3" pass, since a "=" must come next after blanks. A word that begins with "x"
    // doesn't.
    return !text.empty() && (text[0] == 'x' || text[0] == 'y') &&
           strip(text.substr(1)).rfind('=', 0) == 0;
}

// Decimal digits only, one to six of them: a count of states.
bool stateCount(const std::string& text, long& states) {
    // Six digits at most, so the value fits even a long of 32 bits.
    if (text.empty() || text.size() > 6)
        return false;
    states = 0;
    for (char c : text) {
        if (!digit(c))
            return false;
        states = states * 10 + (c - '0');
    }
    return true;
}

bool neighbourCounts(const std::string& text) {
    // A cell has eight neighbours, so 9 is no count. An empty text passes: "B3/S" has no
    // survivals.
    for (char c : text)
        if (c < '0' || c > '8')
            return false;
    return true;
}

std::vector<std::string> slashParts(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    // Empty parts are kept, so "/3" gives an empty part and "3", and the number of parts is one
    // more than the number of slashes.
    for (std::size_t slash; (slash = text.find('/', from)) != std::string::npos; from = slash + 1)
        parts.push_back(text.substr(from, slash - from));
    parts.push_back(text.substr(from));
    return parts;
}

// A Generations rule the rule reader takes, of three states or more:
// "345/2/4", "345/2/c4", "b2/s345/4", "s345/b2/g4"; counts 0 to 8, no B0,
// the count of states one to four digits, 3 to 256.
bool takenGenerations(const std::string& text) {
    if (text.rfind("map", 0) == 0)
        return false;
    const std::vector<std::string> parts = slashParts(text);
    if (parts.size() != 3)
        return false;
    // Without letters survivals come first: "345/2/4" survives on 3, 4 and 5, is born on 2 and has
    // 4 states. Letters on both parts decide instead; a letter on just one stays in the text and
    // fails the digit check below.
    std::string births = parts[1], survivals = parts[0];
    const auto letter = [](const std::string& part, char c) { return !part.empty() && part[0] == c; };
    if (letter(parts[0], 'b') && letter(parts[1], 's')) {
        births = parts[0].substr(1);
        survivals = parts[1].substr(1);
    } else if (letter(parts[0], 's') && letter(parts[1], 'b')) {
        survivals = parts[0].substr(1);
        births = parts[1].substr(1);
    }
    std::string count = parts[2];
    if (letter(count, 'c') || letter(count, 'g'))
        count.erase(0, 1);
    long states = 0;
    return neighbourCounts(births) && neighbourCounts(survivals) &&
           births.find('0') == std::string::npos && count.size() <= 4 &&
           stateCount(count, states) && states > 2 && states <= 256;
}

}  // namespace

PatternFormat detectPlainly(std::string_view bytes) {
    // Marks at the very start of the data come first, before the bytes are taken as lines of text.
    if (startsWith(bytes, "\x1F\x8B"))
        return PatternFormat::gzip;
    if (startsWith(bytes, "PK\x03\x04") || startsWith(bytes, "PK\x05\x06"))
        return PatternFormat::zip;
    if (startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF"))
        return PatternFormat::utf16;
    const std::vector<Line> lines = splitLines(bytes);
    if (lines.empty())
        return PatternFormat::life105;
    const std::string first = strip(lines[0].text);
    if (startsWith(first, "#MCell"))
        return PatternFormat::mcell;
    if (startsWith(first, "[M2]"))
        return PatternFormat::macrocell;
    // The whole line must match, apart from blanks around it. A line with more text behind it
    // falls through to the tests by content.
    if (first == "#Life 1.06")
        return PatternFormat::life106;
    if (first == "#Life 1.05")
        return PatternFormat::life105;
    if (!first.empty() && first[0] == '!')
        return PatternFormat::plaintext;
    std::size_t start = 0;
    while (start < lines.size() && commentOrBlank(lines[start].text))
        ++start;
    if (start == lines.size())
        return PatternFormat::life105;
    if (rleHeaderLine(lines[start].text))
        return PatternFormat::rle;
    if (strip(lines[start].text)[0] == '!')
        return PatternFormat::plaintext;
    // Must run before the search for "*": a row such as ".O." is a picture row there too and would
    // be taken for Life 1.05. It ends at the first line that isn't a picture row.
    for (std::size_t i = start; i < lines.size() && i < start + 64 && pictureRow(lines[i].text); ++i)
        if (lines[i].text.find('O') != std::string::npos)
            return PatternFormat::plaintext;
    int counted = 0;
    // Looks at up to 64 lines that are neither blank nor comments, so some lines of other text may
    // stand before the first row.
    for (std::size_t i = start; i < lines.size() && counted < 64; ++i) {
        const std::string& text = lines[i].text;
        if (commentOrBlank(text))
            continue;
        if (text.find('*') != std::string::npos || pictureRow(text))
            return PatternFormat::life105;
        ++counted;
    }
    return PatternFormat::unknown;
}

// Works on the text in lower case, without blanks and cut at ":", so "B3/S23:T64,64" is judged as
// "b3/s23". A rule it can't make out counts as having two states.
bool hasMoreStatesPlainly(const std::string& rule) {
    std::string text;
    for (char c : rule.substr(0, rule.find(':')))
        if (c == '_')
            text += '/';  // "B2_S_C3" as a file name writes it
        else if (!blank(c))
            text += char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"wireworld", "lifehistory", "lifesuper", "jvn29", "nobili32",
                             "hutton32", "codd", "devore", "starwars", "briansbrain",
                             "langtons-loops"})
        if (text == name)
            return true;
    if (text.empty())
        return false;
    // The rule reader takes a Generations rule or WireWorld with any white
    // space around it, a form feed as much as a blank.
    std::size_t from = 0, to = text.size();
    while (from < to && std::isspace(static_cast<unsigned char>(text[from])))
        ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1])))
        --to;
    // Trimmed for this test alone; the checks further down see the text with such white space
    // still in it.
    const std::string bare = text.substr(from, to - from);
    if (bare == "wireworld" || takenGenerations(bare))
        return true;
    // Stays 2 unless a part gives a count, so "b3/s23" ends as false.
    long states = 2;
    if (text[0] == 'b' || text[0] == 's') {
        // "b3s23" is "b3/s23".
        if (text[0] == 'b' && text.find('/') == std::string::npos && text.find('s') != std::string::npos)
            text.insert(text.find('s'), "/");
        // Wider than takenGenerations: "b0/s/c3" and "b2/s/c300" count as having more states here,
        // though that function turns both down. One part of the wrong form makes the whole rule
        // unknown, and so false.
        for (const std::string& part : slashParts(text)) {
            if (part.empty())
                return false;
            const std::string rest = part.substr(1);
            if ((part[0] == 'b' || part[0] == 's') && !neighbourCounts(rest))
                return false;
            if ((part[0] == 'c' || part[0] == 'g') && !stateCount(rest, states))
                return false;
            if (std::string("bscg").find(part[0]) == std::string::npos)
                return false;
        }
        return states > 2;
    }
    const std::vector<std::string> parts = slashParts(text);
    if (parts.size() < 2 || parts.size() > 3 || !neighbourCounts(parts[0]) ||
        !neighbourCounts(parts[1]))
        return false;
    // "23/3" has two parts and so two states; "345/2/300" has more, though it is past the 256 that
    // takenGenerations allows.
    return parts.size() == 3 && stateCount(parts[2], states) && states > 2;
}
