// Ranges answered from the engine: their place, size, values, copies and
// merges. What the stand-in cannot do for a range (unions, borders drawn
// around it, filling series, transposing, writing it as JSON or HTML) is
// refused rather than answered with defaults that contradict its cells.
#include <algorithm>
#include <cmath>

#include "../adapter/cell_formats.h"
#include "../adapter/converted_texts.h"
#include "../adapter/engine_values.h"
#include "../../engine/typed_formats.h"
#include "../core/logged.h"
#include "../core/refusals.h"
#include "attachment_copies.h"
#include "cell_copies.h"
#include "cell_views.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

// Runs the operation on the range; the fallback answers when it raised.
template <class R, class F>
R on_range(RangeObject* object, R fallback, F&& operation) {
    return answer<R>(fallback, [&] { return operation(*object); });
}

template <class F>
void edit(RangeObject* object, F&& operation) {
    on_range(object, 0, [&](RangeObject& r) {
        operation(r);
        return 0;
    });
}

ClrHandle range_handle(const RangeObject& r, engine::Range range) { return new_handle(new RangeObject(r.book, std::move(range))); }
ClrHandle cell_handle(const RangeObject& r, engine::Cell cell) { return new_handle(new CellObject(r.book, std::move(cell))); }

// The other range of a two-range member; a null one is an ArgumentNullException.
const engine::Range& other_range(ClrHandle handle) {
    if (!handle) engine::fail(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'range')");
    RangeObject* other = target<RangeObject>(handle);
    if (!other) throw PythonErrorPending{};
    return other->range;
}

// ---- values --------------------------------------------------------------
// A new Python list of `count` objects, the new reference make(i) gives
// for each, written straight into the list.
template <class F>
ClrPyObject python_list(size_t count, F&& make) {
    ClrPyObject list = nullptr;
    ClrPyObject* items = ucol().create_fast_list(static_cast<int32_t>(count), &list);
    if (!items) throw PythonErrorPending{};
    try {
        for (size_t i = 0; i < count; ++i) olist().set_fast_item(items, static_cast<intptr_t>(i), make(i));
    } catch (...) {
        py_decref(list);  // the slots not yet written are empty
        throw;
    }
    return list;
}

// One value for a one-cell range; otherwise a list of rows, each a list.
ClrPyObject get_value(RangeObject* object) {
    return on_range<ClrPyObject>(object, nullptr, [](RangeObject& r) -> ClrPyObject {
        engine::ValueBlock block = r.range.values();
        if (block.size() == 1 && block[0].size() == 1) return py_value(block[0][0]);
        return python_list(block.size(), [&](size_t row) {
            const std::vector<engine::CellValue>& line = block[row];
            return python_list(line.size(), [&](size_t column) { return py_value(line[column]); });
        });
    });
}

// The values of a list or tuple record, each read as a cell value bound
// for the cells of the row from `first` on.
std::vector<engine::CellValue> line_of(const VariantArg* record, CellPlace first) {
    VariantArg container{record->kind == 15 ? 2 : 3, 0, record->value};
    return read_elements(&container, "value", [&](const VariantArg* item) {
        const engine::CellValue value = cell_value_of(item, first);
        first = first.next(false);
        return value;
    });
}

std::string counted(size_t count, const char* unit) { return std::to_string(count) + " " + unit + (count == 1 ? "" : "s"); }

// A block of values must cover the range exactly: a list of another shape
// would drop values or leave old ones beside the new, so it is refused
// before anything is written.
void check_shape(const engine::Range& range, const engine::ValueBlock& block) {
    const size_t rows = size_t(range.row_count()), columns = size_t(range.column_count());
    std::string problem;
    if (block.size() != rows) problem = "it has " + counted(block.size(), "row");
    for (size_t i = 0; problem.empty() && i < block.size(); ++i)
        if (block[i].size() != columns) problem = "its row " + std::to_string(i) + " has " + counted(block[i].size(), "value");
    if (problem.empty()) return;
    engine::fail(engine::exception_types::kArgument, "The list of rows does not fit the range " + range.address() + " of " +
                                                         counted(rows, "row") + " and " + counted(columns, "column") + ": " +
                                                         problem + ". (Parameter 'value')");
}

