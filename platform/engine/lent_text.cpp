/*
 * Reads a borrowed string in place and measures, searches, compares or re-encodes it. Units of one
 * or two bytes are UTF-16 units already, so counting and copying them need no decoding; four-byte
 * units above U+FFFF count as two. quoted_head lets head_end find where to cut, then has utf8_of
 * convert that part alone.
 */
#include "lent_text.h"

#include <algorithm>
#include <cstring>

#include "utf8_text.h"

namespace engine {

int64_t utf16_length(const LentText& text, int64_t most) {
    if (text.width < 4) return std::min<int64_t>(int64_t(text.size), most + 1);
    int64_t length = 0;
    for (size_t at = 0; at < text.size && length <= most; ++at) length += text[at] > 0xFFFF ? 2 : 1;
    // The loop can overshoot: with most = 2, two units above U+FFFF bring the length to 4, cut
    // here to 3.
    return std::min(length, most + 1);
}

void append_utf16(std::u16string& out, const LentText& text) {
    if (text.width == 2) return void(out.append(static_cast<const char16_t*>(text.data), text.size));
    // One byte a unit is its character: widened by runs, as a replacement's
    // text is for every match.
    if (text.width == 1) {
        const uint8_t* bytes = static_cast<const uint8_t*>(text.data);
        return void(out.append(bytes, bytes + text.size));
    }
    for (size_t at = 0; at < text.size; ++at) engine::append_utf16(out, text[at]);
}

namespace {
template <typename Unit> size_t find_unit(const LentText& text, char c, size_t from) {
    const Unit* units = static_cast<const Unit*>(text.data);
    return size_t(std::find(units + from, units + text.size, Unit(c)) - units);
}
}  // namespace

size_t find(const LentText& text, char c, size_t from) {
    // A start past the end would put the search's first pointer beyond its last.
    if (from >= text.size) return text.size;
    return text.width == 1   ? find_unit<uint8_t>(text, c, from)
           : text.width == 2 ? find_unit<uint16_t>(text, c, from)
                             : find_unit<uint32_t>(text, c, from);
}

// Compares raw bytes without a bounds check: both ranges must lie inside the text.
bool same_units(const LentText& text, size_t a, size_t b, size_t length) {
    const char* bytes = static_cast<const char*>(text.data);
    const size_t width = size_t(text.width);
    return std::memcmp(bytes + a * width, bytes + b * width, length * width) == 0;
}

std::string utf8_of(const LentText& text) {
    // One byte a unit holds no surrogate: each is its character, so a long
    // text (a JSON text) is copied by runs, not decoded unit by unit.
    if (text.width == 1) return latin1_to_utf8({static_cast<const char*>(text.data), text.size});
    std::string out;
    for (size_t at = 0; at < text.size; ++at) {
        char32_t c = text[at];
        // Four-byte units can hold halves too, so the join is tried at either width.
        if (is_high_surrogate(c) && at + 1 < text.size && is_low_surrogate(text[at + 1]))
            c = paired_code_point(c, text[++at]);
        append_utf8(out, c);
    }
    return out;
}

size_t head_end(const LentText& text, int64_t most) {
    size_t end = 0;
    for (int64_t units = 0; end < text.size; ++end) {
        const char32_t c = text[end];
        const bool halves = is_high_surrogate(c) && end + 1 < text.size && is_low_surrogate(text[end + 1]);
        const int64_t width = c > 0xFFFF || halves ? 2 : 1;
        // Tested before counting: with most = 2, "a" and then a pair give 1 + 2 > 2, so the head
        // ends after the "a".
        if (units + width > most) break;
        units += width;
        if (halves) ++end;
    }
    return end;
}

std::string quoted_head(const LentText& text, int64_t most) {
    const size_t end = head_end(text, most);
    return utf8_of(text.part(0, end)) + (end < text.size ? "\u2026" : "");
}

}  // namespace engine
