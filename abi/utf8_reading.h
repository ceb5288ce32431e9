// How both sides read UTF-8 that crosses between them (the engine's text,
// .NET's type names): as .NET's decoder reads it, each maximal ill-formed
// part (a stray byte, a truncated or overlong sequence, a surrogate, a code
// point above U+10FFFF) is one U+FFFD, and a NUL is a character like any
// other. Header-only: the module and the stand-ins share no compiled code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace utf8_reading {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at `pos` and the bytes it takes. An ill-formed part gives
// U+FFFD and that part's length (at least one byte), and clears `well`.
inline char32_t next_code_point(std::string_view bytes, size_t pos, size_t& length, bool& well) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    const uint8_t lead = byte(pos);
    length = 1;
    well = true;
    if (lead < 0x80) return lead;
    well = false;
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
        if (k == 1 ? next < low || next > high : next < 0x80 || next > 0xBF) {
            length = k;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    length = needed + 1;
    well = true;
    return cp;
}

// One code point as UTF-16: a pair above U+FFFF, else the unit itself.
template <class Units>
void append_utf16(Units& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

}  // namespace utf8_reading
