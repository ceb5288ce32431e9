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

void append_utf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

[[noreturn]] void not_text(const char* encoding) {
    fail(exception_types::kArgument, std::string("The bytes are not valid ") + encoding + " text");
}

// Code points of UTF-8 text; false when the bytes are not UTF-8.
bool code_points(const std::string& utf8, std::u32string& out) {
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= utf8.size()) return false;
        uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(c);
        i += extra + 1;
    }
    return true;
}

std::string from_utf16(const std::string& bytes, bool big_endian) {
    if (bytes.size() % 2) not_text("UTF-16");
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        const auto hi = static_cast<unsigned char>(bytes[i + (big_endian ? 0 : 1)]);
        const auto lo = static_cast<unsigned char>(bytes[i + (big_endian ? 1 : 0)]);
        uint32_t c = (hi << 8) | lo;
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const auto hi2 = static_cast<unsigned char>(bytes[i + (big_endian ? 2 : 3)]);
            const auto lo2 = static_cast<unsigned char>(bytes[i + (big_endian ? 3 : 2)]);
            const uint32_t low = (hi2 << 8) | lo2;
            if (low < 0xDC00 || low >= 0xE000) not_text("UTF-16");
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c < 0xE000) {
            not_text("UTF-16");
        }
        append_utf8(out, c);
    }
    return out;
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
    std::string out;
    switch (encoding_named(encoding)) {
        case Encoding::kUtf8: return text_of_file(bytes);
        case Encoding::kUtf16Le: return from_utf16(starting_after(bytes, "\xFF\xFE"), false);
        case Encoding::kUtf16Be: return from_utf16(starting_after(bytes, "\xFE\xFF"), true);
        case Encoding::kLatin1:
            for (char c : bytes) append_utf8(out, static_cast<unsigned char>(c));
            return out;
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
    std::u32string points;
    if (!code_points(utf8, points)) not_text("UTF-8");
    std::string out;
    const bool utf16 = which == Encoding::kUtf16Le || which == Encoding::kUtf16Be;
    if (utf16) out = which == Encoding::kUtf16Le ? "\xFF\xFE" : "\xFE\xFF";
    auto unit = [&](uint32_t u) {
        const char hi = char(u >> 8), lo = char(u & 0xFF);
        out += which == Encoding::kUtf16Le ? lo : hi;
        out += which == Encoding::kUtf16Le ? hi : lo;
    };
    for (uint32_t c : points) {
        if (utf16) {
            if (c >= 0x10000) {
                unit(0xD800 + ((c - 0x10000) >> 10));
                unit(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                unit(c);
            }
            continue;
        }
        const uint32_t limit = which == Encoding::kLatin1 ? 0x100 : 0x80;
        if (c >= limit)
            fail(exception_types::kArgument, "The text holds characters that " + encoding + " cannot hold");
        out += char(c);
    }
    return out;
}

int32_t detect_text_format(const std::string& bytes) {
    if (bytes.empty()) return -1;
    // Decoding mends ill-formed UTF-8, which detection must see as no text.
    const bool wide = bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0;
    std::u32string points;
    if (!wide && !code_points(bytes, points)) return -1;
    std::string text;
    try {
        text = decode_text(bytes, "");
    } catch (const EngineError&) {
        return -1;
    }
    points.clear();
    if (!code_points(text, points)) return -1;
    for (char32_t c : points)
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return -1;
    return sniff_delimiter(text) == '\t' ? formats::kTsv : formats::kCsv;
}

}  // namespace engine
