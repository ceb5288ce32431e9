// The heights of a grid's rows and the widths of its columns in every unit
// the grid's members speak, over the one size the engine keeps per line:
// points for a row, characters for a column, whose pixels the engine's one
// rule reads either way (engine/line_sizes.h); a pixel is 1/96 inch, a
// point 1/72 inch. Hiding keeps a line's size, which comes back when it is shown;
// what the sheet's view shows of a hidden line (its view size, its size not
// asked as the original one) is 0. The standard sizes read in every unit
// from the one the engine keeps. Every change of the sizes goes through
// change_line_sizes, which what stands on the lines may refuse first.
// The outline groups are kept per line beside the sizes.
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>

#include "../../engine/line_sizes.h"
#include "../core/logged.h"
#include "../adapter/engine_objects.h"
#include "line_size_watches.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

// The values of VevadUnitType.
enum Unit : int32_t { kPixel = 1, kPoint = 2, kInch = 4, kCm = 6, kCharacter = 7 };

double points_to_pixels(double points) { return points * 96.0 / 72.0; }
double pixels_to_points(double pixels) { return pixels * 72.0 / 96.0; }

double row_in(double points, int32_t unit) {
    switch (unit) {
        case kPixel: return std::floor(points_to_pixels(points) + 0.5);
        case kPoint: return points;
        case kInch: return points / 72.0;
        case kCm: return points / 72.0 * 2.54;
        case kCharacter: return engine::column_characters(points_to_pixels(points));
    }
    engine::fail(engine::exception_types::kArgumentOutOfRange, "No VevadUnitType has the value " + std::to_string(unit));
}
double column_in(double characters, int32_t unit) {
    const double pixels = engine::column_pixels(characters);
    switch (unit) {
        case kPixel: return pixels;
        case kPoint: return pixels_to_points(pixels);
        case kInch: return pixels / 96.0;
        case kCm: return pixels / 96.0 * 2.54;
        case kCharacter: return characters;
    }
    engine::fail(engine::exception_types::kArgumentOutOfRange, "No VevadUnitType has the value " + std::to_string(unit));
}

// Runs the operation on the grid; the fallback answers when it raised.
template <class R, class F>
R on_grid(VevadObject* object, R fallback, F&& operation) {
    return answer<R>(fallback, [&] { return operation(*object); });
}
template <class F>
void edit_grid(VevadObject* object, F&& operation) {
    on_grid(object, 0, [&](VevadObject& g) { return operation(g.grid()), 0; });
}
// `change` edits the sizes of the grid's rows (or columns) it is given, which
// what stands on them may refuse first.
template <bool Rows, class F>
void edit_lines(VevadObject* object, F&& change) {
    edit_grid(object, [&](engine::Vevad& g) { change_line_sizes(g, Rows, change); });
}
using Lines = engine::LineSizes;

// ---- rows -----------------------------------------------------------------------
// `viewed`: as the view shows the line, 0 while it is hidden.
double row_height_of(engine::Vevad& g, int32_t row, int32_t unit, bool viewed = false) {
    const double out = row_in(g.rows().size(row), unit);  // an unknown unit is refused whether or not the row shows
    return viewed && g.rows().hidden(row) ? 0.0 : out;
}
double get_row_height_000(VevadObject* object, int32_t row, bool original, int32_t unit) {
    return on_grid(object, 0.0, [&](VevadObject& g) { return row_height_of(g.grid(), row, unit, !original); });
}
double get_row_height_001(VevadObject* object, int32_t row) {
    return on_grid(object, 0.0, [&](VevadObject& g) { return row_height_of(g.grid(), row, kPoint); });
}
template <int32_t Unit, bool Viewed = false>
double row_height_in(VevadObject* object, int32_t row) {
    return on_grid(object, 0.0, [&](VevadObject& g) { return row_height_of(g.grid(), row, Unit, Viewed); });
}
int32_t get_row_height_pixel(VevadObject* object, int32_t row) {
    return on_grid(object, 0, [&](VevadObject& g) { return int32_t(row_height_of(g.grid(), row, kPixel)); });
}
void set_row_height(VevadObject* object, int32_t row, double points) {
    edit_lines<true>(object, [&](Lines& l) { l.set_size(row, points); });
}
void set_row_height_inch(VevadObject* object, int32_t row, double inches) {
    edit_lines<true>(object, [&](Lines& l) { l.set_size(row, inches * 72.0); });
}
void set_row_height_pixel(VevadObject* object, int32_t row, int32_t pixels) {
    edit_lines<true>(object, [&](Lines& l) { l.set_size(row, pixels_to_points(pixels)); });
}

