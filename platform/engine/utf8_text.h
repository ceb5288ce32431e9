// UTF-8 as .NET's decoder reads it: every byte sequence is checked, and each
// maximal ill-formed part (a stray byte, a truncated or overlong sequence, a
// surrogate, a code point above U+10FFFF) becomes one U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The bytes with every ill-formed part replaced; well-formed text unchanged.
std::string valid_utf8(std::string_view bytes);

// The UTF-16 code units of the bytes, with the same replacements.
std::u16string utf8_to_utf16(std::string_view bytes);

// Text the engine keeps from .NET strings is UTF-8 in which a lone
// surrogate code unit (which .NET strings may hold) is written as a
// three-byte sequence of its own, so that it reads back unchanged:
// text_units gives those units back, and output_text replaces each with
// U+FFFD, as .NET's encoders do when writing bytes.
std::u16string text_units(std::string_view text);
std::string output_text(std::string_view text);

// A file's text: a leading byte-order mark dropped, then checked as above.
// Only the start of a file carries a mark; a U+FEFF anywhere else is text.
std::string text_of_file(std::string_view bytes);

}  // namespace engine
