/*
 * Settles the character that splits fields and converts whole texts between UTF-8 and a named
 * encoding. Decoding is TextDecoder's work; encoding goes through code points or UTF-16 units.
 */
#include "text_options.h"

#include "errors.h"
#include "text_decoder.h"
#include "utf8_text.h"

namespace engine {

char separator_for(const std::string& separator, int32_t format) {
    if (separator.empty()) return format == formats::kTsv ? '\t' : ',';
    // Tested before the length: a character such as U+00E9 is two bytes and would otherwise be
    // refused as two characters.
    if (static_cast<unsigned char>(separator[0]) >= 0x80)
        fail(exception_types::kNotSupported, "The stand-in splits text at ASCII separators only");
    if (separator.size() > 1)
        fail(exception_types::kNotSupported, "The stand-in splits text at separators of one character only, not '" +
                                                 separator + "'");
    return splitter_character(separator);
}

std::string decode_text(const std::string& bytes, const std::string& encoding) {
    TextDecoder decoder(encoding);
    std::string text;
    text.reserve(bytes.size());
    decoder.decode(bytes, text);
    // Needed even for a single piece, since decode may hold back a very short text or an
    // unfinished end.
    decoder.finish(text);
    return text;
}

std::string encode_text(const std::string& kept, const std::string& encoding) {
    // Kept surrogate halves are joined or replaced first, whatever the encoding.
    const std::string utf8 = output_text(kept);
    if (encoding.empty()) return utf8;
    const TextEncoding which = encoding_named(encoding);
    if (which == TextEncoding::kUtf8) return utf8;
    const std::optional<std::u32string> points = utf8_code_points(utf8);
    if (!points) not_text("UTF-8");
    std::string out;
    if (which == TextEncoding::kUtf16Le || which == TextEncoding::kUtf16Be) {
        out = which == TextEncoding::kUtf16Le ? "\xFF\xFE" : "\xFE\xFF";
        // Shifts, not memory layout, order the bytes: U+00E9 is E9 00 in little endian on every
        // machine.
        for (char16_t u : utf8_to_utf16(utf8)) {
            const char hi = char(u >> 8), lo = char(u & 0xFF);
            out += which == TextEncoding::kUtf16Le ? lo : hi;
            out += which == TextEncoding::kUtf16Le ? hi : lo;
        }
        return out;
    }
    for (char32_t c : *points) {
        const uint32_t limit = which == TextEncoding::kLatin1 ? 0x100 : 0x80;
        if (c >= limit)
            fail(exception_types::kArgument, "The text holds characters that " + encoding + " cannot hold");
        out += char(c);
    }
    return out;
}

}  // namespace engine
