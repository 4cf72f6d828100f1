// Checked reading of decimal numbers from text.
#pragma once

// Reads an optionally signed decimal integer after leading white space, as
// atoi and " %d" do, but saturates at the limits of int instead of
// overflowing. Returns the position behind the digits, or null when there
// are none (then *value is left alone).
const char* readInt(const char* text, int* value);

// atoi's result for `text`, saturated at the limits of int; 0 without digits.
int parseInt(const char* text);
