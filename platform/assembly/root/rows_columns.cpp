// Rows and columns of a grid and their collections, answered from the engine.
#include <set>

#include "../core/engine_objects.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kRow = api::Row::delegate;
constexpr const char* kRows = api::RowCollection::delegate;
constexpr const char* kColumn = api::Column::delegate;
constexpr const char* kColumns = api::ColumnCollection::delegate;

// Item access: 0 with the element, 2 for an index off the sheet, -1 raised.
constexpr int32_t kItem = 0;
constexpr int32_t kOutOfRange = 2;
constexpr int32_t kRaised = -1;

template <class T, class R, class Args, class F>
R on(const char* type, const char* member, ClrHandle self, Args&& args, R fallback, F&& operation) {
    return on_object<T>(type, member, self, args, fallback, std::forward<F>(operation));
}

ClrHandle cell_handle(const BookPtr& book, const engine::WorksheetPtr& sheet, int32_t row, int32_t column) {
    return new_handle(new CellObject(book, engine::Cell(sheet, row, column)));
}
ClrHandle optional_cell(const BookPtr& book, const std::optional<engine::Cell>& cell) {
    return cell ? new_handle(new CellObject(book, *cell)) : nullptr;
}

// ---- Row -------------------------------------------------------------------
template <class R, class Args, class F>
R on_row(const char* member, ClrHandle self, Args&& args, R fallback, F&& operation) {
    return on<RowObject>(kRow, member, self, args, fallback, std::forward<F>(operation));
}

int32_t row_item(ClrHandle self, int32_t index, ClrHandle* element) {
    return on_row(api::Row::btp_SqGetItem::member, self, [&] { return Shown{show_int(index)}; }, kRaised, [&](RowObject& r) {
        if (index < 0 || index > engine::kMaxColumn) return kOutOfRange;
        *element = cell_handle(r.book, r.sheet, r.row.index(), index);
        return kItem;
    });
}
ClrHandle row_cell_by_index(ClrHandle self, int32_t index) {
    return on_row<ClrHandle>(api::Row::GetCellByIndex_000::member, self, [&] { return Shown{show_int(index)}; }, nullptr,
                             [&](RowObject& r) { return cell_handle(r.book, r.sheet, r.row.index(), index); });
}
ClrHandle row_cell_or_null(ClrHandle self, int32_t column) {
    return on_row<ClrHandle>(api::Row::GetCellOrNull_000::member, self, [&] { return Shown{show_int(column)}; }, nullptr, [&](RowObject& r) -> ClrHandle {
        engine::Cell cell = r.row.get_cell(column);
        return r.sheet->vevad().find(cell.row(), cell.column()) ? new_handle(new CellObject(r.book, cell)) : nullptr;
    });
}
bool row_equals(ClrHandle self, ClrHandle other) {
    return on_row(api::Row::Equals_000::member, self, [&] { return Shown{show_handle(other)}; }, false,
                  [&](RowObject& r) { return r.equals(object_of(other)); });
}
int32_t row_index(ClrHandle self) { return on_row(api::Row::get_Index::member, self, no_args, 0, [](RowObject& r) { return r.row.index(); }); }
bool row_is_blank(ClrHandle self) { return on_row(api::Row::get_IsBlank::member, self, no_args, false, [](RowObject& r) { return r.row.is_blank(); }); }
double row_height(ClrHandle self) { return on_row(api::Row::get_Height::member, self, no_args, 0.0, [](RowObject& r) { return r.row.height(); }); }
void set_row_height(ClrHandle self, double value) {
    on_row(api::Row::set_Height::member, self, [&] { return Shown{show_double(value)}; }, 0, [&](RowObject& r) { return r.row.set_height(value), 0; });
}
bool row_is_hidden(ClrHandle self) { return on_row(api::Row::get_IsHidden::member, self, no_args, false, [](RowObject& r) { return r.row.is_hidden(); }); }
void set_row_hidden(ClrHandle self, bool value) {
    on_row(api::Row::set_IsHidden::member, self, [&] { return Shown{show_bool(value)}; }, 0, [&](RowObject& r) { return r.row.set_hidden(value), 0; });
}
ClrHandle row_first_data_cell(ClrHandle self) {
    return on_row<ClrHandle>(api::Row::get_FirstDataCell::member, self, no_args, nullptr,
                             [](RowObject& r) { return optional_cell(r.book, r.row.first_data_cell()); });
}
ClrHandle row_last_data_cell(ClrHandle self) {
    return on_row<ClrHandle>(api::Row::get_LastDataCell::member, self, no_args, nullptr,
                             [](RowObject& r) { return optional_cell(r.book, r.row.last_data_cell()); });
}
// The stand-in keeps no formats, so the first and last cells are the data cells.
ClrHandle row_first_cell(ClrHandle self) {
    return on_row<ClrHandle>(api::Row::get_FirstCell::member, self, no_args, nullptr,
                             [](RowObject& r) { return optional_cell(r.book, r.row.first_data_cell()); });
}
ClrHandle row_last_cell(ClrHandle self) {
    return on_row<ClrHandle>(api::Row::get_LastCell::member, self, no_args, nullptr,
                             [](RowObject& r) { return optional_cell(r.book, r.row.last_data_cell()); });
}

