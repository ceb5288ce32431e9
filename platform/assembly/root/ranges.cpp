// Ranges answered from the engine: their place, values, copies and merges.
#include "../core/engine_values.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kRange = api::Range::delegate;

template <class R, class Args, class F>
R on_range(const char* member, ClrHandle self, Args&& args, R fallback, F&& operation) {
    if (entered(kRange, member, self, args)) return fallback;
    RangeObject* object = target<RangeObject>(self);
    if (!object) return fallback;
    return answer<R>(fallback, [&] { return operation(*object); });
}

template <class Args, class F>
void edit(const char* member, ClrHandle self, Args&& args, F&& operation) {
    on_range(member, self, args, 0, [&](RangeObject& r) {
        operation(r);
        return 0;
    });
}

ClrHandle range_handle(const RangeObject& r, engine::Range range) { return new_handle(new RangeObject(r.book, std::move(range))); }
ClrHandle cell_handle(const RangeObject& r, engine::Cell cell) { return new_handle(new CellObject(r.book, std::move(cell))); }

// The other range of a two-range member; a null one is an ArgumentNullException.
const engine::Range& other_range(ClrHandle handle) {
    if (!handle) engine::fail("System.ArgumentNullException", "Value cannot be null. (Parameter 'range')");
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
ClrPyObject get_value(ClrHandle s) {
    return on_range<ClrPyObject>(api::Range::get_Value::member, s, no_args, nullptr, [](RangeObject& r) -> ClrPyObject {
        engine::ValueBlock block = r.range.values();
        if (block.size() == 1 && block[0].size() == 1) return py_value(block[0][0]);
        return python_list(block.size(), [&](size_t row) {
            const std::vector<engine::CellValue>& line = block[row];
            return python_list(line.size(), [&](size_t column) { return py_value(line[column]); });
        });
    });
}

// The values of a list or tuple record, each read as a cell value.
std::vector<engine::CellValue> line_of(const VariantArg* record) {
    VariantArg container{record->kind == 15 ? 2 : 3, 0, record->value};
    return read_elements(&container, "value", cell_value_of);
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
void set_value(ClrHandle s, const VariantArg* v) {
    edit(api::Range::set_Value::member, s, [&] { return Shown{show(v)}; }, [&](RangeObject& r) {
        if (!v || (v->kind != 15 && v->kind != 16)) return r.range.set_value(cell_value_of(v));
        engine::ValueBlock block;
        VariantArg outer{v->kind == 15 ? 2 : 3, 0, v->value};
        read_elements(&outer, "value", [&](const VariantArg* row) {
            if (row->kind == 15 || row->kind == 16)
                block.push_back(line_of(row));
            else
                block.push_back({cell_value_of(row)});
            return engine::CellValue();
        });
        check_shape(r.range, block);
        r.range.worksheet()->vevad().write_block(r.range.first_row(), r.range.first_column(), block);
    });
}
void put_value(ClrHandle s, const PyStringArg* v, bool converted, bool set_style) {
    std::optional<std::string> text = text_of(v);
    edit(api::Range::PutValue_000::member, s, [&] { return Shown{show(v), show_bool(converted), show_bool(set_style)}; }, [&](RangeObject& r) {
        r.range.set_value(!text ? engine::CellValue() : converted ? engine::convert_text(*text) : engine::CellValue(*text));
    });
}

// ---- place ------------------------------------------------------------------
int32_t row_count(ClrHandle s) { return on_range(api::Range::get_RowCount::member, s, no_args, 0, [](RangeObject& r) { return r.range.row_count(); }); }
int32_t column_count(ClrHandle s) {
    return on_range(api::Range::get_ColumnCount::member, s, no_args, 0, [](RangeObject& r) { return r.range.column_count(); });
}
int32_t first_row(ClrHandle s) { return on_range(api::Range::get_FirstRow::member, s, no_args, 0, [](RangeObject& r) { return r.range.first_row(); }); }
int32_t first_column(ClrHandle s) {
    return on_range(api::Range::get_FirstColumn::member, s, no_args, 0, [](RangeObject& r) { return r.range.first_column(); });
}
ClrPyObject address(ClrHandle s) {
    return on_range<ClrPyObject>(api::Range::get_Address::member, s, no_args, nullptr, [](RangeObject& r) { return py_text(r.range.address()); });
}
ClrPyObject refers_to(ClrHandle s) {
    return on_range<ClrPyObject>(api::Range::get_RefersTo::member, s, no_args, nullptr, [](RangeObject& r) { return py_text(r.range.refers_to()); });
}
ClrHandle worksheet(ClrHandle s) {
    return on_range<ClrHandle>(api::Range::get_Worksheet::member, s, no_args, nullptr,
                               [](RangeObject& r) { return new_handle(new SheetObject(r.book, r.range.worksheet())); });
}
ClrHandle entire_row(ClrHandle s) {
    return on_range<ClrHandle>(api::Range::get_EntireRow::member, s, no_args, nullptr, [](RangeObject& r) { return range_handle(r, r.range.entire_row()); });
}
ClrHandle entire_column(ClrHandle s) {
    return on_range<ClrHandle>(api::Range::get_EntireColumn::member, s, no_args, nullptr,
                               [](RangeObject& r) { return range_handle(r, r.range.entire_column()); });
}
ClrHandle get_cell(ClrHandle s, int32_t row, int32_t column) {
    return on_range<ClrHandle>(api::Range::Get_000::member, s, [&] { return Shown{show_int(row), show_int(column)}; }, nullptr,
                               [&](RangeObject& r) { return cell_handle(r, r.range.get(row, column)); });
}
// Nothing for a cell that holds no data.
ClrHandle get_cell_or_null(ClrHandle s, int32_t row, int32_t column) {
    return on_range<ClrHandle>(api::Range::GetCellOrNull_000::member, s, [&] { return Shown{show_int(row), show_int(column)}; }, nullptr,
                               [&](RangeObject& r) -> ClrHandle {
                                   engine::Cell cell = r.range.get(row, column);
                                   if (!r.range.worksheet()->vevad().find(cell.row(), cell.column())) return nullptr;
                                   return cell_handle(r, cell);
                               });
}
ClrHandle get_offset(ClrHandle s, int32_t row, int32_t column) {
    return on_range<ClrHandle>(api::Range::GetOffset_000::member, s, [&] { return Shown{show_int(row), show_int(column)}; }, nullptr,
                               [&](RangeObject& r) { return range_handle(r, r.range.offset(row, column)); });
}
bool is_blank(ClrHandle s) { return on_range(api::Range::IsBlank_000::member, s, no_args, false, [](RangeObject& r) { return r.range.is_blank(); }); }
bool is_intersect(ClrHandle s, ClrHandle other) {
    return on_range(api::Range::IsIntersect_000::member, s, [&] { return Shown{show_handle(other)}; }, false,
                    [&](RangeObject& r) { return r.range.is_intersect(other_range(other)); });
}
ClrHandle intersect(ClrHandle s, ClrHandle other) {
    return on_range<ClrHandle>(api::Range::Intersect_000::member, s, [&] { return Shown{show_handle(other)}; }, nullptr, [&](RangeObject& r) -> ClrHandle {
        std::optional<engine::Range> common = r.range.intersect(other_range(other));
        return common ? range_handle(r, *common) : nullptr;
    });
}

// ---- edits ---------------------------------------------------------------------
// Paste options carry nothing in the stand-in.
void copy_000(ClrHandle s, ClrHandle source, ClrHandle options) {
    edit(api::Range::Copy_000::member, s, [&] { return Shown{show_handle(source), show_handle(options)}; },
         [&](RangeObject& r) { r.range.copy(other_range(source)); });
}
void copy_001(ClrHandle s, ClrHandle source) {
    edit(api::Range::Copy_001::member, s, [&] { return Shown{show_handle(source)}; }, [&](RangeObject& r) { r.range.copy(other_range(source)); });
}
void copy_data(ClrHandle s, ClrHandle source) {
    edit(api::Range::CopyData_000::member, s, [&] { return Shown{show_handle(source)}; }, [&](RangeObject& r) { r.range.copy(other_range(source)); });
}
void merge(ClrHandle s) { edit(api::Range::Merge_000::member, s, no_args, [](RangeObject& r) { r.range.merge(); }); }
void un_merge(ClrHandle s) { edit(api::Range::UnMerge_000::member, s, no_args, [](RangeObject& r) { r.range.un_merge(); }); }
void move_to(ClrHandle s, int32_t row, int32_t column) {
    edit(api::Range::MoveTo_000::member, s, [&] { return Shown{show_int(row), show_int(column)}; }, [&](RangeObject& r) { r.range.move_to(row, column); });
}

const Behaviour kEntries[] = {
    override<api::Range::get_Value>(get_value),          override<api::Range::set_Value>(set_value),
    override<api::Range::PutValue_000>(put_value),  override<api::Range::get_RowCount>(row_count),
    override<api::Range::get_ColumnCount>(column_count), override<api::Range::get_FirstRow>(first_row),
    override<api::Range::get_FirstColumn>(first_column), override<api::Range::get_Address>(address),
    override<api::Range::get_RefersTo>(refers_to),       override<api::Range::get_Worksheet>(worksheet),
    override<api::Range::get_EntireRow>(entire_row),     override<api::Range::get_EntireColumn>(entire_column),
    override<api::Range::Get_000>(get_cell),        override<api::Range::GetCellOrNull_000>(get_cell_or_null),
    override<api::Range::GetOffset_000>(get_offset), override<api::Range::IsBlank_000>(is_blank),
    override<api::Range::IsIntersect_000>(is_intersect), override<api::Range::Intersect_000>(intersect),
    override<api::Range::Copy_000>(copy_000),       override<api::Range::Copy_001>(copy_001),
    override<api::Range::CopyData_000>(copy_data),  override<api::Range::Merge_000>(merge),
    override<api::Range::UnMerge_000>(un_merge),    override<api::Range::MoveTo_000>(move_to),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