// ---- columns ----------------------------------------------------------------------
double column_width_of(engine::Vevad& g, int32_t column, int32_t unit, bool viewed = false) {
    const double out = column_in(g.columns().size(column), unit);
    return viewed && g.columns().hidden(column) ? 0.0 : out;
}
double get_column_width_000(VevadObject* object, int32_t column, bool original, int32_t unit) {
    return on_grid(object, 0.0, [&](VevadObject& g) { return column_width_of(g.grid(), column, unit, !original); });
}
double get_column_width_001(VevadObject* object, int32_t column) {
    return on_grid(object, 0.0, [&](VevadObject& g) { return column_width_of(g.grid(), column, kCharacter); });
}
int32_t get_column_width_pixel_000(VevadObject* object, int32_t column) {
    return on_grid(object, 0, [&](VevadObject& g) { return int32_t(column_width_of(g.grid(), column, kPixel)); });
}
int32_t get_column_width_pixel_001(VevadObject* object, int32_t column, bool original) {
    return on_grid(object, 0, [&](VevadObject& g) { return int32_t(column_width_of(g.grid(), column, kPixel, !original)); });
}
int32_t get_view_column_width_pixel(VevadObject* object, int32_t column) {
    return on_grid(object, 0, [&](VevadObject& g) { return int32_t(column_width_of(g.grid(), column, kPixel, true)); });
}
double get_column_width_inch(VevadObject* object, int32_t column) {
    return on_grid(object, 0.0, [&](VevadObject& g) { return column_width_of(g.grid(), column, kInch); });
}
double get_column_original_width(VevadObject* object, int32_t column) {
    return on_grid(object, 0.0, [&](VevadObject& g) { return column_width_of(g.grid(), column, kPoint); });
}
void set_column_width(VevadObject* object, int32_t column, double width) {
    edit_lines<false>(object, [&](Lines& l) { l.set_size(column, width); });
}
void set_column_width_inch(VevadObject* object, int32_t column, double inches) {
    edit_lines<false>(object, [&](Lines& l) { l.set_size(column, engine::column_characters(inches * 96.0)); });
}
void set_column_width_pixel(VevadObject* object, int32_t column, int32_t pixels) {
    edit_lines<false>(object, [&](Lines& l) { l.set_size(column, engine::column_characters(pixels)); });
}
void set_view_column_width_pixel(VevadObject* object, int32_t column, int32_t pixels) {
    edit_lines<false>(object, [&](Lines& l) { l.set_size(column, engine::column_characters(pixels)); });
}

// Each line keeps its own setting, so a call that sets more lines than this
// at once is refused rather than made to hold a million of them.
constexpr int32_t kMostLinesAtOnce = 65536;

// The lines [first, first + count) with `size`: every line on the sheet and
// the size are checked before any line changes.
void check_lines(const engine::LineSizes& lines, int32_t first, int64_t count, const double* size) {
    if (count < 0) engine::fail(engine::exception_types::kArgumentOutOfRange, "The number of lines must not be negative.");
    if (count == 0) return;
    lines.check_index(first);
    lines.check_index(static_cast<int32_t>(std::min<int64_t>(first + count - 1, INT32_MAX)));
    if (size) lines.check_size(*size);
    if (count > kMostLinesAtOnce)
        engine::fail(engine::exception_types::kNotSupported, "The stand-in sets at most 65536 rows or columns at once.");
}

