#include "format_detection.h"

#include <optional>

#include "byte_stream.h"
#include "delimited_text.h"
#include "errors.h"
#include "text_options.h"
#include "utf8_text.h"
#include "workbook_io.h"

namespace engine {
namespace {

// One byte past the head tells whether the head is all there is.
constexpr size_t kReadForHead = kDetectedHead + 1;

// The head of bytes that go on may end inside a character, which is no fault
// of the text: what ends there is left unjudged.
std::string whole_characters(std::string bytes, bool wide) {
    if (bytes.size() <= kDetectedHead) return bytes;
    bytes.resize(kDetectedHead);
    if (wide) {
        bytes.resize(bytes.size() & ~size_t(1));
        const bool big_endian = bytes[0] == '\xFE';
        const size_t n = bytes.size();
        const auto last = static_cast<char32_t>(static_cast<unsigned char>(bytes[n - (big_endian ? 2 : 1)]) << 8);
        if (n > 2 && is_high_surrogate(last)) bytes.resize(n - 2);
        return bytes;
    }
    size_t lead = bytes.size();
    while (lead > 0 && bytes.size() - lead < 3 && (static_cast<unsigned char>(bytes[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead == 0) return bytes;
    const auto first = static_cast<unsigned char>(bytes[lead - 1]);
    const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (bytes.size() - (lead - 1) < length) bytes.resize(lead - 1);
    return bytes;
}

int32_t judged(const std::string& read) {
    if (read.empty()) return -1;
    const bool wide = read.compare(0, 2, "\xFF\xFE") == 0 || read.compare(0, 2, "\xFE\xFF") == 0;
    const std::string bytes = whole_characters(read, wide);
    // Decoding mends ill-formed UTF-8, which detection must see as no text.
    if (!wide && !utf8_code_points(bytes)) return -1;
    std::string text;
    try {
        text = decode_text(bytes, "");
    } catch (const EngineError&) {
        return -1;
    }
    const std::optional<std::u32string> points = utf8_code_points(text);
    if (!points) return -1;
    for (char32_t c : *points)
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return -1;
    return sniff_delimiter(text) == '\t' ? formats::kTsv : formats::kCsv;
}

}  // namespace

int32_t detect_format(ByteStream& stream) { return judged(read_up_to(stream, kReadForHead)); }

int32_t detect_file_format(const std::string& file_name) { return judged(read_text_file(file_name, kReadForHead)); }

}  // namespace engine
