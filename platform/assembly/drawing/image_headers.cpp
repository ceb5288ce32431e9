#include "image_headers.h"

#include <cstring>

namespace standin {

namespace {

constexpr uint32_t kLargest = 0x7FFFFFFF;
enum : int32_t { kJpeg = 5, kPng = 6, kBmp = 7, kGif = 66 };  // ImageType

uint32_t big_endian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}
uint32_t little_endian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

bool starts(const uint8_t* data, size_t size, const char* magic, size_t length) {
    return size >= length && std::memcmp(data, magic, length) == 0;
}

// The frame header (any start-of-frame marker but the huffman, arithmetic
// and coding-table ones) carries the height, then the width.
std::optional<ImageHeader> jpeg(const uint8_t* data, size_t size) {
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return std::nullopt;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // padding
            ++at;
            continue;
        }
        const size_t length = big_endian(data + at + 2, 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > size) return std::nullopt;
            return ImageHeader{kJpeg, int32_t(big_endian(data + at + 7, 2)), int32_t(big_endian(data + at + 5, 2))};
        }
        if (length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageHeader> read_image_header(const uint8_t* data, size_t size) {
    if (!data) return std::nullopt;
    if (starts(data, size, "\x89PNG\r\n\x1a\n", 8) && size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        const uint32_t width = big_endian(data + 16, 4), height = big_endian(data + 20, 4);
        if (width > kLargest || height > kLargest) return std::nullopt;
        return ImageHeader{kPng, int32_t(width), int32_t(height)};
    }
    if ((starts(data, size, "GIF87a", 6) || starts(data, size, "GIF89a", 6)) && size >= 10)
        return ImageHeader{kGif, int32_t(little_endian(data + 6, 2)), int32_t(little_endian(data + 8, 2))};
    if (starts(data, size, "BM", 2) && size >= 26) {
        // A bottom-up bitmap gives its height as a negative number.
        const uint32_t width = little_endian(data + 18, 4), raw = little_endian(data + 22, 4);
        const uint32_t height = raw > kLargest ? 0u - raw : raw;
        if (width > kLargest || height > kLargest) return std::nullopt;
        return ImageHeader{kBmp, int32_t(width), int32_t(height)};
    }
    if (starts(data, size, "\xFF\xD8", 2)) return jpeg(data, size);
    return std::nullopt;
}

}  // namespace standin
