// The ASCII side of the engine's text: its letters and digits, as names,
// references and typed dates read them, spaces trimmed from typed text, and
// text compared the way the TRUE/FALSE and error literals, month names and
// format words are: ASCII letters without regard to case, every other byte
// as it is. Names compare in every letter (letter_case.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

inline std::string_view trim_spaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// One to `most` digits at `pos`, with no digit right after them, as typed
// numbers, dates and times are read; `width` tells how many there were.
inline bool read_digit_run(std::string_view text, size_t& pos, size_t most, int64_t& out, size_t* width = nullptr) {
    const size_t start = pos;
    out = 0;
    while (pos < text.size() && pos - start < most && is_digit(text[pos])) out = out * 10 + (text[pos++] - '0');
    if (width) *width = pos - start;
    return pos > start && (pos >= text.size() || !is_digit(text[pos]));
}

bool equals_ignoring_case(std::string_view a, std::string_view b);

}  // namespace engine
