// Rows and columns of a grid and their collections, answered from the engine.
#include <set>

#include "engine_objects.h"

using namespace standin;

namespace {

// Answers calls on single rows and columns and on their collections. An entry function goes
// through on_row, on_rows, on_column or on, which add the type name and end in on_object, together
// with a callable for the arguments, a fallback result and the operation. Row, column and cell
// objects are made anew for a request from the book, the sheet and an index; the data itself stays
// with the sheet, so two handles for the same row see the same cells.
constexpr const char* kRow = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Row_71C82E40";
constexpr const char* kRows = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_RowColle_7F77575D";
constexpr const char* kColumn = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Column_BD541765";
constexpr const char* kColumns = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_ColumnCo_E38E5889";

// Item access: 0 with the element, 2 for an index off the sheet, -1 raised.
constexpr int32_t kItem = 0;
// Returned as a plain result, with no exception raised in the operation.
constexpr int32_t kOutOfRange = 2;
// Passed as the fallback of the item functions, so it is what remains when the operation gives no
// result.
constexpr int32_t kRaised = -1;

// args is a callable that builds the shown arguments, not a finished list, so on_object decides
// when to build them. R is deduced from fallback; a bare nullptr would make it std::nullptr_t,
// which is why callers returning handles write ClrHandle out.
template <class T, class R, class Args, class F>
R on(const char* type, const char* member, ClrHandle self, Args&& args, R fallback, F&& operation) {
    return on_object<T>(type, member, self, args, fallback, std::forward<F>(operation));
}

// Makes a cell object for a position without looking whether the sheet stores anything there.
ClrHandle cell_handle(const BookPtr& book, const engine::WorksheetPtr& sheet, int32_t row, int32_t column) {
    return new_handle(new CellObject(book, engine::Cell(sheet, row, column)));
}
// An empty optional becomes a null handle, which is how a row without data answers for its first
// and last cell.
ClrHandle optional_cell(const BookPtr& book, const std::optional<engine::Cell>& cell) {
    return cell ? new_handle(new CellObject(book, *cell)) : nullptr;
}

// ---- Row -------------------------------------------------------------------
template <class R, class Args, class F>
R on_row(const char* member, ClrHandle self, Args&& args, R fallback, F&& operation) {
    return on<RowObject>(kRow, member, self, args, fallback, std::forward<F>(operation));
}

// element is written only when kItem is returned; in the other cases the caller must not read it.
int32_t row_item(ClrHandle self, int32_t index, ClrHandle* element) {
    return on_row("btp_SqGetItem", self, [&] { return Shown{show_int(index)}; }, kRaised, [&](RowObject& r) {
        // Both ends are valid: 0 and kMaxColumn give a cell, kMaxColumn + 1 gives kOutOfRange. A
        // negative index is off the sheet too and does not count from the end.
        if (index < 0 || index > engine::kMaxColumn) return kOutOfRange;
        *element = cell_handle(r.book, r.sheet, r.row.index(), index);
        return kItem;
    });
}
// Unlike row_item there is no range test here; the index goes straight to engine::Cell.
ClrHandle row_cell_by_index(ClrHandle self, int32_t index) {
    return on_row<ClrHandle>("call_000_GetCellByIndex", self, [&] { return Shown{show_int(index)}; }, nullptr,
                             [&](RowObject& r) { return cell_handle(r.book, r.sheet, r.row.index(), index); });
}
ClrHandle row_cell_or_null(ClrHandle self, int32_t column) {
    return on_row<ClrHandle>("call_000_GetCellOrNull", self, [&] { return Shown{show_int(column)}; }, nullptr, [&](RowObject& r) -> ClrHandle {
        engine::Cell cell = r.row.get_cell(column);
        // The cell object exists for a position even without content, so the sheet's own lookup
        // decides. Null is an ordinary answer here, not an error.
        return r.sheet->vevad().find(cell.row(), cell.column()) ? new_handle(new CellObject(r.book, cell)) : nullptr;
    });
}
bool row_equals(ClrHandle self, ClrHandle other) {
    return on_row("call_000_Equals", self, [&] { return Shown{show_handle(other)}; }, false,
                  [&](RowObject& r) { return r.equals(object_of(other)); });
}
int32_t row_index(ClrHandle self) { return on_row("get_Index", self, no_args, 0, [](RowObject& r) { return r.row.index(); }); }
bool row_is_blank(ClrHandle self) { return on_row("get_IsBlank", self, no_args, false, [](RowObject& r) { return r.row.is_blank(); }); }
double row_height(ClrHandle self) { return on_row("get_Height", self, no_args, 0.0, [](RowObject& r) { return r.row.height(); }); }
void set_row_height(ClrHandle self, double value) {
    // The comma expression calls the setter and then yields 0, because the operation must return a
    // value of the fallback's type. The 0 is dropped.
    on_row("set_Height", self, [&] { return Shown{show_double(value)}; }, 0, [&](RowObject& r) { return r.row.set_height(value), 0; });
}
bool row_is_hidden(ClrHandle self) { return on_row("get_IsHidden", self, no_args, false, [](RowObject& r) { return r.row.is_hidden(); }); }
void set_row_hidden(ClrHandle self, bool value) {
    on_row("set_IsHidden", self, [&] { return Shown{show_bool(value)}; }, 0, [&](RowObject& r) { return r.row.set_hidden(value), 0; });
}
ClrHandle row_first_data_cell(ClrHandle self) {
    return on_row<ClrHandle>("get_FirstDataCell", self, no_args, nullptr,
                             [](RowObject& r) { return optional_cell(r.book, r.row.first_data_cell()); });
}
ClrHandle row_last_data_cell(ClrHandle self) {
    return on_row<ClrHandle>("get_LastDataCell", self, no_args, nullptr,
                             [](RowObject& r) { return optional_cell(r.book, r.row.last_data_cell()); });
}
// The stand-in keeps no formats, so the first and last cells are the data cells.
ClrHandle row_first_cell(ClrHandle self) {
    return on_row<ClrHandle>("get_FirstCell", self, no_args, nullptr,
                             [](RowObject& r) { return optional_cell(r.book, r.row.first_data_cell()); });
}
ClrHandle row_last_cell(ClrHandle self) {
    return on_row<ClrHandle>("get_LastCell", self, no_args, nullptr,
                             [](RowObject& r) { return optional_cell(r.book, r.row.last_data_cell()); });
}

// ---- RowCollection -------------------------------------------------------------
template <class R, class Args, class F>
R on_rows(const char* member, ClrHandle self, Args&& args, R fallback, F&& operation) {
    return on<RowsObject>(kRows, member, self, args, fallback, std::forward<F>(operation));
}
// index is the row's number on the sheet, not its place among the rows that rows_count counts.
// With data only in rows 2 and 7, item 7 is reached although the count is 2, and item 3 gives a
// row object as well.
int32_t rows_item(ClrHandle self, int32_t index, ClrHandle* element) {
    return on_rows("btp_SqGetItem", self, [&] { return Shown{show_int(index)}; }, kRaised, [&](RowsObject& r) {
        if (index < 0 || index > engine::kMaxRow) return kOutOfRange;
        *element = new_handle(new RowObject(r.book, r.sheet, index));
        return kItem;
    });
}
// Makes the same kind of object as rows_item, but does not test the index first and has no
// separate result for one off the sheet.
ClrHandle rows_by_index(ClrHandle self, int32_t index) {
    return on_rows<ClrHandle>("call_000_GetRowByIndex", self, [&] { return Shown{show_int(index)}; }, nullptr,
                              [&](RowsObject& r) { return new_handle(new RowObject(r.book, r.sheet, index)); });
}
// The rows that hold data.
int32_t rows_count(ClrHandle self) {
    // Counts rows with data, not the span up to the last one: data in rows 2 and 7 gives 2, not 8.
    return on_rows("get_Count", self, no_args, 0,
                   [](RowsObject& r) { return static_cast<int32_t>(r.sheet->vevad().data_rows().size()); });
}

// Removing a row takes its cells out; clearing the collection takes out
// every row's cells, as the rows are the grid's.
void rows_remove_at(ClrHandle self, int32_t index) {
    on_rows("call_000_RemoveAt", self, [&] { return Shown{show_int(index)}; }, 0, [&](RowsObject& r) {
        // engine::fail must not return, since the clearing follows with no else branch. The test
        // comes first so that an index off the sheet never becomes part of an area.
        if (index < 0 || index > engine::kMaxRow)
            engine::fail(engine::exception_types::kArgumentOutOfRange, "The row index is off the sheet. (Parameter 'index')");
        // The area lists start row, start column, end row and end column, with both ends included:
        // index 4 gives {4, 0, 4, kMaxColumn}, the full width of one row.
        r.sheet->vevad().clear_contents({index, 0, index, engine::kMaxColumn});
        return 0;
    });
}
// Uses the same call as rows_remove_at with an area that covers the whole sheet, so no loop over
// the rows is needed.
void rows_clear(ClrHandle self) {
    on_rows("call_000_Clear", self, no_args, 0, [](RowsObject& r) {
        r.sheet->vevad().clear_contents({0, 0, engine::kMaxRow, engine::kMaxColumn});
        return 0;
    });
}

// ---- Column and ColumnCollection --------------------------------------------------
template <class R, class Args, class F>
R on_column(const char* member, ClrHandle self, Args&& args, R fallback, F&& operation) {
    return on<ColumnObject>(kColumn, member, self, args, fallback, std::forward<F>(operation));
}
int32_t column_index(ClrHandle self) {
    return on_column("get_Index", self, no_args, 0, [](ColumnObject& c) { return c.column.index(); });
}
double column_width(ClrHandle self) {
    return on_column("get_Width", self, no_args, 0.0, [](ColumnObject& c) { return c.column.width(); });
}
void set_column_width(ClrHandle self, double value) {
    // As with the row setters, the 0 after the comma only satisfies the return type.
    on_column("set_Width", self, [&] { return Shown{show_double(value)}; }, 0, [&](ColumnObject& c) { return c.column.set_width(value), 0; });
}
bool column_is_hidden(ClrHandle self) {
    return on_column("get_IsHidden", self, no_args, false, [](ColumnObject& c) { return c.column.is_hidden(); });
}
void set_column_hidden(ClrHandle self, bool value) {
    on_column("set_IsHidden", self, [&] { return Shown{show_bool(value)}; }, 0, [&](ColumnObject& c) { return c.column.set_hidden(value), 0; });
}
// Common body of the three getters below, which differ only in the member name they record. index
// is a sheet index, unlike the positions of ColumnList in engine_collections.cpp: if the used
// columns are {0, 2, 5}, index 1 gives column 1 here, while position 1 there gives column 2.
ClrHandle column_of(const char* member, ClrHandle self, int32_t index) {
    // The fallback is a typed null, so R is deduced as ClrHandle and need not be written out.
    return on<ColumnsObject>(kColumns, member, self, [&] { return Shown{show_int(index)}; }, ClrHandle(nullptr),
                             [&](ColumnsObject& c) { return new_handle(new ColumnObject(c.book, c.sheet, index)); });
}
ClrHandle columns_get(ClrHandle s, int32_t i) { return column_of("call_000_Get", s, i); }
ClrHandle columns_by_index(ClrHandle s, int32_t i) { return column_of("call_000_GetByIndex", s, i); }
ClrHandle columns_column_by_index(ClrHandle s, int32_t i) { return column_of("call_000_GetColumnByIndex", s, i); }

// The cast to void* hides parameter and return types, so a change to a function's signature must
// be checked by hand against the way its entry is called.
#define ZVX_ENTRY(type, member, fn) {type, member, reinterpret_cast<void*>(fn)}
// Pairs a type and member name with the function that answers it. The names repeat the strings
// passed to the on functions above, so change both together.
const MemberEntry kEntries[] = {
    ZVX_ENTRY(kRow, "btp_SqGetItem", row_item),
    ZVX_ENTRY(kRow, "call_000_GetCellByIndex", row_cell_by_index),
    ZVX_ENTRY(kRow, "call_000_GetCellOrNull", row_cell_or_null),
    ZVX_ENTRY(kRow, "call_000_Equals", row_equals),
    ZVX_ENTRY(kRow, "get_Index", row_index),
    ZVX_ENTRY(kRow, "get_IsBlank", row_is_blank),
    ZVX_ENTRY(kRow, "get_Height", row_height),
    ZVX_ENTRY(kRow, "set_Height", set_row_height),
    ZVX_ENTRY(kRow, "get_IsHidden", row_is_hidden),
    ZVX_ENTRY(kRow, "set_IsHidden", set_row_hidden),
    ZVX_ENTRY(kRow, "get_FirstCell", row_first_cell),
    ZVX_ENTRY(kRow, "get_FirstDataCell", row_first_data_cell),
    ZVX_ENTRY(kRow, "get_LastCell", row_last_cell),
    ZVX_ENTRY(kRow, "get_LastDataCell", row_last_data_cell),
    ZVX_ENTRY(kRows, "btp_SqGetItem", rows_item),
    ZVX_ENTRY(kRows, "call_000_GetRowByIndex", rows_by_index),
    ZVX_ENTRY(kRows, "get_Count", rows_count),
    ZVX_ENTRY(kRows, "call_000_RemoveAt", rows_remove_at),
    ZVX_ENTRY(kRows, "call_000_Clear", rows_clear),
    ZVX_ENTRY(kColumn, "get_Index", column_index),
    ZVX_ENTRY(kColumn, "get_Width", column_width),
    ZVX_ENTRY(kColumn, "set_Width", set_column_width),
    ZVX_ENTRY(kColumn, "get_IsHidden", column_is_hidden),
    ZVX_ENTRY(kColumn, "set_IsHidden", set_column_hidden),
    ZVX_ENTRY(kColumns, "call_000_Get", columns_get),
    ZVX_ENTRY(kColumns, "call_000_GetByIndex", columns_by_index),
    ZVX_ENTRY(kColumns, "call_000_GetColumnByIndex", columns_column_by_index),
};
#undef ZVX_ENTRY

// Registers the table during static initialization. Its length is computed from the array, so
// added entries are counted without further edits; the object must stay below the table it reads.
struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
