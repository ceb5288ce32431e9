// Saving and loading workbooks and importing text into a grid.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "byte_stream.h"
#include "text_options.h"
#include "vevad.h"

namespace engine {

// The name of a FileFormatType/SaveFormat/LoadFormat value in messages ("XLSX").
std::string format_name(int32_t format);
// The SaveFormat value that a file extension ("csv", ".CSV") means, or -1:
// the one table behind saves and loads by a file name and FileFormatUtil.
int32_t save_format_of_extension(const std::string& extension);
// The first extension of that table for a SaveFormat value (".tif" for
// TIFF), or "" when the table has none.
std::string extension_of_save_format(int32_t format);

// Every load and save of a workbook: Workbook::open and Workbook::save are
// these with options that name only the format.
std::unique_ptr<Workbook> open_text(const std::string& file_name, const TextLoadOptions& options);
std::unique_ptr<Workbook> open_text(ByteStream& stream, const TextLoadOptions& options);
void save_text(const Workbook& workbook, const std::string& file_name, const TextSaveOptions& options);
void save_text(const Workbook& workbook, ByteStream& stream, const TextSaveOptions& options);

// The bytes of a file, or its first `most`; a path with a NUL is refused.
std::string read_text_file(const std::string& file_name, size_t most = std::string::npos);

// Vevad.import_csv: the text of a file, split by a one-character splitter,
// written with its first field at (first_row, first_column).
void import_csv_file(Vevad& vevad, const std::string& file_name, const std::string& splitter,
                     bool convert_numeric_data, int32_t first_row, int32_t first_column);
void import_csv_text(Vevad& vevad, const std::string& text, const std::string& splitter,
                     bool convert_numeric_data, int32_t first_row, int32_t first_column);

}  // namespace engine