// ---- hiding ------------------------------------------------------------------------
// Lines [first, first + count) hidden, or shown with a new size.
void hide(engine::LineSizes& lines, int32_t first, int32_t count, bool hidden, const double* size) {
    check_lines(lines, first, count, size);
    for (int32_t i = 0; i < count; ++i) {
        if (size) lines.set_size(first + i, *size);
        lines.set_hidden(first + i, hidden);
    }
}
void hide_row(VevadObject* object, int32_t row) {
    edit_lines<true>(object, [&](Lines& l) { hide(l, row, 1, true, nullptr); });
}
void hide_rows(VevadObject* object, int32_t row, int32_t total) {
    edit_lines<true>(object, [&](Lines& l) { hide(l, row, total, true, nullptr); });
}
void unhide_row(VevadObject* object, int32_t row, double height) {
    edit_lines<true>(object, [&](Lines& l) { hide(l, row, 1, false, &height); });
}
void unhide_rows(VevadObject* object, int32_t row, int32_t total, double height) {
    edit_lines<true>(object, [&](Lines& l) { hide(l, row, total, false, &height); });
}
void hide_column(VevadObject* object, int32_t column) {
    edit_lines<false>(object, [&](Lines& l) { hide(l, column, 1, true, nullptr); });
}
void hide_columns(VevadObject* object, int32_t column, int32_t total) {
    edit_lines<false>(object, [&](Lines& l) { hide(l, column, total, true, nullptr); });
}
void unhide_column(VevadObject* object, int32_t column, double width) {
    edit_lines<false>(object, [&](Lines& l) { hide(l, column, 1, false, &width); });
}
void unhide_columns(VevadObject* object, int32_t column, int32_t total, double width) {
    edit_lines<false>(object, [&](Lines& l) { hide(l, column, total, false, &width); });
}
bool is_row_hidden(VevadObject* object, int32_t row) {
    return on_grid(object, false, [&](VevadObject& g) { return g.grid().rows().hidden(row); });
}
bool is_column_hidden(VevadObject* object, int32_t column) {
    return on_grid(object, false, [&](VevadObject& g) { return g.grid().columns().hidden(column); });
}

// ---- outline groups ------------------------------------------------------------------
// The lines [first, last] one level deeper; hidden ones are folded, and the
// line after them, which sums the group up, shows the group collapsed.
void group(engine::LineSizes& lines, int32_t first, int32_t last, bool hidden) {
    check_lines(lines, first, int64_t(last) - first + 1, nullptr);
    lines.group(first, last);
    if (!hidden) return;
    for (int32_t i = first; i <= last; ++i) lines.set_hidden(i, true);
    if (last < lines.last_index()) lines.set_collapsed(last + 1, true);
}
void ungroup(engine::LineSizes& lines, int32_t first, int32_t last, bool all) {
    check_lines(lines, first, int64_t(last) - first + 1, nullptr);
    lines.ungroup(first, last, all);
}
// The detail of the group holding `index` (its deepest level there) shown
// or hidden; a line in no group has none, and nothing changes.
void fold(engine::LineSizes& lines, int32_t index, bool hidden) {
    std::optional<std::pair<int32_t, int32_t>> group = lines.group_of(index);
    if (!group) return;
    for (int32_t i = group->first; i <= group->second; ++i) lines.set_hidden(i, hidden);
    if (group->second < lines.last_index()) lines.set_collapsed(group->second + 1, hidden);
}

void group_rows_000(VevadObject* object, int32_t first, int32_t last, bool hidden) {
    edit_lines<true>(object, [&](Lines& l) { group(l, first, last, hidden); });
}
void group_rows_001(VevadObject* object, int32_t first, int32_t last) {
    edit_lines<true>(object, [&](Lines& l) { group(l, first, last, false); });
}
void ungroup_rows_000(VevadObject* object, int32_t first, int32_t last, bool all) {
    edit_grid(object, [&](engine::Vevad& g) { ungroup(g.rows(), first, last, all); });
}
void ungroup_rows_001(VevadObject* object, int32_t first, int32_t last) {
    edit_grid(object, [&](engine::Vevad& g) { ungroup(g.rows(), first, last, false); });
}
void group_columns_000(VevadObject* object, int32_t first, int32_t last) {
    edit_lines<false>(object, [&](Lines& l) { group(l, first, last, false); });
}
void group_columns_001(VevadObject* object, int32_t first, int32_t last, bool hidden) {
    edit_lines<false>(object, [&](Lines& l) { group(l, first, last, hidden); });
}
void ungroup_columns(VevadObject* object, int32_t first, int32_t last) {
    edit_grid(object, [&](engine::Vevad& g) { ungroup(g.columns(), first, last, false); });
}
int32_t grouped_row_level(VevadObject* object, int32_t row) {
    return on_grid(object, 0, [&](VevadObject& g) { return int32_t(g.grid().rows().group_level(row)); });
}
int32_t grouped_column_level(VevadObject* object, int32_t column) {
    return on_grid(object, 0, [&](VevadObject& g) { return int32_t(g.grid().columns().group_level(column)); });
}
int32_t max_grouped_row_level(VevadObject* object) {
    return on_grid(object, 0, [](VevadObject& g) { return int32_t(g.grid().rows().max_group_level()); });
}
int32_t max_grouped_column_level(VevadObject* object) {
    return on_grid(object, 0, [](VevadObject& g) { return int32_t(g.grid().columns().max_group_level()); });
}
// `vertical` names the rows, as a vertical outline runs down the sheet.
void show_group_detail(VevadObject* object, bool vertical, int32_t index) {
    edit_grid(object, [&](engine::Vevad& g) { change_line_sizes(g, vertical, [&](Lines& l) { fold(l, index, false); }); });
}
void hide_group_detail(VevadObject* object, bool vertical, int32_t index) {
    edit_grid(object, [&](engine::Vevad& g) { change_line_sizes(g, vertical, [&](Lines& l) { fold(l, index, true); }); });
}

