// Pictures as PNG files, through libpng, written into memory so that the
// careful file writing of newfile.cpp puts them on the disk.
#include "patterns/writer.h"

#include <png.h>

#include <vector>

namespace {

// libpng calls this for each chunk of output; the io pointer is the string that encodePng
// registered.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data),
                                                           length);
}

// Passed because libpng's default flush would treat the string as a FILE*.
void flushNothing(png_structp) {}

}  // namespace

// Expects tightly packed rows of width * 3 bytes, top row first; returns an empty string on
// failure.
std::string encodePng(const unsigned char* rgb, int width, int height) {
    if (width <= 0 || height <= 0)
        return "";
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::string bytes;
    std::vector<png_bytep> rows(std::size_t(height), nullptr);
    // libpng errors jump back here with a nonzero value, so `bytes` and `rows` are constructed
    // before it.
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &bytes, appendBytes, flushNothing);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Widened before multiplying: at width 10, row 2 starts at byte 60.
        for (int y = 0; y < height; ++y)
            rows[std::size_t(y)] =
                const_cast<png_bytep>(rgb + std::size_t(y) * std::size_t(width) * 3);
        png_set_rows(png, info, rows.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    } else {
        // Drops partial output written before an error.
        bytes.clear();
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return bytes;
}
