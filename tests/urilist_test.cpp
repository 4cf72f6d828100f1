// The local files a dropped URI list names: what file managers send, and
// what a careless or hostile source might.
#include "desktop/urilist.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr const char* host = "lab7";

struct UriCase {
    const char* uri;
    // nullopt means the whole URI is refused, even where part of its path could be read, as with a
    // cut-off escape.
    std::optional<std::string> path;
};

TEST(UriList, FileUrisGiveTheirDecodedLocalPathsAndNothingElseDoes) {
    // A bare ? or # ends the path, but an escaped one belongs to it: %23 gives a # in the name,
    // while #top is dropped. Scheme and host match in either case; the path keeps its own.
    const UriCase cases[] = {
        {"file:///home/ann/glider.rle", "/home/ann/glider.rle"},
        {"file:/home/ann/glider.rle", "/home/ann/glider.rle"},
        {"file://localhost/home/ann/glider.rle", "/home/ann/glider.rle"},
        {"FILE://LocalHost/home/ann/Glider.RLE", "/home/ann/Glider.RLE"},
        {"file://lab7/srv/gun.rle", "/srv/gun.rle"},
        {"file:///my%20patterns/two%20pairs.rle", "/my patterns/two pairs.rle"},
        {"file:///caf%C3%A9/%e2%80%94.cells", "/caf\xC3\xA9/\xE2\x80\x94.cells"},
        {"file:///a%2Fb", "/a/b"},
        {"file:///rle%23notes.rle", "/rle#notes.rle"},
        {"file:///glider.rle?version=2", "/glider.rle"},
        {"file:///glider.rle#top", "/glider.rle"},
        {"file://elsewhere/srv/gun.rle", std::nullopt},
        {"file://", std::nullopt},
        {"file:relative/glider.rle", std::nullopt},
        {"file:///bad%zzescape", std::nullopt},
        {"file:///cut%2", std::nullopt},
        {"file:///cut%", std::nullopt},
        {"file:///nul%00byte", std::nullopt},
        {"file:///tab\there", std::nullopt},
        {"http://example.com/glider.rle", std::nullopt},
        {"glider.rle", std::nullopt},
        {"", std::nullopt},
    };
    for (const UriCase& c : cases)
        EXPECT_EQ(localPathOfUri(c.uri, host), c.path) << c.uri;
}

struct ListCase {
    const char* what;
    // A std::string can hold a NUL: the "bytes" case passes its length, 5, which keeps the \r and
    // leaves out the \n.
    std::string list;
    std::string first;
    // Counts local files, not lines: three URIs with one local file among them give 1. With 0,
    // first is empty.
    int count;
};

TEST(UriList, TheFirstLocalFileOfAListIsTheOneOpened) {
    const ListCase cases[] = {
        {"one file, CRLF", "file:///a.rle\r\n", "/a.rle", 1},
        {"no final line end", "file:///a.rle", "/a.rle", 1},
        {"LF only", "file:///a.rle\nfile:///b.rle\n", "/a.rle", 2},
        {"comments and blank lines", "# from the file manager\r\n\r\nfile:///b.rle\r\n",
         "/b.rle", 1},
        {"others before the file", "http://x/a.rle\r\nfile://far/b.rle\r\nfile:///c.rle\r\n",
         "/c.rle", 1},
        {"no local file", "http://x/a.rle\r\nmailto:ann@x\r\n", "", 0},
        {"bytes", std::string("\x01\xFF\x00\xFE\r\n", 5), "", 0},
        {"empty", "", "", 0},
    };
    for (const ListCase& c : cases) {
        const DroppedFiles files = localFilesOfUriList(c.list, host);
        EXPECT_EQ(files.first, c.first) << c.what;
        EXPECT_EQ(files.count, c.count) << c.what;
    }
}

}  // namespace
