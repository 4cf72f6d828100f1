#include "ground/text.h"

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
    const long long limit = negative ? -(long long)INT_MIN : INT_MAX;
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
    readInt(text, &value);
    return value;
}

namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0.
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const unsigned char lead = (unsigned char)text[at];
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4
                               : lead >= 0xE0               ? 3
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                                                             : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if (((unsigned char)text[at + i] & 0xC0) != 0x80)
            return 0;
    return length;
}

// C0 controls but tab, DEL, and the C1 controls: as a byte of its own
// (0x80 to 0x9F, an 8-bit CSI among them) or as U+0080 to U+009F in UTF-8.
bool isControl(std::string_view text, std::size_t at, std::size_t& length) {
    const unsigned char c = (unsigned char)text[at];
    length = c < 0x80 ? 1 : utf8Length(text, at);
    if (length == 0) {
        length = 1;
        return c <= 0x9F;
    }
    if (length == 2 && c == 0xC2)
        return (unsigned char)text[at + 1] <= 0x9F;
    return (c < 32 && c != '\t') || c == 127;
}

}  // namespace

std::string harmlessText(std::string_view text) {
    std::size_t end = text.size();
    if (end > 0 && text[end - 1] == '\n')
        end -= (end > 1 && text[end - 2] == '\r') ? 2 : 1;
    std::string harmless;
    harmless.reserve(text.size());
    for (std::size_t at = 0, length = 0; at < end; at += length) {
        if (isControl(text, at, length))
            harmless += '?';
        else
            harmless.append(text.substr(at, length));
    }
    harmless.append(text.substr(end));
    return harmless;
}

void tellLine(std::FILE* stream, const std::string& line) {
    std::fputs(harmlessText(line).c_str(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

std::string countOf(long long count, const char* singular, const char* plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}