// A list of rows (a row that is no list is a row of one value) fills the
// range cell by cell; any other value goes into every cell of the range.
// Each text is measured against the cell it goes to as it is read, before
// it is copied.
void set_value(RangeObject* object, const VariantArg* v) {
    edit(object, [&](RangeObject& r) {
        engine::LentText given;
        if (lent_string(v, given)) r.range.check_held(given);
        if (!v || (v->kind != 15 && v->kind != 16)) return r.range.set_value(cell_value_of(v));
        engine::ValueBlock block;
        VariantArg outer{v->kind == 15 ? 2 : 3, 0, v->value};
        CellPlace first{&r.range.worksheet()->vevad(), r.range.first_row(), r.range.first_column()};
        read_elements(&outer, "value", [&](const VariantArg* row) {
            if (row->kind == 15 || row->kind == 16)
                block.push_back(line_of(row, first));
            else
                block.push_back({cell_value_of(row, first)});
            first = first.next(true);
            return engine::CellValue();
        });
        check_shape(r.range, block);
        r.range.worksheet()->vevad().write_block(r.range.first_row(), r.range.first_column(), block);
    });
}
// With the style flag, every cell takes the format of a converted
// percentage, date or time, as one cell's PutValue gives it.
// A text, kept as it is or as a converted one that stays a text, is
// measured where the script keeps it, before it is copied into every cell;
// a converted one is read there too (converted_texts.h).
void put_value(RangeObject* object, const PyStringArg* v, bool converted, bool set_style) {
    edit(object, [&](RangeObject& r) {
        const bool date1904 = r.range.worksheet()->vevad().uses_1904_dates();
        const std::optional<ConvertedText> read = converted ? converted_text(v, date1904) : std::nullopt;
        if (!read) r.range.check_held(lent(v));
        const std::optional<std::string> text = read ? std::nullopt : text_of(v);
        const engine::CellValue value = read ? read->value : text ? engine::CellValue(*text) : engine::CellValue();
        r.range.set_value(value);
        std::optional<int32_t> format = read && set_style ? engine::typed_number_format(read->typed, value) : std::nullopt;
        for (int32_t row = 0; format && row < r.range.row_count(); ++row)
            for (int32_t column = 0; column < r.range.column_count(); ++column)
                give_number_format(r.range.get(row, column), r.book, *format);
    });
}

// ---- place ------------------------------------------------------------------
int32_t row_count(RangeObject* object) { return on_range(object, 0, [](RangeObject& r) { return r.range.row_count(); }); }
int32_t column_count(RangeObject* object) {
    return on_range(object, 0, [](RangeObject& r) { return r.range.column_count(); });
}
int32_t first_row(RangeObject* object) { return on_range(object, 0, [](RangeObject& r) { return r.range.first_row(); }); }
int32_t first_column(RangeObject* object) {
    return on_range(object, 0, [](RangeObject& r) { return r.range.first_column(); });
}
ClrPyObject address(RangeObject* object) {
    return on_range<ClrPyObject>(object, nullptr, [](RangeObject& r) { return py_text(r.range.address()); });
}
ClrPyObject refers_to(RangeObject* object) {
    return on_range<ClrPyObject>(object, nullptr, [](RangeObject& r) { return py_text(r.range.refers_to()); });
}
ClrHandle worksheet(RangeObject* object) {
    return on_range<ClrHandle>(object, nullptr,
                               [](RangeObject& r) { return new_handle(new SheetObject(r.book, r.range.worksheet())); });
}
ClrHandle entire_row(RangeObject* object) {
    return on_range<ClrHandle>(object, nullptr, [](RangeObject& r) { return range_handle(r, r.range.entire_row()); });
}
ClrHandle entire_column(RangeObject* object) {
    return on_range<ClrHandle>(object, nullptr,
                               [](RangeObject& r) { return range_handle(r, r.range.entire_column()); });
}
ClrHandle get_cell(RangeObject* object, int32_t row, int32_t column) {
    return on_range<ClrHandle>(object, nullptr,
                               [&](RangeObject& r) { return cell_handle(r, r.range.get(row, column)); });
}
// Nothing for a cell that holds no data.
ClrHandle get_cell_or_null(RangeObject* object, int32_t row, int32_t column) {
    return on_range<ClrHandle>(object, nullptr,
                               [&](RangeObject& r) -> ClrHandle {
                                   engine::Cell cell = r.range.get(row, column);
                                   if (!r.range.worksheet()->vevad().find(cell.row(), cell.column())) return nullptr;
                                   return cell_handle(r, cell);
                               });
}
ClrHandle get_offset(RangeObject* object, int32_t row, int32_t column) {
    return on_range<ClrHandle>(object, nullptr,
                               [&](RangeObject& r) { return range_handle(r, r.range.offset(row, column)); });
}
bool is_blank(RangeObject* object) { return on_range(object, false, [](RangeObject& r) { return r.range.is_blank(); }); }
bool is_intersect(RangeObject* object, ClrHandle other) {
    return on_range(object, false,
                    [&](RangeObject& r) { return r.range.is_intersect(other_range(other)); });
}
ClrHandle intersect(RangeObject* object, ClrHandle other) {
    return on_range<ClrHandle>(object, nullptr, [&](RangeObject& r) -> ClrHandle {
        std::optional<engine::Range> common = r.range.intersect(other_range(other));
        return common ? range_handle(r, *common) : nullptr;
    });
}

