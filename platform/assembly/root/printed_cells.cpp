// What a printed page shows of its cells: each value's shown text, in the
// standard font, at its cell's place, which the sheet's column widths and
// row heights give from the top left corner inside the page's margins (a
// new setup's: the page reader refuses any other). Text reads from its
// cell's left edge, numbers and dates end at its right edge, truth values
// and errors stand in its middle, as a sheet shows them. The engine lays
// out nothing more: a text that would run over a cell holding a value, off
// its page, over a row too low for it or onto a second line, a formula
// with no value, and what a page would draw beyond the text
// (undrawn_content.cpp) are refused, naming the cell, rather than printed
// as they would not look.
#include <cmath>
#include <string>
#include <vector>

#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "../core/stored_numbers.h"
#include "../../engine/cell_names.h"
#include "../../engine/printed_pages.h"
#include "../../engine/utf8_text.h"
#include "cell_views.h"
#include "undrawn_content.h"
#include "workbook_styles.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr double kFontSize = kDefaultFontSize;
constexpr double kPadding = 2;      // between a cell's edge and its text
constexpr double kDescent = 0.21;   // below the baseline, per point of the font
constexpr double kPointsPerInch = 72;

// The standard font's advance widths, in thousandths of its size, of the
// characters ' ' to '~'; any other is measured as the widest, so that a
// text is never taken as narrower than it prints.
constexpr int kWidths[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // ' ' to '/'
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // '0' to '?'
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // '@' to 'O'
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // 'P' to '_'
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // '`' to 'o'
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,       // 'p' to '~'
};
constexpr int kWidest = 1015;

double text_width(const std::string& utf8) {
    const std::u32string points = engine::output_code_points(utf8);
    double thousandths = 0;
    for (char32_t c : points) thousandths += c >= 0x20 && c <= 0x7E ? kWidths[c - 0x20] : kWidest;
    return thousandths * kFontSize / 1000;
}

struct PrintedCell {
    const engine::WorksheetPtr& sheet;
    const engine::CellArea& area;
    const engine::PrintedOutput& output;
    int32_t row, column;

    std::string where() const { return "cell " + engine::cell_index_to_name(row, column) + " on " + sheet->name(); }
    [[noreturn]] void refuse(const std::string& why) const { engine::refuse_unprinted(output, where(), why.c_str()); }
    // From the page's left (or top) edge to the line's start, in points.
    double offset(bool rows) const {
        const int32_t first = rows ? area.start_row : area.start_column;
        return lines_in_points(sheet->vevad(), rows, first, (rows ? row : column) - first);
    }
    double size(bool rows) const { return lines_in_points(sheet->vevad(), rows, rows ? row : column, 1); }
    bool holds_value(int32_t at_column) const {
        const engine::CellMap& cells = sheet->vevad().cells();
        const auto found = cells.find({row, at_column});
        return found != cells.end() && !found->second.empty();
    }
};

// A style's font prints only where it is the workbook's standard one (a
// sans of 11 points), which the page's font stands for.
void check_font(uint64_t style, const PrintedCell& at) {
    const uint64_t font = stored_child(style, kept<api::Style::get_Font>);
    if (!font) return;
    const int64_t size = stored_int(font, kept<api::Font::get_Size>);
    const double doubled = stored_double_or(font, kept<api::Font::get_DoubleSize>, 0);
    if (size != 0 && size != kFontSize) at.refuse("its font's size (Font.Size) is not the standard font's, which the page prints");
    if (doubled != 0 && doubled != kFontSize)
        at.refuse("its font's size (Font.DoubleSize) is not the standard font's, which the page prints");
    const std::optional<std::u16string> name = stored_text(font, kept<api::Font::get_Name>);
    if (name && *name != kDefaultFontName) at.refuse("its font (Font.Name) is not the standard font, which the page prints");
}

void check_style(const engine::Cell& cell, const PrintedCell& at) {
    refuse_undrawn_cell(cell, at.where(), at.output);
    const uint64_t style = shown_style(cell);
    if (style) check_font(style, at);
}

// Where a left-aligned text wider than its cell ends, it runs over the
// cells to its right, which must hold nothing.
void check_run(const PrintedCell& at, double left, double right) {
    double edge = left + at.size(false);
    for (int32_t column = at.column + 1; edge < right && column <= at.area.end_column; ++column) {
        if (at.holds_value(column))
            at.refuse("its text would run over cell " + engine::cell_index_to_name(at.row, column) +
                      ", and the engine cuts no text short");
        edge += lines_in_points(at.sheet->vevad(), false, column, 1);
    }
}

engine::PlacedText placed(const PrintedCell& at, const std::string& text, engine::CellValueType type,
                          const engine::PrintedPage& page) {
    const double width = text_width(text), left = at.offset(false), cell = at.size(false);
    const double top = at.offset(true), height = at.size(true);
    if (height < kFontSize) at.refuse("its row is lower than its text, and the engine cuts no text short");
    double x = left + kPadding;
    if (type == engine::CellValueType::IsNumeric || type == engine::CellValueType::IsDateTime) {
        if (width + 2 * kPadding > cell) at.refuse("its number is wider than its cell, and the engine lays out no other");
        x = left + cell - kPadding - width;
    } else if (type == engine::CellValueType::IsBool || type == engine::CellValueType::IsError) {
        if (width + 2 * kPadding > cell) at.refuse("its value is wider than its cell, and the engine lays out no other");
        x = left + (cell - width) / 2;
    } else {
        check_run(at, left, x + width);
    }
    const engine::PageMargins& margins = page.margins;
    if (x + width > (page.width_inches - margins.left - margins.right) * kPointsPerInch ||
        top + height > (page.height_inches - margins.top - margins.bottom) * kPointsPerInch)
        at.refuse("it would run off its page, which the engine cuts only at manual page breaks");
    return {margins.left * kPointsPerInch + x, margins.top * kPointsPerInch + top + height - kFontSize * kDescent - 1,
            kFontSize, text};
}

std::vector<engine::PlacedText> page_texts(const engine::WorksheetPtr& sheet, const engine::CellArea& area,
                                           const engine::PrintedPage& page, const engine::PrintedOutput& output) {
    std::vector<engine::PlacedText> out;
    const engine::Vevad& grid = sheet->vevad();
    // Cells are kept in row order: only the rows of the page are walked.
    const engine::CellMap& cells = grid.cells();
    for (auto it = cells.lower_bound({area.start_row, area.start_column});
         it != cells.end() && it->first.first <= area.end_row; ++it) {
        const auto& [key, data] = *it;
        if (!area.contains(key.first, key.second) || data.empty()) continue;
        if (grid.rows().hidden(key.first) || grid.columns().hidden(key.second)) continue;
        const PrintedCell at{sheet, area, output, key.first, key.second};
        if (at.size(false) <= 0 || at.size(true) <= 0) continue;  // a line of no size shows nothing
        if (engine::is_empty(data.value)) at.refuse("it holds a formula with no value, and no formula is calculated");
        const engine::Cell cell(sheet, key.first, key.second);
        check_style(cell, at);
        const std::string text = shown_text(cell);
        if (text.empty()) continue;
        if (text.find_first_of("\r\n") != std::string::npos)
            at.refuse("its text runs onto more lines than one, and the engine lays out no line of it");
        out.push_back(placed(at, text, engine::value_type(data.value), page));
    }
    return out;
}

struct Registrar {
    Registrar() { engine::set_text_reader(page_texts); }
} g_registrar;

}  // namespace
