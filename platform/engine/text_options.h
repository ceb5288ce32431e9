// Loads and saves of delimited text that options steer: the format they
// name, the separator, the text encoding and the quoting of written fields.
// A format named by the options wins over anything the file name or the
// text would suggest.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "byte_stream.h"
#include "workbook.h"

namespace engine {

// How written fields are quoted; the values of TxtValueQuoteType.
namespace quoting {
inline constexpr int32_t kNormal = 0;   // when the text would not read back as itself
inline constexpr int32_t kAlways = 1;   // every field that holds a value
inline constexpr int32_t kMinimum = 2;  // only around separators, quotes and line breaks
inline constexpr int32_t kNever = 3;
}  // namespace quoting

struct TextLoadOptions {
    int32_t format = formats::kAuto;  // kAuto: the file's extension, else the text decides
    std::string separator;            // UTF-8; empty: the format's own
    std::string encoding;             // empty: UTF-8, or UTF-16 by its byte-order mark
    bool convert_values = true;
};

struct TextSaveOptions {
    int32_t format = formats::kAuto;  // kAuto: the file's extension, or the workbook's format
    std::string separator;
    std::string encoding;             // empty: UTF-8 without a byte-order mark
    int32_t quoting = quoting::kNormal;
};

std::unique_ptr<Workbook> open_text(const std::string& file_name, const TextLoadOptions& options);
std::unique_ptr<Workbook> open_text(ByteStream& stream, const TextLoadOptions& options);
void save_text(const Workbook& workbook, const std::string& file_name, const TextSaveOptions& options);
void save_text(const Workbook& workbook, ByteStream& stream, const TextSaveOptions& options);

// The active sheet as delimited text, one "\r\n" after each row.
std::string write_text(const Vevad& vevad, char separator, int32_t quote_rule);

// Bytes of a named encoding to UTF-8 and back: utf-8, utf-16 (little
// endian), utf-16be, latin-1 and ascii, by their usual names in any case.
// Another name, or text the encoding cannot hold, is an ArgumentException.
std::string decode_text(const std::string& bytes, const std::string& encoding);
std::string encode_text(const std::string& utf8, const std::string& encoding);

// What detection finds in a file's bytes: kCsv or kTsv for text the engine
// reads, -1 for no bytes or bytes that are no text.
int32_t detect_text_format(const std::string& bytes);

}  // namespace engine
