/*
 * Converts text between UTF-8, UTF-16 units and code points, and keeps a lone surrogate half,
 * which valid UTF-8 cannot hold, as three bytes of its own. utf16_to_utf8 writes that kept form
 * and text_units reads it back; paired_text and output_text join halves that have come to stand
 * together, and differ in what becomes of the lone ones. Other reading goes through
 * next_code_point, and each caller decides whether ill-formed bytes are replaced, left for later
 * or make the whole result nothing.
 */
#include "utf8_text.h"

#include <cstdint>

#include "../../abi/utf8_reading.h"

namespace engine {
namespace {

using utf8_reading::next_code_point;
constexpr std::string_view kReplacementBytes = "\xEF\xBF\xBD";

// A lone surrogate as the engine keeps it: ED A0..BF 80..BF; 0 for none.
char16_t kept_surrogate(std::string_view bytes, size_t pos) {
    // The length test also covers a position past the end, which joined_halves may ask for.
    if (pos + 2 >= bytes.size() || static_cast<uint8_t>(bytes[pos]) != 0xED) return 0;
    const auto second = static_cast<uint8_t>(bytes[pos + 1]), third = static_cast<uint8_t>(bytes[pos + 2]);
    if (second < 0xA0 || second > 0xBF || third < 0x80 || third > 0xBF) return 0;
    // ED A0 BD: A0 gives 0x800 and BD gives 0x3D, which with 0xD000 make the high half D83D.
    return static_cast<char16_t>(0xD000 | ((second & 0x3F) << 6) | (third & 0x3F));
}

}  // namespace

// Continuation bytes (10xxxxxx) go first, then the byte that leads them: for C3 A9, A9 and then
// C3. An empty text stays empty.
void drop_last_character(std::string& text) {
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
}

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
            // Stepping by single bytes cannot match inside a well-formed character, since ED is
            // never a continuation byte.
            ++pos;
        }
    }
    // `done` is still 0 only when no half was found, and then the text is converted in one go.
    return done ? out + utf8_to_utf16(text.substr(done)) : utf8_to_utf16(text);
}

namespace {

// The text with each kept high half that a kept low half follows written
// as their character, and each half left alone as `lone` gives it.
template <class Lone>
std::string joined_halves(std::string_view text, Lone lone) {
    std::string out;
    size_t done = 0;
    for (size_t pos = 0; pos < text.size();) {
        const char16_t unit = kept_surrogate(text, pos);
        if (!unit) {
            ++pos;
            continue;
        }
        out.append(text.data() + done, pos - done);
        // Only a high half looks ahead, so a low half followed by a high one stays two lone
        // halves. At the end of the text the look gives 0, which is no low half.
        const char16_t next = is_high_surrogate(unit) ? kept_surrogate(text, pos + 3) : 0;
        if (is_low_surrogate(next)) {
            // ED A0 BD ED B8 80, the halves D83D and DE00, become the one character F0 9F 98 80.
            append_utf8(out, paired_code_point(unit, next));
            pos += 6;
        } else {
            lone(out, text.substr(pos, 3));
            pos += 3;
        }
        done = pos;
    }
    return done ? out.append(text.data() + done, text.size() - done) : std::string(text);
}

}  // namespace

std::string paired_text(std::string_view text) {
    return joined_halves(text, [](std::string& out, std::string_view half) { out += half; });
}

std::string output_text(std::string_view text) {
    return joined_halves(text, [](std::string& out, std::string_view) { out += kReplacementBytes; });
}

std::u32string output_code_points(std::string_view text) {
    // utf8_code_points gives nothing at the first ill-formed byte, so those that output_text
    // leaves are replaced beforehand.
    return utf8_code_points(valid_utf8(output_text(text))).value_or(std::u32string());
}

std::string valid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    append_valid_utf8(out, bytes, false);
    return out;
}

// A part found ill-formed where the bytes end may be a character cut short
// by the piece: the bytes after it decide once they come.
size_t append_valid_utf8(std::string& out, std::string_view bytes, bool more) {
    bool well;
    size_t pos = 0;
    for (size_t length = 0; pos < bytes.size(); pos += length) {
        next_code_point(bytes, pos, length, well);
        if (well)
            out.append(bytes.data() + pos, length);
        else if (more && pos + length == bytes.size())
            break;
        else
            out += kReplacementBytes;
    }
    // The count of bytes used: less than the size only when an unfinished end was left for the
    // next piece.
    return pos;
}

size_t utf8_character_size(std::string_view bytes, size_t at) {
    if (at >= bytes.size()) return 0;
    size_t length = 0;
    bool well;
    next_code_point(bytes, at, length, well);
    return length;
}

std::u16string utf8_to_utf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    bool well;
    for (size_t pos = 0, length = 0; pos < bytes.size(); pos += length)
        append_utf16(out, next_code_point(bytes, pos, length, well));
    return out;
}

// Surrogates are not refused: a lone one takes the three-byte branch, which writes the kept form
// that kept_surrogate reads. U+20AC takes it too and gives E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void append_utf16(std::u16string& out, char32_t cp) { utf8_reading::append_utf16(out, cp); }

std::string latin1_to_utf8(std::string_view bytes) {
    // A text below ASCII's end, the common short one, is its own bytes.
    size_t ascii = 0;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
    if (ascii == bytes.size()) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 1);
    out.append(bytes, 0, ascii);
    for (size_t i = ascii; i < bytes.size();) {
        const size_t run = i;
        while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
        out.append(bytes, run, i - run);
        // A Latin-1 byte is its own code point, so E9 becomes C3 A9. Without the unsigned cast a
        // negative char would turn into a huge code point.
        if (i < bytes.size()) append_utf8(out, static_cast<unsigned char>(bytes[i++]));
    }
    return out;
}

std::string utf16_to_utf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // `++i` passes over the low half just joined; a half without its partner goes on to
        // append_utf8 as it is.
        if (is_high_surrogate(c) && i + 1 < units.size() && is_low_surrogate(units[i + 1]))
            c = paired_code_point(c, units[++i]);
        append_utf8(out, c);
    }
    return out;
}

std::optional<std::u32string> utf8_code_points(std::string_view bytes) {
    std::u32string out;
    bool well;
    for (size_t pos = 0, length = 0; pos < bytes.size(); pos += length) {
        const char32_t cp = next_code_point(bytes, pos, length, well);
        // All or nothing: the code points read so far are dropped, so a caller can tell ill-formed
        // bytes from an empty text.
        if (!well) return std::nullopt;
        out.push_back(cp);
    }
    return out;
}

std::string text_of_file(std::string_view bytes) {
    // One mark at most is removed; a second one right after it stays in the text.
    if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) bytes.remove_prefix(kUtf8ByteOrderMark.size());
    return valid_utf8(bytes);
}

}  // namespace engine