// ---- the standard sizes -------------------------------------------------------------
double standard_height(VevadObject* object) {
    return on_grid(object, 0.0, [](VevadObject& g) { return g.grid().rows().standard_size(); });
}
void set_standard_height(VevadObject* object, double points) {
    edit_lines<true>(object, [&](Lines& l) { l.set_standard_size(points); });
}
double standard_width(VevadObject* object) {
    return on_grid(object, 0.0, [](VevadObject& g) { return g.grid().columns().standard_size(); });
}
void set_standard_width(VevadObject* object, double width) {
    edit_lines<false>(object, [&](Lines& l) { l.set_standard_size(width); });
}
// The standard sizes in pixels and inches: what a line of the standard size
// reads in that unit, and set as the size that reads so.
template <class R, int32_t Unit, bool Rows>
R standard_in(VevadObject* object) {
    return on_grid(object, R(0), [](VevadObject& g) {
        const double size = Rows ? g.grid().rows().standard_size() : g.grid().columns().standard_size();
        const double out = Rows ? row_in(size, Unit) : column_in(size, Unit);
        return R(out);
    });
}
template <int32_t Unit, bool Rows, class V>
void set_standard_in(VevadObject* object, V value) {
    edit_lines<Rows>(object, [&](Lines& l) {
        const double pixels = Unit == kPixel ? double(value) : double(value) * 96.0;
        l.set_standard_size(Rows ? pixels_to_points(pixels) : engine::column_characters(pixels));
    });
}

// ---- a range's rows and columns: the first line answers, every line is set ------------
double range_row_height(RangeObject* r) {
    return answer(0.0, [&] { return r->range.worksheet()->vevad().rows().size(r->range.first_row()); });
}
double range_column_width(RangeObject* r) {
    return answer(0.0, [&] { return r->range.worksheet()->vevad().columns().size(r->range.first_column()); });
}
template <bool Rows>
void set_range_lines(RangeObject* r, double size) {
    answer_void([&] {
        const int32_t first = Rows ? r->range.first_row() : r->range.first_column();
        const int32_t count = Rows ? r->range.row_count() : r->range.column_count();
        change_line_sizes(r->range.worksheet()->vevad(), Rows, [&](Lines& lines) {
            check_lines(lines, first, count, &size);
            for (int32_t i = 0; i < count; ++i) lines.set_size(first + i, size);
        });
    });
}

