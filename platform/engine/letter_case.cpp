/*
 * Changes and compares letter case by looking up, for each code point, a signed distance to its
 * other case. UTF-8 text passes through each_letter, which skips decoding when all bytes are
 * ASCII; UTF-16 text has its own loop, which keeps every unit at its index. same_letter_units
 * answers from prepared classes, while same_letter_lows works its answer out from simple_upper at
 * each call.
 */
#include "letter_case.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "../../abi/utf8_reading.h"
#include "letter_case_table.h"
#include "utf8_text.h"

namespace engine {
namespace {

namespace table = letter_case_table;

// A lookup in three steps: the high bits of cp choose a block number, that number and the low bits
// choose an entry, and the entry chooses the delta to add. Code points with the same block number
// share its entries.
template <size_t B, size_t E, size_t D>
char32_t mapped(char32_t cp, const uint8_t (&blocks)[B], const uint8_t (&entries)[E], const int32_t (&deltas)[D]) {
    // Beyond the last block the table covers, a code point is its own mapping.
    if (cp >= char32_t(B) << table::kBlockBits) return cp;
    const size_t block = blocks[cp >> table::kBlockBits];
    const size_t entry = entries[(block << table::kBlockBits) | (cp & ((1u << table::kBlockBits) - 1))];
    return char32_t(int32_t(cp) + deltas[entry]);
}

bool is_ascii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Each well-formed code point through `map`, ASCII bytes through `ascii`:
// an ASCII text, as most names are, without decoding.
template <class Ascii, class Map>
std::string each_letter(std::string_view text, Ascii ascii, Map map) {
    std::string out;
    if (is_ascii(text)) {
        out.assign(text);
        for (char& c : out) c = ascii(c);
        return out;
    }
    out.reserve(text.size());
    bool well;
    for (size_t pos = 0, length = 0; pos < text.size(); pos += length) {
        const unsigned char lead = static_cast<unsigned char>(text[pos]);
        if (lead < 0x80) {
            out += ascii(char(lead));
            length = 1;
            continue;
        }
        const char32_t cp = utf8_reading::next_code_point(text, pos, length, well);
        // Bytes that do not decode are copied unchanged, so they still compare equal to
        // themselves.
        if (well) append_utf8(out, map(cp));
        else out.append(text.data() + pos, length);
    }
    return out;
}

char upper_ascii_letter(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
char lower_ascii_letter(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

}  // namespace

char32_t simple_upper(char32_t cp) { return mapped(cp, table::kUpperBlocks, table::kUpperEntries, table::kUpperDeltas); }
char32_t simple_lower(char32_t cp) { return mapped(cp, table::kLowerBlocks, table::kLowerEntries, table::kLowerDeltas); }

std::string upper_case(std::string_view text) { return each_letter(text, upper_ascii_letter, simple_upper); }
std::string lower_case(std::string_view text) { return each_letter(text, lower_ascii_letter, simple_lower); }

std::u16string upper_case(std::u16string_view units) {
    std::u16string out;
    out.reserve(units.size());
    for (size_t at = 0; at < units.size(); ++at) {
        const char16_t unit = units[at];
        if (unit < 0x80) {
            out += char16_t(upper_ascii_letter(char(unit)));
        } else if (is_high_surrogate(unit) && at + 1 < units.size() && is_low_surrogate(units[at + 1])) {
            const char32_t cp = paired_code_point(unit, units[++at]), upper = simple_upper(cp);
            // A mapping below U+10000 would turn two units into one and shift all that follow, so
            // the pair is then kept.
            append_utf16(out, upper >= 0x10000 ? upper : cp);
        } else {
            const char32_t upper = simple_upper(unit);
            out += upper < 0x10000 ? char16_t(upper) : unit;
        }
    }
    return out;
}

bool same_in_any_case(std::string_view a, std::string_view b) {
    if (is_ascii(a) && is_ascii(b)) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (upper_ascii_letter(a[i]) != upper_ascii_letter(b[i])) return false;
        return true;
    }
    // Sizes cannot decide here: "ſ" takes two bytes and "S" one, yet both fold to "S".
    return upper_case(a) == upper_case(b);
}

std::u16string same_letter_units(char16_t unit) {
    const auto partnered = units_with_partners();
    // The binary search relies on kPartnered being in ascending order; the index found also
    // selects the class's start and size.
    const auto at = std::lower_bound(partnered.begin(), partnered.end(), unit);
    if (at == partnered.end() || *at != unit) return std::u16string(1, unit);
    const size_t index = size_t(at - partnered.begin());
    return std::u16string(table::kClassMembers + table::kClassStart[index], table::kClassSize[index]);
}

std::u16string same_letter_lows(char16_t high, char16_t low) {
    const char32_t upper = simple_upper(paired_code_point(high, low));
    std::u16string out;
    // Tries all 1,024 low halves, so each call costs that many lookups.
    for (char32_t other = 0xDC00; other < 0xE000; ++other)
        if (simple_upper(paired_code_point(high, other)) == upper) out += char16_t(other);
    return out;
}

std::u16string_view units_with_partners() { return {table::kPartnered, std::size(table::kPartnered)}; }

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lower_ascii_letter(c);
    return out;
}

}  // namespace engine
