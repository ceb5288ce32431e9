// Saving and loading workbooks and importing text into a grid.
#pragma once

#include <cstdint>
#include <string>

#include "vevad.h"

namespace engine {

// The name of a FileFormatType/SaveFormat/LoadFormat value in messages ("XLSX").
std::string format_name(int32_t format);

// The file access and sheet naming of the loads and saves above, for the
// loads and saves that options steer (text_options.h).
std::string read_text_file(const std::string& file_name);
void write_text_file(const std::string& file_name, const std::string& bytes);
std::string loaded_sheet_name(const std::string& file_name);

// Vevad.import_csv: the text of a file, split by a one-character splitter,
// written with its first field at (first_row, first_column).
void import_csv_file(Vevad& vevad, const std::string& file_name, const std::string& splitter,
                     bool convert_numeric_data, int32_t first_row, int32_t first_column);
void import_csv_text(Vevad& vevad, const std::string& text, const std::string& splitter,
                     bool convert_numeric_data, int32_t first_row, int32_t first_column);

}  // namespace engine
