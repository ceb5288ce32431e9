// Saving and loading workbooks and importing text into a grid.
#pragma once

#include <cstdint>
#include <string>

#include "vevad.h"

namespace engine {

// The name of a FileFormatType/SaveFormat/LoadFormat value in messages ("XLSX").
std::string format_name(int32_t format);

// Vevad.import_csv: the text of a file, split by a one-character splitter,
// written with its first field at (first_row, first_column).
void import_csv_file(Vevad& vevad, const std::string& file_name, const std::string& splitter,
                     bool convert_numeric_data, int32_t first_row, int32_t first_column);
void import_csv_text(Vevad& vevad, const std::string& text, const std::string& splitter,
                     bool convert_numeric_data, int32_t first_row, int32_t first_column);

}  // namespace engine
