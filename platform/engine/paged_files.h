// The save formats that write a workbook's pages rather than its cells.
#pragma once

#include <cstdint>
#include <string>

#include "printed_pages.h"

namespace engine {

class Workbook;

bool paged_format(int32_t format);
// The file of a paged format (paged_format(format) holds), printed for
// `output`; a PDF names its producer where one is given.
std::string paged_bytes(const Workbook& workbook, int32_t format, const PrintedOutput& output,
                        const std::string& producer = "");

}  // namespace engine
