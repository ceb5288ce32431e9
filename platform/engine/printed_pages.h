// What a sheet prints: whether it is printed at all (a hidden sheet is not),
// the size of its page, and where its manual page breaks fall. The engine
// keeps neither a sheet's visibility nor its page setup; the behaviours that
// do answer through the reader set here, so that saves and renderers print
// the same pages. The engine lays out no cell: a sheet's pages are the
// parts its manual breaks cut its used range into, with no break of its own;
// a sheet with no cell but something drawn on it, or a blank cell's fill
// or another thing its page would show (ContentReader), prints one page.
// What a page shows of its cells is placed by the text reader set here,
// which knows how each cell shows itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "workbook.h"

namespace engine {

// An output that prints pages (a save of pages, a renderer), as its
// refusals name it: a page prints alike in every output, and a setting it
// does not print is refused, naming it.
struct PrintedOutput {
    const char* member = "";           // the output, as "Workbook.Save"
    bool blank_pages = false;          // a sheet with nothing to print prints one blank page
};

// How far in from each edge of its paper a page prints its cells, in inches.
struct PageMargins {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct PrintedPage {
    bool printed = true;
    double width_inches = 8.5;  // letter, portrait, until a reader says otherwise
    double height_inches = 11;
    PageMargins margins;        // none until a reader says otherwise
    std::vector<int32_t> row_breaks;     // a page starts at each of these rows
    std::vector<int32_t> column_breaks;  // and at each of these columns
    std::optional<CellArea> used;        // the cells the pages cut up (sheet_pages), none for none
};

// A reader fails with an EngineError (a paper size without dimensions), or
// with the .NET exception raised (a page setting the output refuses).
using PageReader = PrintedPage (*)(const Worksheet& sheet, const PrintedOutput& output);
void set_page_reader(PageReader reader);

// What a family that draws over a sheet's cells (charts, shapes) holds on
// this sheet, as a message names it ("a chart"), empty for nothing: such a
// sheet prints though it holds no cell.
using DrawingReader = std::string (*)(const Worksheet& sheet);
void add_drawing_reader(DrawingReader reader);

// What a page would show beyond its cells' values that no output draws (a
// blank cell's fill, a sparkline, a pivot table), as refuse_unprinted names
// it, and why.
struct Undrawn {
    std::string what, why;
};
// What a layer above keeps of a sheet that a page over `area` would show,
// the first of it; none for none. With no `page.used`, the sheet holds no
// value, and only what would print a page of its own is read.
using ContentReader = std::optional<Undrawn> (*)(const WorksheetPtr& sheet, const CellArea& area, const PrintedPage& page);
// The readers are asked in this order, whichever registered first: the
// sheet's own settings, what stands over its cells, then the cells.
enum class ContentOrder { SheetSettings, PivotTables, TableStyles, Sparklines, Rules, Cells, Count };
void add_content_reader(ContentOrder order, ContentReader reader);
// How a reader names a cell: "cell B2 on Sheet1".
std::string cell_on(const Worksheet& sheet, int32_t row, int32_t column);
std::optional<Undrawn> undrawn_content(const WorksheetPtr& sheet, const CellArea& area, const PrintedPage& page);

// A printed sheet, its page and how many pages it prints (0: nothing).
struct SheetPages {
    WorksheetPtr sheet;
    PrintedPage page;
    int32_t count = 0;
    std::string drawn;                // what is drawn on it (DrawingReader), empty for nothing
    std::optional<Undrawn> undrawn;  // for a sheet holding no value, what its page would show (ContentReader)
};

// The cells of each of the sheet's pages, in print order (down, then over);
// none for a sheet that prints no cell.
std::vector<CellArea> page_areas(const SheetPages& pages);

// A cell's shown text on a page, at its place: x from the page's left
// edge to where the text starts, y from the page's top down to its
// baseline, both in points and inside the page's margins, in the standard
// font at `size` points.
struct PlacedText {
    double x = 0, y = 0, size = 0;
    std::string text;  // UTF-8
};
// The texts of a page's cells; fails, naming the cell, with the .NET
// exception raised where a text cannot be placed without a layout of its
// own (one that would run past its page's margins or over another cell's),
// or where the page holds what it would show beyond them (undrawn_content).
using TextReader = std::vector<PlacedText> (*)(const WorksheetPtr& sheet, const CellArea& area, const PrintedPage& page,
                                               const PrintedOutput& output);
void set_text_reader(TextReader reader);
std::vector<PlacedText> page_texts(const WorksheetPtr& sheet, const CellArea& area, const PrintedPage& page,
                                   const PrintedOutput& output);

// Fails with a NotSupportedException naming what the output does not print
// (`what`) and why; the message, for an output that refuses later.
[[noreturn]] void refuse_unprinted(const PrintedOutput& output, const std::string& what, const char* why);
std::string unprinted_message(const PrintedOutput& output, const std::string& what, const char* why);
// Why a picture of the page (`area`, null for the whole sheet) is refused,
// as unprinted_message gives it: something drawn on the sheet, what the
// page would show beyond its values (undrawn_content), else the first cell
// holding a value; empty for a page that a white picture shows as it is.
std::string picture_refusal(const SheetPages& pages, const CellArea* area, const PrintedOutput& output);

SheetPages sheet_pages(const WorksheetPtr& sheet, const PrintedOutput& output);
// The sheets of a workbook that print a page, in order.
std::vector<SheetPages> printed_sheets(const Workbook& workbook, const PrintedOutput& output);
// Fails with an InvalidOperationException when there is no page to print.
void check_some_page(int32_t pages);

}  // namespace engine
