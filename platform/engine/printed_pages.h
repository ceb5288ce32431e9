// What a sheet prints: whether it is printed at all (a hidden sheet is not),
// the size of its page, and where its manual page breaks fall. The engine
// keeps neither a sheet's visibility nor its page setup; the behaviours that
// do answer through the reader set here, so that saves and renderers print
// the same pages. The engine lays out no cell: a sheet's pages are the
// parts its manual breaks cut its used range into, with no break of its own;
// a sheet with no cell but something drawn on it prints one page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workbook.h"

namespace engine {

// An output that prints pages (a save of pages, a renderer), as the reader
// checks a sheet's page setup for it: the page settings it honours, by
// property name; any other setting a script changed is refused, naming it.
struct PrintedOutput {
    const char* member = "";           // the output, as "Workbook.Save"
    std::vector<std::string> honoured;
    bool blank_pages = false;          // a sheet with nothing to print prints one blank page
};

struct PrintedPage {
    bool printed = true;
    double width_inches = 8.5;  // letter, portrait, until a reader says otherwise
    double height_inches = 11;
    std::vector<int32_t> row_breaks;     // a page starts at each of these rows
    std::vector<int32_t> column_breaks;  // and at each of these columns
};

// A reader fails with an EngineError (a paper size without dimensions), or
// with the .NET exception raised (a page setting the output refuses).
using PageReader = PrintedPage (*)(const Worksheet& sheet, const PrintedOutput& output);
void set_page_reader(PageReader reader);

// Whether a family that draws over a sheet's cells (charts, shapes) holds
// something on this sheet: such a sheet prints though it holds no cell.
using DrawingReader = bool (*)(const Worksheet& sheet);
void add_drawing_reader(DrawingReader reader);

// A printed sheet, its page and how many pages it prints (0: nothing).
struct SheetPages {
    WorksheetPtr sheet;
    PrintedPage page;
    int32_t count = 0;
};

SheetPages sheet_pages(const WorksheetPtr& sheet, const PrintedOutput& output);
// The sheets of a workbook that print a page, in order.
std::vector<SheetPages> printed_sheets(const Workbook& workbook, const PrintedOutput& output);
// Fails with an InvalidOperationException when there is no page to print.
void check_some_page(int32_t pages);

}  // namespace engine
