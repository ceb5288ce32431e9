// What a sheet prints: whether it is printed at all (a hidden sheet is not)
// and the size of its page. The engine keeps neither a sheet's visibility
// nor its page setup; the behaviours that do answer through the reader set
// here, so that saves and renderers print the same pages.
#pragma once

#include <vector>

#include "workbook.h"

namespace engine {

struct PrintedPage {
    bool printed = true;
    double width_inches = 8.5;  // letter, portrait, until a reader says otherwise
    double height_inches = 11;
};

// A reader may fail with an EngineError (a paper size without dimensions).
using PageReader = PrintedPage (*)(const Worksheet& sheet);
void set_page_reader(PageReader reader);

PrintedPage printed_page(const Worksheet& sheet);
// The printed sheets of a workbook, in order, with their pages.
std::vector<std::pair<WorksheetPtr, PrintedPage>> printed_sheets(const Workbook& workbook);

}  // namespace engine