// The smallest area around the range bounded by empty rows and columns (or
// the sheet's edges): it grows while a cell with data touches it, diagonals
// included.
engine::CellArea current_region_of(const engine::Range& range) {
    engine::CellArea area = range.area();
    const engine::CellMap& cells = range.worksheet()->vevad().cells();
    for (bool grown = true; grown;) {
        grown = false;
        for (const auto& [key, data] : cells) {
            const auto [row, column] = key;
            const bool near = row >= area.start_row - 1 && row <= area.end_row + 1 && column >= area.start_column - 1 &&
                              column <= area.end_column + 1;
            const bool inside = row >= area.start_row && row <= area.end_row && column >= area.start_column &&
                                column <= area.end_column;
            if (!near || inside || data.empty()) continue;
            area.start_row = std::min(area.start_row, row);
            area.end_row = std::max(area.end_row, row);
            area.start_column = std::min(area.start_column, column);
            area.end_column = std::max(area.end_column, column);
            grown = true;
        }
    }
    return area;
}
ClrHandle current_region(RangeObject* object) {
    return on_range<ClrHandle>(object, nullptr,
                               [](RangeObject& r) { return range_handle(r, engine::Range(r.range.worksheet(), current_region_of(r.range))); });
}

// ---- size in points -----------------------------------------------------------
template <class F>
double measure(RangeObject* object, F&& f) {
    return on_range(object, 0.0, [&](RangeObject& r) { return f(r.range, r.range.worksheet()->vevad()); });
}
double left(RangeObject* object) {
    return measure(object, [](const engine::Range& r, const engine::Vevad& g) {
        return g.columns().room(0, r.first_column());
    });
}
double top(RangeObject* object) {
    return measure(object, [](const engine::Range& r, const engine::Vevad& g) {
        return g.rows().room(0, r.first_row());
    });
}
double width(RangeObject* object) {
    return measure(object, [](const engine::Range& r, const engine::Vevad& g) {
        return g.columns().room(r.first_column(), r.column_count());
    });
}
double height(RangeObject* object) {
    return measure(object, [](const engine::Range& r, const engine::Vevad& g) {
        return g.rows().room(r.first_row(), r.row_count());
    });
}

// ---- edits ---------------------------------------------------------------------
void copy_all(RangeObject& r, const engine::Range& from) { copy_cells(from, r.range, "Range.Copy"); }

void copy_000(RangeObject* object, ClrHandle source, ClrHandle options) {
    edit(object, [&](RangeObject& r) {
        const engine::Range& from = other_range(source);
        if (!paste_part(from, r.range, paste_type_of(options, "Range.Copy"), "Range.Copy")) copy_all(r, from);
    });
}
void copy_001(RangeObject* object, ClrHandle source) {
    edit(object, [&](RangeObject& r) { copy_all(r, other_range(source)); });
}
// The values and formulas alone: the styles stay, and so do the days
// their numbers show.
void copy_data(RangeObject* object, ClrHandle source) {
    edit(object, [&](RangeObject& r) {
        const engine::Range& from = other_range(source);
        check_cells_between_books(*from.worksheet(), from.area(), *r.range.worksheet(), false, "Range.CopyData");
        r.range.copy(from);
    });
}
// The source's values as they are kept, a formula's last value included.
void copy_value(RangeObject* object, ClrHandle source) {
    edit(object, [&](RangeObject& r) { paste_values(other_range(source), r.range, "Range.CopyValue"); });
}
void merge(RangeObject* object) { edit(object, [](RangeObject& r) { r.range.merge(); }); }
void un_merge(RangeObject* object) { edit(object, [](RangeObject& r) { r.range.un_merge(); }); }
void move_to(RangeObject* object, int32_t row, int32_t column) {
    edit(object, [&](RangeObject& r) { r.range.move_to(row, column); });
}

// ---- what the stand-in does not do for a range ----------------------------------
constexpr char kNoUnions[] = "The stand-in does not make union ranges.";
constexpr char kNoBorders[] =
    "The stand-in does not draw borders around or inside a range; give its cells a style with borders.";
