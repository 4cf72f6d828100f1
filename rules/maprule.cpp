// The table's index puts the cell itself between the neighbours W and E;
// Rule keeps the eight neighbours apart from it.
#include "rules/maprule.h"

#include <cstring>

namespace {

constexpr char base64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int tableBits = 2 * neighbourhoodCount;

int base64Value(char c) {
    const char* found = c != '\0' ? std::strchr(base64, c) : nullptr;
    return found ? int(found - base64) : -1;
}

// The index of the cell's own bit splits it: above are NW, N, NE, W.
int neighbourhoodOf(int index) {
    return (index >> 5) << 4 | (index & 15);
}

bool cellAliveIn(int index) {
    return (index >> 4) & 1;
}

}  // namespace

bool decodeMapTable(std::string_view characters, Rule* rule) {
    if (characters.size() != size_t(mapCharacterCount))
        return false;
    Rule decoded;
    for (int i = 0; i < tableBits; ++i) {
        const int value = base64Value(characters[size_t(i / 6)]);
        if (value < 0)
            return false;
        if ((value >> (5 - i % 6)) & 1)
            (cellAliveIn(i) ? decoded.survival : decoded.birth).add(neighbourhoodOf(i));
    }
    for (char c : characters.substr(size_t(tableBits / 6)))
        if (base64Value(c) < 0)
            return false;
    *rule = decoded;
    return true;
}

std::string encodeMapTable(const Rule& rule) {
    std::string text(size_t(mapCharacterCount), 'A');
    for (int i = 0; i < tableBits; ++i) {
        const Neighbourhoods& next = cellAliveIn(i) ? rule.survival : rule.birth;
        if (next.has(neighbourhoodOf(i))) {
            char& c = text[size_t(i / 6)];
            c = base64[base64Value(c) | 1 << (5 - i % 6)];
        }
    }
    return text;
}
