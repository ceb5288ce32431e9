// A baseline JPEG of one grey component: every 8 x 8 block is white, so
// each holds only its DC difference (the first block's level, 0 after it)
// and the end of its block, coded with two small Huffman tables. A quality
// scales the one flat quantization table as encoders commonly do; the
// white level is then coded in the size class its quantized value needs.
#include "errors.h"
#include "picture_files.h"

namespace engine {
namespace {

constexpr int kQuantum = 8;      // every entry of the table without a quality
constexpr int kBaseQuantum = 16;  // the entry at quality 50, from which a quality scales
constexpr int kWhiteLevel = (255 - 128) * 8;  // the DC coefficient of a white block

int quantum_of(int32_t quality) {
    if (quality == 0) return kQuantum;
    if (quality < 0 || quality > 100)
        fail(exception_types::kArgumentOutOfRange,
             "A JPEG quality of " + std::to_string(quality) + " cannot be written: it is 0 to 100.");
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    const int quantum = (kBaseQuantum * scale + 50) / 100;
    return quantum < 1 ? 1 : quantum > 255 ? 255 : quantum;
}

// The bits a positive DC value takes: its size class.
int size_class(int value) {
    int bits = 0;
    for (; value > 0; value >>= 1) ++bits;
    return bits;
}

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

// DC table: two codes of two bits, "00" for size 0 and "01" for the
// white level's size. AC table: one code of one bit, "0" for the end of
// the block.
std::string tables(int white_size) {
    std::string dc("\x00", 1), ac("\x10", 1);
    std::string dc_counts(16, '\0'), ac_counts(16, '\0');
    dc_counts[1] = 2;
    ac_counts[0] = 1;
    dc += dc_counts + std::string(1, '\0') + std::string(1, static_cast<char>(white_size));
    ac += ac_counts + std::string("\x00", 1);
    return dc + ac;
}

std::string scan(uint32_t blocks, int white_dc) {
    const int white_size = size_class(white_dc);
    Bits bits;
    for (uint32_t i = 0; i < blocks; ++i) {
        if (i == 0) {
            bits.put(0x1, 2);  // the white level's size
            bits.put(static_cast<uint32_t>(white_dc), white_size);
        } else {
            bits.put(0x0, 2);  // no change
        }
        bits.put(0x0, 1);  // end of block
    }
    return bits.finish();
}

}  // namespace

void check_jpeg(int32_t width, int32_t height, int32_t quality) {
    check_picture_size(width, height);
    quantum_of(quality);
    if (width > kLargestJpegSide || height > kLargestJpegSide)
        fail(exception_types::kArgumentOutOfRange, "A JPEG picture of " + std::to_string(width) + " x " +
                                                       std::to_string(height) + " pixels cannot be written: its sides are at most " +
                                                       std::to_string(kLargestJpegSide) + " pixels.");
}

std::string white_jpeg(int32_t width, int32_t height, int32_t quality) {
    check_jpeg(width, height, quality);
    const int quantum = quantum_of(quality);
    // Rounded up: a decoder clamps what lies above white, never below it.
    const int white_dc = (kWhiteLevel + quantum - 1) / quantum;
    std::string out("\xFF\xD8", 2);
    segment(out, 0xE0, std::string("JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14));
    segment(out, 0xDB, std::string(1, '\0') + std::string(64, static_cast<char>(quantum)));
    std::string frame("\x08", 1);  // 8-bit samples
    put_u16(frame, static_cast<uint32_t>(height));
    put_u16(frame, static_cast<uint32_t>(width));
    frame += std::string("\x01\x01\x11\x00", 4);  // one component: id 1, 1 x 1, table 0
    segment(out, 0xC0, frame);
    segment(out, 0xC4, tables(size_class(white_dc)));
    segment(out, 0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
    const uint32_t across = (static_cast<uint32_t>(width) + 7) / 8, down = (static_cast<uint32_t>(height) + 7) / 8;
    out += scan(across * down, white_dc);
    out += std::string("\xFF\xD9", 2);
    return out;
}

}  // namespace engine
