/*
 * Gathers digits in a long long, then clamps the total to int's range.
 */
#include "app/text.h"

#include <cctype>
#include <climits>

const char* readInt(const char* text, int* value) {
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return nullptr;
    // Stops growing once past the limit; long long holds one more digit.
    long long magnitude = 0;
    // Widened before negating, since 2147483648 doesn't fit an int.
    const long long limit = negative ? -(long long)INT_MIN : INT_MAX;
    // Digits past the limit are still consumed, so the returned position clears the whole number.
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        if (magnitude < limit)
            magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > limit)
        magnitude = limit;
    *value = int(negative ? -magnitude : magnitude);
    return p;
}

int parseInt(const char* text) {
    int value = 0;
    // Null needs no check: value then keeps its 0.
    readInt(text, &value);
    return value;
}
