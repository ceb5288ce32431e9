/*
 * Turns bytes in a named encoding, or one told by its byte-order mark, into UTF-8 while they
 * arrive in pieces. decode and finish both put what was held over in front of the new bytes and
 * pass them to consume, which settles the encoding once, drops its mark and then decodes by
 * encoding. What a piece ends inside is carried in waiting_ (bytes) and high_ (half of a pair), so
 * the pieces must come in order, with finish after the last.
 */
#include "text_decoder.h"

#include "ascii_case.h"
#include "errors.h"
#include "utf8_text.h"

namespace engine {
namespace {

// ---- encodings ------------------------------------------------------------------
struct EncodingName {
    const char* name;
    TextEncoding encoding;
};
// A name fixes the byte order, with plain utf-16 and unicode read as little endian; only an empty
// name leaves the choice to the mark.
const EncodingName kEncodingNames[] = {
    {"utf-8", TextEncoding::kUtf8},          {"utf8", TextEncoding::kUtf8},
    {"utf-16", TextEncoding::kUtf16Le},      {"utf-16le", TextEncoding::kUtf16Le},
    {"unicode", TextEncoding::kUtf16Le},     {"utf-16be", TextEncoding::kUtf16Be},
    {"unicodefffe", TextEncoding::kUtf16Be}, {"latin-1", TextEncoding::kLatin1},
    {"latin1", TextEncoding::kLatin1},       {"iso-8859-1", TextEncoding::kLatin1},
    {"ascii", TextEncoding::kAscii},         {"us-ascii", TextEncoding::kAscii},
};

constexpr std::string_view kLittleEndianMark = "\xFF\xFE", kBigEndianMark = "\xFE\xFF";

// substr cuts to the bytes there are, so a text shorter than the mark compares unequal.
bool starts_with(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

}  // namespace

void not_text(const char* encoding) {
    fail(exception_types::kArgument, std::string("The bytes are not valid ") + encoding + " text");
}

TextEncoding encoding_named(const std::string& name) {
    for (const EncodingName& e : kEncodingNames)
        if (equals_ignoring_case(name, e.name)) return e.encoding;
    fail(exception_types::kArgument, "'" + name + "' is not a supported encoding name");
}

TextDecoder::TextDecoder(const std::string& encoding)
    : encoding_(encoding.empty() ? TextEncoding::kByMark : encoding_named(encoding)) {}

void TextDecoder::decode(std::string_view bytes, std::string& out) {
    if (waiting_.empty()) return consume(bytes, true, out);
    // consume assigns waiting_ from a view of the bytes it is given, so those bytes must live in a
    // string of their own.
    std::string joined = std::move(waiting_);  // a character's bytes at most, or the start's three
    waiting_.clear();
    joined.append(bytes);
    consume(joined, true, out);
}

void TextDecoder::finish(std::string& out) {
    const std::string rest = std::move(waiting_);
    waiting_.clear();
    // With `more` false nothing is held for a mark any longer: a text of one or two bytes is first
    // decoded here, and a UTF-8 character cut short becomes a replacement character.
    consume(rest, false, out);
    if (!waiting_.empty() || high_) not_text("UTF-16");  // an odd byte, or a high half alone at the end
}

// Only the very start carries a byte-order mark; without a name, UTF-16's
// says the encoding, else the text is UTF-8.
void TextDecoder::consume(std::string_view bytes, bool more, std::string& out) {
    if (!started_) {
        // Three bytes is the longest mark. A first piece EF BB waits whole; with BF 41 after it
        // the four bytes are judged together, the mark goes and "A" is left.
        if (more && bytes.size() < kUtf8ByteOrderMark.size()) {
            waiting_.assign(bytes);
            return;
        }
        started_ = true;
        if (encoding_ == TextEncoding::kByMark)
            encoding_ = starts_with(bytes, kLittleEndianMark) ? TextEncoding::kUtf16Le
                        : starts_with(bytes, kBigEndianMark)  ? TextEncoding::kUtf16Be
                                                              : TextEncoding::kUtf8;
        // Only the encoding's own mark is dropped. Latin-1 and ASCII have none, so their first
        // bytes are text like the rest.
        const std::string_view mark = encoding_ == TextEncoding::kUtf8      ? kUtf8ByteOrderMark
                                      : encoding_ == TextEncoding::kUtf16Le ? kLittleEndianMark
                                      : encoding_ == TextEncoding::kUtf16Be ? kBigEndianMark
                                                                            : std::string_view();
        if (!mark.empty() && starts_with(bytes, mark)) bytes.remove_prefix(mark.size());
    }
    switch (encoding_) {
        case TextEncoding::kUtf16Le:
        case TextEncoding::kUtf16Be: return consume_utf16(bytes, out);
        case TextEncoding::kLatin1: out += latin1_to_utf8(bytes); return;
        case TextEncoding::kAscii:
            // The whole piece is checked before it is appended, so a refused piece adds nothing to
            // `out`.
            for (char c : bytes)
                if (static_cast<unsigned char>(c) >= 0x80) not_text("ASCII");
            out.append(bytes);
            return;
        // append_valid_utf8 tells how many bytes it used; a character cut at the end, such as C3
        // without its A9, stays for the next piece.
        default: waiting_.assign(bytes.substr(append_valid_utf8(out, bytes, more)));
    }
}

// Strict, as a file's text must be: a lone surrogate is no text.
void TextDecoder::consume_utf16(std::string_view bytes, std::string& out) {
    const bool big_endian = encoding_ == TextEncoding::kUtf16Be;
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        // Little-endian 3D D8 gives the unit D83D, a high half; 00 DE then gives DE00, and the two
        // are written as U+1F600.
        const auto hi = static_cast<unsigned char>(bytes[i + (big_endian ? 0 : 1)]);
        const auto lo = static_cast<unsigned char>(bytes[i + (big_endian ? 1 : 0)]);
        const auto unit = static_cast<char16_t>((hi << 8) | lo);
        // 0 can stand for "no half waiting", as high halves lie in D800..DBFF.
        if (high_) {
            if (!is_low_surrogate(unit)) not_text("UTF-16");
            append_utf8(out, paired_code_point(high_, unit));
            high_ = 0;
        } else if (is_high_surrogate(unit)) {
            high_ = unit;
        } else if (is_low_surrogate(unit)) {
            not_text("UTF-16");
        } else {
            append_utf8(out, unit);
        }
    }
    // An odd last byte waits here; after an even count this empties waiting_.
    waiting_.assign(bytes.substr(i));
}

}  // namespace engine
