// A TIFF of 8-bit grey pages, one image file directory each, whose rows are
// packed as runs (PackBits): a white row is two bytes per 128 pixels.
#include "picture_files.h"

namespace engine {
namespace {

void put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string packed_rows(uint32_t width, uint32_t height) {
    std::string row;
    for (uint32_t left = width; left > 0;) {
        const uint32_t run = left > 128 ? 128 : left;
        if (run == 1) {
            row += std::string("\x00\xFF", 2);  // one literal byte
        } else {
            row.push_back(static_cast<char>(257 - run));  // the next byte, run times
            row.push_back('\xFF');
        }
        left -= run;
    }
    std::string all;
    for (uint32_t y = 0; y < height; ++y) all += row;
    return all;
}

struct Entry {
    uint16_t tag;
    uint16_t type;  // 3: SHORT, 4: LONG
    uint32_t value;
};

}  // namespace

std::string white_tiff(int32_t width, int32_t height, int32_t pages) {
    check_picture_size(width, height);
    return white_tiff(std::vector<PictureSize>(static_cast<size_t>(pages > 0 ? pages : 0), PictureSize{width, height}));
}

std::string white_tiff(const std::vector<PictureSize>& sizes) {
    for (const PictureSize& size : sizes) check_picture_size(size.width, size.height);
    const size_t pages = sizes.size();
    std::string out("II*\0", 4);
    put(out, 8, 4);  // the first directory follows at once
    for (size_t page = 0; page < pages; ++page) {
        const uint32_t w = static_cast<uint32_t>(sizes[page].width), h = static_cast<uint32_t>(sizes[page].height);
        const std::string strip = packed_rows(w, h);
        const Entry entries[] = {
            {256, 4, w}, {257, 4, h}, {258, 3, 8}, {259, 3, 32773}, {262, 3, 1},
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
