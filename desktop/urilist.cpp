// File URIs into paths. The scheme and "localhost" are matched without
// regard to case, as URIs are; the path keeps its bytes as they are.
#include "desktop/urilist.h"

#include <cctype>

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower((unsigned char)text[i]) != std::tolower((unsigned char)prefix[i]))
            return false;
    return true;
}

bool sameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && startsWithNoCase(a, b);
}

int hexValue(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    const int lower = std::tolower((unsigned char)digit);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// "%20" and the like; none for an escape that breaks off, isn't hex or is
// a NUL, which no path holds. Control characters are no part of a URI.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = text[i];
        if (c < 0x20 || c == 0x7F)
            return std::nullopt;
        if (c != '%') {
            out += char(c);
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return std::nullopt;
        out += char(high << 4 | low);
        i += 2;
    }
    return out;
}

bool isLocalHost(std::string_view host, std::string_view hostName) {
    return host.empty() || sameNoCase(host, "localhost") ||
           (!hostName.empty() && sameNoCase(host, hostName));
}

}  // namespace

std::optional<std::string> localPathOfUri(std::string_view uri, std::string_view hostName) {
    constexpr std::string_view scheme = "file:";
    if (!startsWithNoCase(uri, scheme))
        return std::nullopt;
    std::string_view rest = uri.substr(scheme.size());
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const size_t slash = rest.find('/');
        if (slash == std::string_view::npos || !isLocalHost(rest.substr(0, slash), hostName))
            return std::nullopt;
        rest.remove_prefix(slash);
    }
    // A query or a fragment names no part of a file.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.empty() || rest[0] != '/')
        return std::nullopt;
    return percentDecoded(rest);
}

DroppedFiles localFilesOfUriList(std::string_view list, std::string_view hostName) {
    DroppedFiles files;
    while (!list.empty()) {
        const size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;
        if (const std::optional<std::string> path = localPathOfUri(line, hostName)) {
            if (files.count++ == 0)
                files.first = *path;
        }
    }
    return files;
}
