// text/uri-list, as file managers drag files: one URI a line, CRLF line
// ends, '#' starting a comment line (RFC 2483).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The local path a file URI names, percent-decoded: "file:///p", "file:/p"
// and "file://localhost/p", or "file://HOST/p" for `hostName`, this
// machine's name. None for another scheme or host, a relative path, a
// broken or NUL escape, or a line that is no URI.
std::optional<std::string> localPathOfUri(std::string_view uri, std::string_view hostName);

// What a dropped URI list names for Tessel to open.
struct DroppedFiles {
    std::string first;  // the first local file's path; empty when none
    int count = 0;      // local files named in all
};

// The local files of a URI list, with this machine's name for the URIs
// that name their host.
DroppedFiles localFilesOfUriList(std::string_view list, std::string_view hostName);
