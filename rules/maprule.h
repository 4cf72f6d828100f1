// MAP rules: the next state of all 512 neighbourhoods with the cell itself,
// a bit each, written in base64. Bit i of the table, counted from the most
// significant bit of its first byte, is for the neighbourhood with index
// i = NW 256 + N 128 + NE 64 + W 32 + C 16 + E 8 + SW 4 + S 2 + SE 1, where
// C is the cell itself. GL-free.
#pragma once

#include "rules/rule.h"

#include <string>
#include <string_view>

// Base64 characters of a table without its "==" padding.
constexpr int mapCharacterCount = 86;

// The rule of `characters`, mapCharacterCount base64 characters; false
// when one of them isn't base64. The four bits past the table are ignored.
bool decodeMapTable(std::string_view characters, Rule* rule);

// The rule's table as mapCharacterCount base64 characters.
std::string encodeMapTable(const Rule& rule);
