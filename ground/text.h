// Checked reading of decimal numbers from text, and text made fit to print.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Reads an optionally signed decimal integer after leading white space, as
// atoi and " %d" do, but saturates at the limits of int instead of
// overflowing. Returns the position behind the digits, or null when there
// are none (then *value is left alone).
const char* readInt(const char* text, int* value);

// atoi's result for `text`, saturated at the limits of int; 0 without digits.
int parseInt(const char* text);

// `text` with every control character replaced by one '?': bytes below 32
// other than tab, 127, and the C1 controls, both as bytes 0x80 to 0x9F
// outside well-formed UTF-8 and as U+0080 to U+009F in it; a final "\n" or
// "\r\n" stays. Every path and file text Tessel prints goes through it, so
// none can drive the terminal.
std::string harmlessText(std::string_view text);

// Prints `line` made harmless, then a line end, on `stream` and flushes it:
// each line about a file or a rule shows when it is printed, also when
// stdout is a file or a pipe.
void tellLine(std::FILE* stream, const std::string& line);

// "1 cell", "2 cells": `count` and the noun, plural unless it is 1.
std::string countOf(long long count, const char* singular, const char* plural);
