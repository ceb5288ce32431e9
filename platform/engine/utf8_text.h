// UTF-8 as .NET's decoder reads it: every byte sequence is checked, and each
// maximal ill-formed part (a stray byte, a truncated or overlong sequence, a
// surrogate, a code point above U+10FFFF) becomes one U+FFFD.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The byte-order mark of UTF-8 text, which only the start of a file carries.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The halves of a UTF-16 surrogate pair.
inline bool is_high_surrogate(char32_t c) { return c >= 0xD800 && c < 0xDC00; }
inline bool is_low_surrogate(char32_t c) { return c >= 0xDC00 && c < 0xE000; }
inline bool is_surrogate(char32_t c) { return c >= 0xD800 && c < 0xE000; }
// The character that a high half and the low half after it stand for.
inline char32_t paired_code_point(char32_t high, char32_t low) { return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00); }

// The text without its last character: a whole UTF-8 sequence, so that a
// name cut to fit a limit is never left with half a character.
void drop_last_character(std::string& text);

// The bytes with every ill-formed part replaced; well-formed text unchanged.
std::string valid_utf8(std::string_view bytes);
// The same appended to `out`, for bytes that come in pieces: with `more`
// to come, a character the bytes end inside waits for the rest, and the
// answer is how many bytes were read.
size_t append_valid_utf8(std::string& out, std::string_view bytes, bool more);

// The number of bytes of the character that starts at `at`: a whole
// well-formed sequence, else the one ill-formed part that would become
// U+FFFD; 0 at the end.
size_t utf8_character_size(std::string_view bytes, size_t at);

// The UTF-16 code units of the bytes, with the same replacements.
std::u16string utf8_to_utf16(std::string_view bytes);

// One code point as UTF-8. A surrogate code unit gives its own three bytes:
// the form in which the engine keeps a lone surrogate (below).
void append_utf8(std::string& out, char32_t cp);
// One code point as UTF-16: a pair above U+FFFF, else the unit itself.
void append_utf16(std::u16string& out, char32_t cp);
// Bytes that are each their own character (Latin-1) as UTF-8: runs below
// ASCII's end are copied whole.
std::string latin1_to_utf8(std::string_view bytes);

// UTF-16 code units as the engine keeps text: each pair joined into its
// code point, a lone surrogate kept as itself.
std::string utf16_to_utf8(std::u16string_view units);

// The code points of well-formed UTF-8; none at the first ill-formed part
// (a kept lone surrogate is one).
std::optional<std::u32string> utf8_code_points(std::string_view bytes);

// Text the engine keeps from .NET strings is UTF-8 in which a lone
// surrogate code unit (which .NET strings may hold) is written as a
// three-byte sequence of its own, so that it reads back unchanged:
// text_units gives those units back. Text put together from pieces may hold
// a kept high half with a kept low half right after it, which .NET reads as
// the one character they stand for: paired_text keeps such a pair as that
// character, and output_text, which every writer of bytes goes through,
// does so too and replaces each half left alone with U+FFFD, as .NET's
// encoders do.
std::u16string text_units(std::string_view text);
std::string paired_text(std::string_view text);
std::string output_text(std::string_view text);
// The characters output_text writes: what a page shows and measures.
std::u32string output_code_points(std::string_view text);

// A file's text: a leading byte-order mark dropped, then checked as above.
// Only the start of a file carries a mark; a U+FEFF anywhere else is text.
std::string text_of_file(std::string_view bytes);

}  // namespace engine
