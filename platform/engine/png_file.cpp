// A PNG of 8-bit grey pixels whose image data is one deflate block with the
// fixed codes: each row is a literal and copies of the byte before it, so
// that even a large white picture stays a few bytes a row.
#include <array>

#include "errors.h"
#include "picture_files.h"

namespace engine {
namespace {

uint32_t crc32(const std::string& bytes, size_t from) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) c = table[(c ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put_u32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void chunk(std::string& out, const char* type, const std::string& data) {
    put_u32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.append(type, 4);
    out += data;
    put_u32(out, crc32(out, start));
}

// Deflate writes its bits from the lowest up, Huffman codes from their
// highest bit.
class Bits {
public:
    void put(uint32_t value, int count) {
        held_ |= static_cast<uint64_t>(value) << used_;
        used_ += count;
        while (used_ >= 8) {
            out_.push_back(static_cast<char>(held_ & 0xFF));
            held_ >>= 8;
            used_ -= 8;
        }
    }
    void code(uint32_t value, int length) {
        uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((value >> i) & 1u) << (length - 1 - i);
        put(reversed, length);
    }
    std::string finish() {
        if (used_ > 0) put(0, 8 - used_);
        return std::move(out_);
    }

private:
    std::string out_;
    uint64_t held_ = 0;
    int used_ = 0;
};

// The fixed code of a literal, a length symbol or the end of the block.
void symbol(Bits& bits, uint32_t s) {
    if (s < 144) bits.code(0x30 + s, 8);
    else if (s < 256) bits.code(0x190 + s - 144, 9);
    else if (s < 280) bits.code(s - 256, 7);
    else bits.code(0xC0 + s - 280, 8);
}

// A copy of `length` (3..258) bytes from one byte back.
void copy_previous(Bits& bits, uint32_t length) {
    static const uint16_t base[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const uint8_t extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    size_t i = sizeof base / sizeof base[0] - 1;
    while (base[i] > length) --i;
    symbol(bits, static_cast<uint32_t>(257 + i));
    bits.put(length - base[i], extra[i]);
    bits.code(0, 5);  // distance 1
}

// A row: its filter byte (none), then `width` bytes of `grey`.
void row(Bits& bits, uint8_t grey, uint32_t width) {
    symbol(bits, 0);
    symbol(bits, grey);
    for (uint32_t left = width - 1; left > 0;) {
        if (left < 3) {
            symbol(bits, grey);
            --left;
            continue;
        }
        const uint32_t length = left > 258 ? 258 : left;
        copy_previous(bits, length);
        left -= length;
    }
}

// The checksum of `height` rows of a filter byte and `width` bytes of
// `grey`, a run of equal bytes taken at once.
uint32_t adler_of_rows(uint8_t grey, uint32_t width, uint32_t height) {
    constexpr uint64_t kBase = 65521;
    const uint64_t run = static_cast<uint64_t>(width) * (width + 1) / 2 % kBase * grey % kBase;
    uint64_t a = 1, b = 0;
    for (uint32_t y = 0; y < height; ++y) {
        b = (b + a) % kBase;  // the filter byte, 0
        b = (b + width % kBase * a + run) % kBase;
        a = (a + static_cast<uint64_t>(width) * grey) % kBase;
    }
    return static_cast<uint32_t>((b << 16) | a);
}

std::string image_data(uint8_t grey, uint32_t width, uint32_t height) {
    Bits bits;
    bits.put(1, 1);  // the last block
    bits.put(1, 2);  // with the fixed codes
    for (uint32_t y = 0; y < height; ++y) row(bits, grey, width);
    symbol(bits, 256);
    std::string data("\x78\x01", 2);
    data += bits.finish();
    put_u32(data, adler_of_rows(grey, width, height));
    return data;
}

}  // namespace

std::string white_png(int32_t width, int32_t height) {
    check_picture_size(width, height);
    std::string header;
    put_u32(header, static_cast<uint32_t>(width));
    put_u32(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, deflate, no filter choice, not interlaced
    std::string out("\x89PNG\r\n\x1a\n", 8);
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", image_data(0xFF, static_cast<uint32_t>(width), static_cast<uint32_t>(height)));
    chunk(out, "IEND", "");
    return out;
}

}  // namespace engine
