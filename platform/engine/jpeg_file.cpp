// A baseline JPEG of one grey component: every 8 x 8 block is white, so
// each holds only its DC difference (the first block's level, 0 after it)
// and the end of its block, coded with two small Huffman tables.
#include "errors.h"
#include "picture_files.h"

namespace engine {
namespace {

constexpr int kQuantum = 8;    // every entry of the quantization table
constexpr int kWhiteDc = 127;  // (255 - 128) * 8 / kQuantum

void put_u16(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

void segment(std::string& out, uint8_t marker, const std::string& body) {
    out.push_back('\xFF');
    out.push_back(static_cast<char>(marker));
    put_u16(out, static_cast<uint32_t>(body.size() + 2));
    out += body;
}

// The entropy-coded data takes its bits from the highest down; a 0xFF byte
// in it is followed by a 0 so that no reader takes it for a marker.
class Bits {
public:
    void put(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = static_cast<uint8_t>((byte_ << 1) | ((value >> i) & 1u));
            if (++used_ == 8) flush();
        }
    }
    std::string finish() {
        while (used_ != 0) put(1, 1);  // padded with ones
        return std::move(out_);
    }

private:
    void flush() {
        out_.push_back(static_cast<char>(byte_));
        if (byte_ == 0xFF) out_.push_back('\0');
        byte_ = 0;
        used_ = 0;
    }
    std::string out_;
    uint8_t byte_ = 0;
    int used_ = 0;
};

// DC table: two codes of two bits, "00" for size 0 and "01" for size 7.
// AC table: one code of one bit, "0" for the end of the block.
std::string tables() {
    std::string dc("\x00", 1), ac("\x10", 1);
    std::string dc_counts(16, '\0'), ac_counts(16, '\0');
    dc_counts[1] = 2;
    ac_counts[0] = 1;
    dc += dc_counts + std::string("\x00\x07", 2);
    ac += ac_counts + std::string("\x00", 1);
    return dc + ac;
}

std::string scan(uint32_t blocks) {
    Bits bits;
    for (uint32_t i = 0; i < blocks; ++i) {
        if (i == 0) {
            bits.put(0x1, 2);  // size 7
            bits.put(kWhiteDc, 7);
        } else {
            bits.put(0x0, 2);  // no change
        }
        bits.put(0x0, 1);  // end of block
    }
    return bits.finish();
}

}  // namespace

std::string white_jpeg(int32_t width, int32_t height) {
    check_picture_size(width, height);
    if (width > kLargestJpegSide || height > kLargestJpegSide)
        fail(exception_types::kArgumentOutOfRange, "A JPEG picture of " + std::to_string(width) + " x " +
                                                       std::to_string(height) + " pixels cannot be written: its sides are at most " +
                                                       std::to_string(kLargestJpegSide) + " pixels.");
    std::string out("\xFF\xD8", 2);
    segment(out, 0xE0, std::string("JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14));
    segment(out, 0xDB, std::string(1, '\0') + std::string(64, static_cast<char>(kQuantum)));
    std::string frame("\x08", 1);  // 8-bit samples
    put_u16(frame, static_cast<uint32_t>(height));
    put_u16(frame, static_cast<uint32_t>(width));
    frame += std::string("\x01\x01\x11\x00", 4);  // one component: id 1, 1 x 1, table 0
    segment(out, 0xC0, frame);
    segment(out, 0xC4, tables());
    segment(out, 0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
    const uint32_t across = (static_cast<uint32_t>(width) + 7) / 8, down = (static_cast<uint32_t>(height) + 7) / 8;
    out += scan(across * down);
    out += std::string("\xFF\xD9", 2);
    return out;
}

}  // namespace engine
