// What options steer in the loads and saves of delimited text
// (workbook_io.h): the format they name, the separator, the text encoding
// and the quoting of written fields. A format named by the options wins over
// anything the file name or the text would suggest.
#pragma once

#include <cstdint>
#include <string>

#include "delimited_text.h"
#include "printed_pages.h"
#include "workbook.h"

namespace engine {

struct TextLoadOptions {
    int32_t format = formats::kAuto;  // kAuto: the file's extension, else the text decides
    std::string separator;            // UTF-8; empty: the format's own
    std::string encoding;             // empty: UTF-8, or UTF-16 by its byte-order mark
    bool convert_values = true;  // numbers, TRUE/FALSE and error literals
    bool convert_dates = true;   // date-times
    bool formulas = false;       // a field starting with '=' is the cell's formula
};

struct TextSaveOptions {
    int32_t format = formats::kAuto;  // kAuto: the file's extension, or the workbook's format
    std::string separator;
    std::string encoding;             // empty: UTF-8 without a byte-order mark
    int32_t quoting = quoting::kNormal;
    DelimitedLayout layout;    // the cells written and how lines end
    bool all_sheets = false;   // every sheet, one after another, not only the active one
    bool create_directory = false;  // a file's missing folders are made
    std::string producer;           // a PDF's producer, none when empty
    PrintedOutput pages;            // what a save of pages prints (paged_files.h)
};

// The one character that splits fields: the options' separator (UTF-8),
// or the format's own when they name none.
char separator_for(const std::string& separator, int32_t format);

// Bytes of a named encoding to UTF-8 and back: utf-8, utf-16 (little
// endian), utf-16be, latin-1 and ascii, by their usual names in any case.
// Another name, or text the encoding cannot hold, is an ArgumentException.
// Without a name the bytes are UTF-8, or UTF-16 by its byte-order mark.
// Decoding drops one byte-order mark at the very start and reads UTF-8 as
// text_of_file does; encoding writes a mark for UTF-16 only.
std::string decode_text(const std::string& bytes, const std::string& encoding);
std::string encode_text(const std::string& utf8, const std::string& encoding);

}  // namespace engine