const std::vector<Behaviour> kEntries = {
    logged<api::Vevad::GetRowHeight_000, get_row_height_000>(),
    logged<api::Vevad::GetRowHeight_001, get_row_height_001>(),
    logged<api::Vevad::GetRowHeightInch_000, row_height_in<kInch>>(),
    logged<api::Vevad::GetRowHeightPixel_000, get_row_height_pixel>(),
    logged<api::Vevad::GetViewRowHeight_000, row_height_in<kPoint, true>>(),
    logged<api::Vevad::GetViewRowHeightInch_000, row_height_in<kInch, true>>(),
    logged<api::Vevad::GetRowOriginalHeightPoint_000, row_height_in<kPoint>>(),
    logged<api::Vevad::SetRowHeight_000, set_row_height>(),
    logged<api::Vevad::SetRowHeightInch_000, set_row_height_inch>(),
    logged<api::Vevad::SetRowHeightPixel_000, set_row_height_pixel>(),
    logged<api::Vevad::GetColumnWidth_000, get_column_width_000>(),
    logged<api::Vevad::GetColumnWidth_001, get_column_width_001>(),
    logged<api::Vevad::GetColumnWidthPixel_000, get_column_width_pixel_000>(),
    logged<api::Vevad::GetColumnWidthPixel_001, get_column_width_pixel_001>(),
    logged<api::Vevad::GetViewColumnWidthPixel_000, get_view_column_width_pixel>(),
    logged<api::Vevad::GetColumnWidthInch_000, get_column_width_inch>(),
    logged<api::Vevad::GetColumnOriginalWidthPoint_000, get_column_original_width>(),
    logged<api::Vevad::SetColumnWidth_000, set_column_width>(),
    logged<api::Vevad::SetColumnWidthInch_000, set_column_width_inch>(),
    logged<api::Vevad::SetColumnWidthPixel_000, set_column_width_pixel>(),
    logged<api::Vevad::SetViewColumnWidthPixel_000, set_view_column_width_pixel>(),
    logged<api::Vevad::HideRow_000, hide_row>(),
    logged<api::Vevad::HideRows_000, hide_rows>(),
    logged<api::Vevad::UnhideRow_000, unhide_row>(),
    logged<api::Vevad::UnhideRows_000, unhide_rows>(),
    logged<api::Vevad::HideColumn_000, hide_column>(),
    logged<api::Vevad::HideColumns_000, hide_columns>(),
    logged<api::Vevad::UnhideColumn_000, unhide_column>(),
    logged<api::Vevad::UnhideColumns_000, unhide_columns>(),
    logged<api::Vevad::IsRowHidden_000, is_row_hidden>(),
    logged<api::Vevad::IsColumnHidden_000, is_column_hidden>(),
    logged<api::Vevad::GroupRows_000, group_rows_000>(),
    logged<api::Vevad::GroupRows_001, group_rows_001>(),
    logged<api::Vevad::UngroupRows_000, ungroup_rows_000>(),
    logged<api::Vevad::UngroupRows_001, ungroup_rows_001>(),
    logged<api::Vevad::GroupColumns_000, group_columns_000>(),
    logged<api::Vevad::GroupColumns_001, group_columns_001>(),
    logged<api::Vevad::UngroupColumns_000, ungroup_columns>(),
    logged<api::Vevad::GetGroupedRowOutlineLevel_000, grouped_row_level>(),
    logged<api::Vevad::GetGroupedColumnOutlineLevel_000, grouped_column_level>(),
    logged<api::Vevad::GetMaxGroupedRowOutlineLevel_000, max_grouped_row_level>(),
    logged<api::Vevad::GetMaxGroupedColumnOutlineLevel_000, max_grouped_column_level>(),
    logged<api::Vevad::ShowGroupDetail_000, show_group_detail>(),
    logged<api::Vevad::HideGroupDetail_000, hide_group_detail>(),
    logged<api::Vevad::get_StandardHeight, standard_height>(),
    logged<api::Vevad::set_StandardHeight, set_standard_height>(),
    logged<api::Vevad::get_StandardWidth, standard_width>(),
    logged<api::Vevad::set_StandardWidth, set_standard_width>(),
    logged<api::Vevad::get_StandardHeightPixels, standard_in<int32_t, kPixel, true>>(),
    logged<api::Vevad::set_StandardHeightPixels, set_standard_in<kPixel, true, int32_t>>(),
    logged<api::Vevad::get_StandardHeightInch, standard_in<double, kInch, true>>(),
    logged<api::Vevad::set_StandardHeightInch, set_standard_in<kInch, true, double>>(),
    logged<api::Vevad::get_StandardWidthPixels, standard_in<int32_t, kPixel, false>>(),
    logged<api::Vevad::set_StandardWidthPixels, set_standard_in<kPixel, false, int32_t>>(),
    logged<api::Vevad::get_StandardWidthInch, standard_in<double, kInch, false>>(),
    logged<api::Vevad::set_StandardWidthInch, set_standard_in<kInch, false, double>>(),
    logged<api::Range::get_RowHeight, range_row_height>(),
    logged<api::Range::set_RowHeight, set_range_lines<true>>(),
    logged<api::Range::get_ColumnWidth, range_column_width>(),
    logged<api::Range::set_ColumnWidth, set_range_lines<false>>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
