#include "text_options.h"

#include <cstring>

#include "delimited_text.h"
#include "errors.h"
#include "number_text.h"
#include "workbook_io.h"

namespace engine {
namespace {

bool delimited(int32_t format) { return format == formats::kCsv || format == formats::kTsv; }

[[noreturn]] void not_available(const char* verb, int32_t format) {
    fail(exception_types::kNotSupported, std::string(verb) + " " + format_name(format) +
                                             " is not available in the stand-in; it reads and writes CSV and TSV only");
}

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return text;
}

bool ends_with(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// The format a file name names by its extension, -1 for none the engine reads.
int32_t format_by_name(const std::string& file_name) {
    const std::string name = lower(file_name);
    if (ends_with(name, ".csv")) return formats::kCsv;
    if (ends_with(name, ".tsv") || ends_with(name, ".tab") || ends_with(name, ".txt")) return formats::kTsv;
    return -1;
}

char separator_for(const std::string& separator, int32_t format) {
    if (separator.empty()) return format == formats::kTsv ? '\t' : ',';
    if (static_cast<unsigned char>(separator[0]) >= 0x80)
        fail(exception_types::kNotSupported, "The stand-in splits text at ASCII separators only");
    if (separator.size() > 1)
        fail(exception_types::kNotSupported, "The stand-in splits text at separators of one character only, not '" +
                                                 separator + "'");
    return splitter_character(separator);
}

// ---- encodings ------------------------------------------------------------------
enum class Encoding { kUtf8, kUtf16Le, kUtf16Be, kLatin1, kAscii };

Encoding encoding_named(const std::string& name) {
    const std::string n = lower(name);
    if (n == "utf-8" || n == "utf8") return Encoding::kUtf8;
    if (n == "utf-16" || n == "utf-16le" || n == "unicode") return Encoding::kUtf16Le;
    if (n == "utf-16be" || n == "unicodefffe") return Encoding::kUtf16Be;
    if (n == "latin-1" || n == "latin1" || n == "iso-8859-1") return Encoding::kLatin1;
    if (n == "ascii" || n == "us-ascii") return Encoding::kAscii;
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

// ---- writing --------------------------------------------------------------------
bool has_structure(const std::string& text, char separator) {
    return text.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string::npos;
}

bool quote_field(const std::string& text, char separator, int32_t rule) {
    switch (rule) {
        case quoting::kAlways: return true;
        case quoting::kNever: return false;
        case quoting::kMinimum: return has_structure(text, separator);
        default:
            if (text.empty() || text.front() == ' ' || text.back() == ' ' || has_structure(text, separator)) return true;
            return !std::holds_alternative<std::string>(convert_text(text));
    }
}

void append_field(std::string& out, const CellValue& value, char separator, int32_t rule) {
    if (is_empty(value)) return;
    const bool text = std::holds_alternative<std::string>(value);
    const std::string shown = text                                   ? std::get<std::string>(value)
                              : std::holds_alternative<double>(value) ? format_round_trip(std::get<double>(value))
                                                                      : read_string(value);
    // Only text needs quotes to read back as itself; ALWAYS quotes every value.
    if (!(text ? quote_field(shown, separator, rule) : rule == quoting::kAlways)) {
        out += shown;
        return;
    }
    out += '"';
    for (char c : shown) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::unique_ptr<Workbook> from_text(const std::string& bytes, int32_t format, const TextLoadOptions& options,
                                    const std::string& sheet_name) {
    const std::string text = decode_text(bytes, options.encoding);
    if (format == formats::kAuto) format = sniff_delimiter(text) == '\t' ? formats::kTsv : formats::kCsv;
    ValueBlock block = parse_delimited(text, separator_for(options.separator, format), options.convert_values);
    auto workbook = std::make_unique<Workbook>(format);
    WorksheetPtr sheet = workbook->worksheets().get(0);
    if (sheet_name != sheet->name()) sheet->set_name(sheet_name);
    sheet->vevad().write_block(0, 0, block);
    return workbook;
}

std::string to_text(const Workbook& workbook, int32_t format, const TextSaveOptions& options) {
    if (!delimited(format)) not_available("Saving", format);
    const Vevad& vevad = workbook.worksheets().get(workbook.worksheets().active_sheet_index())->vevad();
    const std::string text = write_text(vevad, separator_for(options.separator, format), options.quoting);
    return encode_text(text, options.encoding);
}

}  // namespace

std::string decode_text(const std::string& bytes, const std::string& encoding) {
    if (encoding.empty()) {
        if (bytes.compare(0, 2, "\xFF\xFE") == 0) return from_utf16(bytes.substr(2), false);
        if (bytes.compare(0, 2, "\xFE\xFF") == 0) return from_utf16(bytes.substr(2), true);
        return bytes;
    }
    std::string out;
    switch (encoding_named(encoding)) {
        case Encoding::kUtf8: return bytes;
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

std::string encode_text(const std::string& utf8, const std::string& encoding) {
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

std::string write_text(const Vevad& vevad, char separator, int32_t quote_rule) {
    std::string out;
    const int32_t last_row = vevad.max_data_row(), last_column = vevad.max_data_column();
    auto it = vevad.cells().begin();
    for (int32_t row = 0; row <= last_row; ++row) {
        for (int32_t column = 0; column <= last_column; ++column) {
            if (column > 0) out += separator;
            if (it != vevad.cells().end() && it->first == CellKey{row, column}) {
                append_field(out, it->second.value, separator, quote_rule);
                ++it;
            }
        }
        out += "\r\n";
    }
    return out;
}

int32_t detect_text_format(const std::string& bytes) {
    if (bytes.empty()) return -1;
    std::string text;
    try {
        text = decode_text(bytes, "");
    } catch (const EngineError&) {
        return -1;
    }
    std::u32string points;
    if (!code_points(text, points)) return -1;
    for (char32_t c : points)
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return -1;
    return sniff_delimiter(text) == '\t' ? formats::kTsv : formats::kCsv;
}

std::unique_ptr<Workbook> open_text(const std::string& file_name, const TextLoadOptions& options) {
    if (file_name.empty()) fail(exception_types::kArgument, "The file name to load is empty");
    int32_t format = options.format;
    if (format == formats::kAuto) {
        const int32_t by_name = format_by_name(file_name);
        if (by_name >= 0) format = by_name;
    }
    if (format != formats::kAuto && !delimited(format)) not_available("Loading", format);
    auto workbook = from_text(read_text_file(file_name), format, options, loaded_sheet_name(file_name));
    workbook->set_file_name(file_name);
    return workbook;
}

std::unique_ptr<Workbook> open_text(ByteStream& stream, const TextLoadOptions& options) {
    if (options.format != formats::kAuto && !delimited(options.format)) not_available("Loading", options.format);
    return from_text(read_to_end(stream), options.format, options, "Sheet1");
}

void save_text(const Workbook& workbook, const std::string& file_name, const TextSaveOptions& options) {
    if (file_name.empty()) fail(exception_types::kArgument, "The file name to save to is empty");
    int32_t format = options.format;
    if (format == formats::kAuto) {
        format = format_by_name(file_name);
        if (format < 0)
            fail(exception_types::kNotSupported, "Cannot tell the format to save '" + file_name +
                                                     "' in from its extension; the stand-in writes .csv, .tsv and .txt");
    }
    write_text_file(file_name, to_text(workbook, format, options));
}

void save_text(const Workbook& workbook, ByteStream& stream, const TextSaveOptions& options) {
    const int32_t format = options.format == formats::kAuto ? workbook.file_format() : options.format;
    const std::string bytes = to_text(workbook, format, options);
    stream.write(bytes.data(), bytes.size());
}

}  // namespace engine