constexpr char kNoSeries[] = "The stand-in does not fill series.";
constexpr char kNoTranspose[] = "The stand-in does not transpose ranges.";
constexpr char kNoJson[] = "The stand-in does not write a range as JSON itself; JsonUtility.export_range_to_json does.";
constexpr char kNoHtml[] = "The stand-in does not write ranges as HTML.";

const std::vector<Behaviour> kEntries = {
    logged<api::Range::get_CurrentRegion, current_region>(), logged<api::Range::get_Left, left>(),
    logged<api::Range::get_Top, top>(),                  logged<api::Range::get_Width, width>(),
    logged<api::Range::get_Height, height>(),            logged<api::Range::CopyValue_000, copy_value>(),
    refuse<api::Range::UnionRang_000, kNoUnions>(),     refuse<api::Range::Union_000, kNoUnions>(),
    refuse<api::Range::AutoFill_000, kNoSeries>(),      refuse<api::Range::AutoFill_001, kNoSeries>(),
    refuse<api::Range::Transpose_000, kNoTranspose>(),  refuse<api::Range::SetOutlineBorders_000, kNoBorders>(),
    refuse<api::Range::SetOutlineBorders_001, kNoBorders>(), refuse<api::Range::SetOutlineBorders_002, kNoBorders>(),
    refuse<api::Range::SetOutlineBorder_000, kNoBorders>(),  refuse<api::Range::SetOutlineBorder_001, kNoBorders>(),
    refuse<api::Range::SetInsideBorders_000, kNoBorders>(),
    refuse<api::Range::ToJson_000, kNoJson>(),
    refuse<api::Range::ToHtml_000, kNoHtml>(),
    logged<api::Range::get_Value, get_value>(),          logged<api::Range::set_Value, set_value>(),
    logged<api::Range::PutValue_000, put_value>(),  logged<api::Range::get_RowCount, row_count>(),
    logged<api::Range::get_ColumnCount, column_count>(), logged<api::Range::get_FirstRow, first_row>(),
    logged<api::Range::get_FirstColumn, first_column>(), logged<api::Range::get_Address, address>(),
    logged<api::Range::get_RefersTo, refers_to>(),       logged<api::Range::get_Worksheet, worksheet>(),
    logged<api::Range::get_EntireRow, entire_row>(),     logged<api::Range::get_EntireColumn, entire_column>(),
    logged<api::Range::Get_000, get_cell>(),        logged<api::Range::GetCellOrNull_000, get_cell_or_null>(),
    logged<api::Range::GetOffset_000, get_offset>(), logged<api::Range::IsBlank_000, is_blank>(),
    logged<api::Range::IsIntersect_000, is_intersect>(), logged<api::Range::Intersect_000, intersect>(),
    logged<api::Range::Copy_000, copy_000>(paste_options_read()),       logged<api::Range::Copy_001, copy_001>(),
    logged<api::Range::CopyData_000, copy_data>(),  logged<api::Range::Merge_000, merge>(),
    logged<api::Range::UnMerge_000, un_merge>(),    logged<api::Range::MoveTo_000, move_to>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace

void standin::copy_cells(const engine::Range& from, engine::Range to, const char* member) {
    refuse_copying_rules(from.worksheet()->vevad(), from.area(), to.worksheet()->vevad(), to.first_row(),
                         to.first_column(), member);
    const int32_t down = to.first_row() - from.first_row(), across = to.first_column() - from.first_column();
    const CellCopy copy{*from.worksheet(), from.area(), *to.worksheet(), down, across};
    check_attachment_copies(copy, member);
    check_cells_between_books(*from.worksheet(), from.area(), *to.worksheet(), true, member);
    AttachmentCopy attachments(copy);
    to.copy(from);
    copy_cell_styles(from, to);
    bring_named_styles(*from.worksheet(), from.area(), to.worksheet()->workbook());
    attachments.place();
}

double standin::lines_in_points(const engine::Vevad& grid, bool rows, int32_t first, int32_t count) {
    return (rows ? grid.rows() : grid.columns()).room(first, count);
}

int32_t standin::lines_in_pixels(const engine::Vevad& grid, bool rows, int32_t first, int32_t count) {
    return lines_in_pixels(rows ? grid.rows() : grid.columns(), first, count);
}

int32_t standin::lines_in_pixels(const engine::LineSizes& lines, int32_t first, int32_t count) {
    return static_cast<int32_t>(std::lround(lines.room(first, count) * 4.0 / 3.0));
}