// ---- RowCollection -------------------------------------------------------------
template <class R, class Args, class F>
R on_rows(const char* member, ClrHandle self, Args&& args, R fallback, F&& operation) {
    return on<RowsObject>(kRows, member, self, args, fallback, std::forward<F>(operation));
}
int32_t rows_item(ClrHandle self, int32_t index, ClrHandle* element) {
    return on_rows(api::RowCollection::btp_SqGetItem::member, self, [&] { return Shown{show_int(index)}; }, kRaised, [&](RowsObject& r) {
        if (index < 0 || index > engine::kMaxRow) return kOutOfRange;
        *element = new_handle(new RowObject(r.book, r.sheet, index));
        return kItem;
    });
}
ClrHandle rows_by_index(ClrHandle self, int32_t index) {
    return on_rows<ClrHandle>(api::RowCollection::GetRowByIndex_000::member, self, [&] { return Shown{show_int(index)}; }, nullptr,
                              [&](RowsObject& r) { return new_handle(new RowObject(r.book, r.sheet, index)); });
}
// The rows that hold data.
int32_t rows_count(ClrHandle self) {
    return on_rows(api::RowCollection::get_Count::member, self, no_args, 0,
                   [](RowsObject& r) { return static_cast<int32_t>(r.sheet->vevad().data_rows().size()); });
}

// Removing a row takes its cells out; clearing the collection takes out
// every row's cells, as the rows are the grid's.
void rows_remove_at(ClrHandle self, int32_t index) {
    on_rows(api::RowCollection::RemoveAt_000::member, self, [&] { return Shown{show_int(index)}; }, 0, [&](RowsObject& r) {
        if (index < 0 || index > engine::kMaxRow)
            engine::fail(engine::exception_types::kArgumentOutOfRange, "The row index is off the sheet. (Parameter 'index')");
        r.sheet->vevad().clear_contents({index, 0, index, engine::kMaxColumn});
        return 0;
    });
}
void rows_clear(ClrHandle self) {
    on_rows(api::RowCollection::Clear_000::member, self, no_args, 0, [](RowsObject& r) {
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
    return on_column(api::Column::get_Index::member, self, no_args, 0, [](ColumnObject& c) { return c.column.index(); });
}
double column_width(ClrHandle self) {
    return on_column(api::Column::get_Width::member, self, no_args, 0.0, [](ColumnObject& c) { return c.column.width(); });
}
void set_column_width(ClrHandle self, double value) {
    on_column(api::Column::set_Width::member, self, [&] { return Shown{show_double(value)}; }, 0, [&](ColumnObject& c) { return c.column.set_width(value), 0; });
}
bool column_is_hidden(ClrHandle self) {
    return on_column(api::Column::get_IsHidden::member, self, no_args, false, [](ColumnObject& c) { return c.column.is_hidden(); });
}
void set_column_hidden(ClrHandle self, bool value) {
    on_column(api::Column::set_IsHidden::member, self, [&] { return Shown{show_bool(value)}; }, 0, [&](ColumnObject& c) { return c.column.set_hidden(value), 0; });
}
ClrHandle column_of(const char* member, ClrHandle self, int32_t index) {
    return on<ColumnsObject>(kColumns, member, self, [&] { return Shown{show_int(index)}; }, ClrHandle(nullptr),
                             [&](ColumnsObject& c) { return new_handle(new ColumnObject(c.book, c.sheet, index)); });
}
ClrHandle columns_get(ClrHandle s, int32_t i) { return column_of(api::ColumnCollection::Get_000::member, s, i); }
ClrHandle columns_by_index(ClrHandle s, int32_t i) { return column_of(api::ColumnCollection::GetByIndex_000::member, s, i); }
ClrHandle columns_column_by_index(ClrHandle s, int32_t i) { return column_of(api::ColumnCollection::GetColumnByIndex_000::member, s, i); }

const Behaviour kEntries[] = {
    override<api::Row::btp_SqGetItem>(row_item),
    override<api::Row::GetCellByIndex_000>(row_cell_by_index),
    override<api::Row::GetCellOrNull_000>(row_cell_or_null),
    override<api::Row::Equals_000>(row_equals),
    override<api::Row::get_Index>(row_index),
    override<api::Row::get_IsBlank>(row_is_blank),
    override<api::Row::get_Height>(row_height),
    override<api::Row::set_Height>(set_row_height),
    override<api::Row::get_IsHidden>(row_is_hidden),
    override<api::Row::set_IsHidden>(set_row_hidden),
    override<api::Row::get_FirstCell>(row_first_cell),
    override<api::Row::get_FirstDataCell>(row_first_data_cell),
    override<api::Row::get_LastCell>(row_last_cell),
    override<api::Row::get_LastDataCell>(row_last_data_cell),
    override<api::RowCollection::btp_SqGetItem>(rows_item),
    override<api::RowCollection::GetRowByIndex_000>(rows_by_index),
    override<api::RowCollection::get_Count>(rows_count),
    override<api::RowCollection::RemoveAt_000>(rows_remove_at),
    override<api::RowCollection::Clear_000>(rows_clear),
    override<api::Column::get_Index>(column_index),
    override<api::Column::get_Width>(column_width),
    override<api::Column::set_Width>(set_column_width),
    override<api::Column::get_IsHidden>(column_is_hidden),
    override<api::Column::set_IsHidden>(set_column_hidden),
    override<api::ColumnCollection::Get_000>(columns_get),
    override<api::ColumnCollection::GetByIndex_000>(columns_by_index),
    override<api::ColumnCollection::GetColumnByIndex_000>(columns_column_by_index),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
