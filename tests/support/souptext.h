// A random soup as a plaintext pattern, for the clipboard floods of the
// tests and of bench/clipflood.cpp: a copy of the whole soup goes in pieces.
#pragma once

#include <string>

// `side` x `side` cells, a third of them alive, the same every run; at side
// 1024 Tessel copies it as some 700 KB of RLE.
inline std::string soupText(int side) {
    std::string text;
    unsigned state = 2463534242u;  // xorshift32
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            text += state % 3 == 0 ? 'O' : '.';
        }
        text += '\n';
    }
    return text;
}
