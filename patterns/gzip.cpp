// Inflating gzip pattern files with zlib, member after member, as gzip -d
// does: a file made with "cat a.gz b.gz" holds both texts.
#include "patterns/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <new>

namespace {

// zlib takes at most UINT_MAX bytes at a time; a file may hold 4 GiB.
constexpr std::size_t largestFeed = std::size_t(1) << 30;

// One zlib stream for gzip members, ended on every path.
struct Inflater {
    z_stream stream{};
    Inflater() {
        // 16 + MAX_WBITS: a gzip header and trailer around raw deflate data.
        if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
            throw std::bad_alloc();
    }
    ~Inflater() { inflateEnd(&stream); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};

// Inflates `bytes` into `text`, or only counts the bytes when `text` is
// null; `length` ends as the text's length.
Inflation inflateAll(std::string_view bytes, std::string* text, long long& length) {
    Inflater inflater;
    z_stream& stream = inflater.stream;
    std::size_t fed = 0;  // bytes handed to zlib so far
    unsigned char buffer[1 << 16];
    length = 0;
    for (;;) {
        if (stream.avail_in == 0 && fed < bytes.size()) {
            const std::size_t feed = std::min(largestFeed, bytes.size() - fed);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + fed));
            stream.avail_in = uInt(feed);
            fed += feed;
        }
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        const int status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t got = sizeof buffer - stream.avail_out;
        if (length + (long long)got > largestPatternFile)
            return Inflation::tooLarge;
        length += (long long)got;
        if (text)
            text->append(reinterpret_cast<const char*>(buffer), got);
        if (status == Z_MEM_ERROR)
            throw std::bad_alloc();
        if (status == Z_STREAM_END) {
            // Another member may follow; anything else after one is left
            // alone, as gzip -d leaves it.
            const std::size_t next = fed - stream.avail_in;
            if (!isGzip(bytes.substr(next)))
                return Inflation::whole;
            inflateReset(&stream);
        } else if (status == Z_BUF_ERROR) {
            // No progress: with input left only for want of output room,
            // which every call gives anew.
            if (stream.avail_in == 0 && fed == bytes.size())
                return Inflation::cut;
        } else if (status != Z_OK) {
            return Inflation::damaged;
        }
    }
}

PatternResult refusal(const std::string& problem) {
    PatternResult refused;
    refused.format = PatternFormat::gzip;
    refused.refused = true;
    refused.problem = problem;
    return refused;
}

// The text, or the refusal that stands for it.
struct Unpacked {
    std::string text;
    Inflation inflation = Inflation::whole;
    std::string refusal;  // empty when the text is to be read
};

Unpacked unpack(std::string_view bytes) {
    Unpacked unpacked;
    unpacked.inflation = inflateGzip(bytes, unpacked.text);
    if (unpacked.inflation == Inflation::tooLarge)
        unpacked.refusal = "compressed with gzip and inflates to more than 4 GiB, the most "
                           "Tessel reads";
    else if (isGzip(unpacked.text))
        unpacked.refusal = "compressed with gzip twice; Tessel inflates a file once";
    return unpacked;
}

}  // namespace

bool isGzip(std::string_view bytes) {
    return bytes.substr(0, 2) == "\x1F\x8B";
}

Inflation inflateGzip(std::string_view bytes, std::string& text) {
    text.clear();
    long long length = 0;
    const Inflation counted = inflateAll(bytes, nullptr, length);
    if (counted == Inflation::tooLarge)
        return counted;
    text.reserve(std::size_t(length));
    return inflateAll(bytes, &text, length);
}

PatternResult readGzipBytes(std::string_view bytes, int ox, int oy, int width, int height,
                            CellSink sink, void* context) {
    const Unpacked unpacked = unpack(bytes);
    if (!unpacked.refusal.empty())
        return refusal(unpacked.refusal);
    PatternResult result =
        readPatternBytes(unpacked.text, ox, oy, width, height, sink, context);
    // The stream's fault comes first: it is why the text may look broken.
    if (unpacked.inflation != Inflation::whole && !result.refused)
        result.problem = std::string("its gzip data ") +
                         (unpacked.inflation == Inflation::cut ? "stops short" : "is damaged") +
                         " after " + std::to_string(unpacked.text.size()) + " bytes of text";
    return result;
}

std::optional<PatternBox> measureGzipBytes(std::string_view bytes) {
    const Unpacked unpacked = unpack(bytes);
    if (!unpacked.refusal.empty())
        return std::nullopt;
    return measurePatternBytes(unpacked.text);
}
