#include "utf8_text.h"

#include <cstdint>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacementBytes = "\xEF\xBF\xBD";

// The code point at `pos` and the bytes it takes; an ill-formed part gives
// U+FFFD and the length of that part (at least one byte).
char32_t next_code_point(std::string_view bytes, size_t pos, size_t& length) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    const uint8_t lead = byte(pos);
    length = 1;
    if (lead < 0x80) return lead;
    size_t needed;
    char32_t cp;
    uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return kReplacement;
    }
    for (size_t k = 1; k <= needed; ++k) {
        if (pos + k >= bytes.size()) {
            length = k;
            return kReplacement;
        }
        const uint8_t next = byte(pos + k);
        const bool fits = k == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
        if (!fits) {
            length = k;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    length = needed + 1;
    return cp;
}

// A lone surrogate as the engine keeps it: ED A0..BF 80..BF; 0 for none.
char16_t kept_surrogate(std::string_view bytes, size_t pos) {
    if (pos + 2 >= bytes.size() || static_cast<uint8_t>(bytes[pos]) != 0xED) return 0;
    const auto second = static_cast<uint8_t>(bytes[pos + 1]), third = static_cast<uint8_t>(bytes[pos + 2]);
    if (second < 0xA0 || second > 0xBF || third < 0x80 || third > 0xBF) return 0;
    return static_cast<char16_t>(0xD000 | ((second & 0x3F) << 6) | (third & 0x3F));
}

}  // namespace

std::u16string text_units(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t done = 0;
    for (size_t pos = 0; pos < text.size();) {
        if (const char16_t unit = kept_surrogate(text, pos)) {
            out += utf8_to_utf16(text.substr(done, pos - done));
            out.push_back(unit);
            done = pos += 3;
        } else {
            ++pos;
        }
    }
    return done ? out + utf8_to_utf16(text.substr(done)) : utf8_to_utf16(text);
}

std::string output_text(std::string_view text) {
    std::string out;
    size_t done = 0;
    for (size_t pos = 0; pos < text.size();) {
        if (kept_surrogate(text, pos)) {
            out.append(text.data() + done, pos - done);
            out += kReplacementBytes;
            done = pos += 3;
        } else {
            ++pos;
        }
    }
    return done ? out.append(text.data() + done, text.size() - done) : std::string(text);
}

std::string valid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t pos = 0, length = 0; pos < bytes.size(); pos += length) {
        const char32_t cp = next_code_point(bytes, pos, length);
        if (cp == kReplacement)
            out += kReplacementBytes;
        else
            out.append(bytes.data() + pos, length);
    }
    return out;
}

std::u16string utf8_to_utf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (size_t pos = 0, length = 0; pos < bytes.size(); pos += length) {
        char32_t cp = next_code_point(bytes, pos, length);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string text_of_file(std::string_view bytes) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    return valid_utf8(bytes);
}

}  // namespace engine
