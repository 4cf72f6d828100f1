// Each letter is one example arrangement; its set is everything the eight
// turns and mirror images of the 3 x 3 block make of it.
#include "rules/hensel.h"


namespace {

// Converts between a neighbour count with a letter and the 3 x 3 neighbourhoods they stand for.
// The table keeps one example per letter, and imagesOf expands it through turns and mirror images
// into the whole set. henselNeighbourhoods does this on each successful lookup, while
// henselLetterOf expands the whole table once, on its first call, and then only indexes the
// result.
struct Letter {
    int count;
    char letter;
    int example;  // one neighbourhood of the set
};

// In the notation's order, count by count.
constexpr Letter letters[] = {
    {1, 'c', 1},   {1, 'e', 2},
    {2, 'c', 5},   {2, 'e', 10},  {2, 'k', 12},  {2, 'a', 3},   {2, 'i', 24},  {2, 'n', 36},
    {3, 'c', 37},  {3, 'e', 26},  {3, 'k', 50},  {3, 'a', 11},  {3, 'i', 7},   {3, 'n', 13},
    {3, 'y', 49},  {3, 'q', 38},  {3, 'j', 14},  {3, 'r', 25},
    {4, 'c', 165}, {4, 'e', 90},  {4, 'k', 51},  {4, 'a', 15},  {4, 'i', 29},  {4, 'n', 39},
    {4, 'y', 53},  {4, 'q', 54},  {4, 'j', 58},  {4, 'r', 27},  {4, 't', 57},  {4, 'w', 46},
    {4, 'z', 60},
    {5, 'c', 91},  {5, 'e', 167}, {5, 'k', 117}, {5, 'a', 47},  {5, 'i', 31},  {5, 'n', 59},
    {5, 'y', 93},  {5, 'q', 62},  {5, 'j', 55},  {5, 'r', 61},
    {6, 'c', 95},  {6, 'e', 175}, {6, 'k', 119}, {6, 'a', 63},  {6, 'i', 189}, {6, 'n', 126},
    {7, 'c', 127}, {7, 'e', 191},
};

// The neighbour bits, row by row from the north-west: bitAt[row][column].
constexpr int bitAt[3][3] = {{128, 64, 32}, {16, 0, 8}, {4, 2, 1}};

// Moves every live neighbour from (row, column) to where `place` sends it.
template <typename Place>
int moved(int neighbourhood, Place place) {
    int result = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (neighbourhood & bitAt[row][column]) {
                // Copies, because `place` changes them by reference while the loops still need row
                // and column.
                int r = row, c = column;
                place(r, c);
                result |= bitAt[r][c];
            }
    return result;
}

// A quarter turn clockwise: 1, the south-east corner at (2, 2), goes to (2, 0), which is 4.
int turned(int neighbourhood) {
    return moved(neighbourhood, [](int& r, int& c) {
        // The old row is still needed after r is overwritten.
        const int row = r;
        r = c;
        c = 2 - row;
    });
}

int mirrored(int neighbourhood) {
    return moved(neighbourhood, [](int&, int& c) { c = 2 - c; });
}

// Four turns, each with its mirror image, reach all eight symmetries. Symmetric examples repeat
// themselves: 1 gives only 1, 4, 128 and 32.
Neighbourhoods imagesOf(int example) {
    Neighbourhoods images;
    int h = example;
    for (int turn = 0; turn < 4; ++turn, h = turned(h)) {
        images.add(h);
        images.add(mirrored(h));
    }
    return images;
}

}  // namespace

// These strings repeat the letters of the table above, so a change to one must be made in the
// other.
const char* henselLetters(int count) {
    static const char* const lettersOfCount[] = {"",           "ce",         "cekain",
                                                 "cekainyqjr", "cekainyqjrtwz", "cekainyqjr",
                                                 "cekain",     "ce",         ""};
    return count >= 0 && count <= 8 ? lettersOfCount[count] : "";
}

// Letters match in lower case only.
Neighbourhoods henselNeighbourhoods(int count, char letter) {
    for (const Letter& entry : letters)
        if (entry.count == count && entry.letter == letter)
            return imagesOf(entry.example);
    return Neighbourhoods{};
}

char henselLetterOf(int neighbourhood) {
    static const auto table = [] {
        // The struct lets the lambda return the array by value.
        struct {
            // Zeroed, so a neighbourhood that no entry covers, such as 0, keeps '\0'.
            char of[neighbourhoodCount] = {};
        } table;
        for (const Letter& entry : letters) {
            const Neighbourhoods images = imagesOf(entry.example);
            for (int h = 0; h < neighbourhoodCount; ++h)
                if (images.has(h))
                    table.of[h] = entry.letter;
        }
        return table;
    }();
    // The mask drops higher bits, which keeps the index in range as long as neighbourhoodCount is
    // a power of two.
    return table.of[neighbourhood & (neighbourhoodCount - 1)];
}
