// A TIFF of 8-bit grey pages, one image file directory each, whose pixels
// are stored as they are: no compression is asked for by a new options
// object, and none other is written.
#include "errors.h"
#include "picture_files.h"

namespace engine {
namespace {

void put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string white_rows(uint32_t width, uint32_t height) {
    return std::string(static_cast<size_t>(width) * height, '\xFF');
}

struct Entry {
    uint16_t tag;
    uint16_t type;  // 3: SHORT, 4: LONG
    uint32_t value;
};

}  // namespace

std::string white_tiff(const std::vector<PictureSize>& sizes) {
    uint64_t bytes = 8;
    for (const PictureSize& size : sizes) {
        check_picture_size(size.width, size.height);
        bytes += 2 + 12 * 9 + 4 + static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height);
    }
    // Its offsets are 32-bit: a file past them is one no reader finds its pages in.
    if (bytes > 0xFFFFFFFFull)
        fail(exception_types::kArgumentOutOfRange, "A TIFF of these pages cannot be written: its pixels pass 4 GiB.");
    const size_t pages = sizes.size();
    std::string out("II*\0", 4);
    put(out, 8, 4);  // the first directory follows at once
    for (size_t page = 0; page < pages; ++page) {
        const uint32_t w = static_cast<uint32_t>(sizes[page].width), h = static_cast<uint32_t>(sizes[page].height);
        const std::string strip = white_rows(w, h);
        const Entry entries[] = {
            {256, 4, w}, {257, 4, h}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
            {273, 4, 0}, {277, 3, 1}, {278, 4, h}, {279, 4, static_cast<uint32_t>(strip.size())},
        };
        const uint32_t count = sizeof entries / sizeof entries[0];
        const uint32_t strip_at = static_cast<uint32_t>(out.size()) + 2 + 12 * count + 4;
        const uint32_t next = page + 1 < pages ? strip_at + static_cast<uint32_t>(strip.size()) : 0;
        put(out, count, 2);
        for (const Entry& e : entries) {
            put(out, e.tag, 2);
            put(out, e.type, 2);
            put(out, 1, 4);
            put(out, e.tag == 273 ? strip_at : e.value, 4);
        }
        put(out, next, 4);
        out += strip;
    }
    return out;
}

}  // namespace engine
