// The save formats that write a workbook's pages rather than its cells.
#pragma once

#include <cstdint>
#include <string>

#include "picture_files.h"
#include "printed_pages.h"

namespace engine {

class Workbook;

bool paged_format(int32_t format);
// What a PDF of the workbook says of it in its information (title,
// author, subject, keywords), read from the document properties, which
// the engine does not keep; the producer is the save options'.
using InformationReader = PdfInformation (*)(const Workbook& workbook);
void set_information_reader(InformationReader reader);
// The file of a paged format (paged_format(format) holds), printed for
// `output`; a PDF names its producer where one is given.
std::string paged_bytes(const Workbook& workbook, int32_t format, const PrintedOutput& output,
                        const std::string& producer = "");

}  // namespace engine
