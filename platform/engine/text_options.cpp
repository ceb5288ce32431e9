#include "text_options.h"

#include <cstring>

#include "ascii_case.h"
#include "errors.h"
#include "utf8_text.h"

namespace engine {
namespace {

// ---- encodings ------------------------------------------------------------------
enum class Encoding { kUtf8, kUtf16Le, kUtf16Be, kLatin1, kAscii };

struct EncodingName {
    const char* name;
    Encoding encoding;
};
const EncodingName kEncodingNames[] = {
    {"utf-8", Encoding::kUtf8},          {"utf8", Encoding::kUtf8},          {"utf-16", Encoding::kUtf16Le},
    {"utf-16le", Encoding::kUtf16Le},    {"unicode", Encoding::kUtf16Le},    {"utf-16be", Encoding::kUtf16Be},
    {"unicodefffe", Encoding::kUtf16Be}, {"latin-1", Encoding::kLatin1},     {"latin1", Encoding::kLatin1},
    {"iso-8859-1", Encoding::kLatin1},   {"ascii", Encoding::kAscii},        {"us-ascii", Encoding::kAscii},
};

Encoding encoding_named(const std::string& name) {
    for (const EncodingName& e : kEncodingNames)
        if (equals_ignoring_case(name, e.name)) return e.encoding;
    fail(exception_types::kArgument, "'" + name + "' is not a supported encoding name");
}

[[noreturn]] void not_text(const char* encoding) {
    fail(exception_types::kArgument, std::string("The bytes are not valid ") + encoding + " text");
}

// Strict, as a file's text must be: a lone surrogate is no text.
std::string from_utf16(const std::string& bytes, bool big_endian) {
    if (bytes.size() % 2) not_text("UTF-16");
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i < bytes.size(); i += 2) {
        const auto hi = static_cast<unsigned char>(bytes[i + (big_endian ? 0 : 1)]);
        const auto lo = static_cast<unsigned char>(bytes[i + (big_endian ? 1 : 0)]);
        units.push_back(static_cast<char16_t>((hi << 8) | lo));
    }
    for (size_t i = 0; i < units.size(); ++i) {
        const bool high = is_high_surrogate(units[i]);
        if (is_low_surrogate(units[i]) || (high && (i + 1 == units.size() || !is_low_surrogate(units[i + 1]))))
            not_text("UTF-16");
        if (high) ++i;
    }
    return utf16_to_utf8(units);
}

std::string starting_after(const std::string& bytes, const char* mark) {
    const size_t n = std::strlen(mark);
    return bytes.compare(0, n, mark) == 0 ? bytes.substr(n) : bytes;
}

}  // namespace

char separator_for(const std::string& separator, int32_t format) {
    if (separator.empty()) return format == formats::kTsv ? '\t' : ',';
    if (static_cast<unsigned char>(separator[0]) >= 0x80)
        fail(exception_types::kNotSupported, "The stand-in splits text at ASCII separators only");
    if (separator.size() > 1)
        fail(exception_types::kNotSupported, "The stand-in splits text at separators of one character only, not '" +
                                                 separator + "'");
    return splitter_character(separator);
}

std::string decode_text(const std::string& bytes, const std::string& encoding) {
    if (encoding.empty()) {
        if (bytes.compare(0, 2, "\xFF\xFE") == 0) return from_utf16(bytes.substr(2), false);
        if (bytes.compare(0, 2, "\xFE\xFF") == 0) return from_utf16(bytes.substr(2), true);
        return text_of_file(bytes);
    }
    switch (encoding_named(encoding)) {
        case Encoding::kUtf8: return text_of_file(bytes);
        case Encoding::kUtf16Le: return from_utf16(starting_after(bytes, "\xFF\xFE"), false);
        case Encoding::kUtf16Be: return from_utf16(starting_after(bytes, "\xFE\xFF"), true);
        case Encoding::kLatin1: return latin1_to_utf8(bytes);
        case Encoding::kAscii:
            for (char c : bytes)
                if (static_cast<unsigned char>(c) >= 0x80) not_text("ASCII");
            return bytes;
    }
    return bytes;
}

std::string encode_text(const std::string& kept, const std::string& encoding) {
    const std::string utf8 = output_text(kept);
    if (encoding.empty()) return utf8;
    const Encoding which = encoding_named(encoding);
    if (which == Encoding::kUtf8) return utf8;
    const std::optional<std::u32string> points = utf8_code_points(utf8);
    if (!points) not_text("UTF-8");
    std::string out;
    if (which == Encoding::kUtf16Le || which == Encoding::kUtf16Be) {
        out = which == Encoding::kUtf16Le ? "\xFF\xFE" : "\xFE\xFF";
        for (char16_t u : utf8_to_utf16(utf8)) {
            const char hi = char(u >> 8), lo = char(u & 0xFF);
            out += which == Encoding::kUtf16Le ? lo : hi;
            out += which == Encoding::kUtf16Le ? hi : lo;
        }
        return out;
    }
    for (char32_t c : *points) {
        const uint32_t limit = which == Encoding::kLatin1 ? 0x100 : 0x80;
        if (c >= limit)
            fail(exception_types::kArgument, "The text holds characters that " + encoding + " cannot hold");
        out += char(c);
    }
    return out;
}

}  // namespace engine
