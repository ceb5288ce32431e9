// Rows and columns of a grid and their collections, answered from the engine.
// A row or column object is made anew on every read; everything it answers
// is kept by the engine per line, so every road to a line agrees and its
// settings move with inserted and deleted lines and go with sheet copies.
#include <set>

#include "../core/logged.h"
#include "../adapter/engine_objects.h"
#include "../core/list_searches.h"
#include "line_size_watches.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

// Item access: 0 with the element, 2 for an index off the sheet, -1 raised.
constexpr int32_t kItem = 0;
constexpr int32_t kOutOfRange = 2;
constexpr int32_t kRaised = -1;

// Runs the operation on the object found; the fallback answers when it raised.
template <class R, class T, class F>
R on_found(T* object, R fallback, F&& operation) {
    return answer<R>(fallback, [&] { return operation(*object); });
}

ClrHandle cell_handle(const BookPtr& book, const engine::WorksheetPtr& sheet, int32_t row, int32_t column) {
    return new_handle(new CellObject(book, engine::Cell(sheet, row, column)));
}
ClrHandle optional_cell(const BookPtr& book, const std::optional<engine::Cell>& cell) {
    return cell ? new_handle(new CellObject(book, *cell)) : nullptr;
}

// ---- Row -------------------------------------------------------------------
int32_t row_item(RowObject* object, int32_t index, ClrHandle* element) {
    return on_found(object, kRaised, [&](RowObject& r) {
        if (index < 0 || index > engine::kMaxColumn) return kOutOfRange;
        *element = cell_handle(r.book, r.sheet, r.row.index(), index);
        return kItem;
    });
}
ClrHandle row_cell_by_index(RowObject* object, int32_t index) {
    return on_found<ClrHandle>(object, nullptr, [&](RowObject& r) { return cell_handle(r.book, r.sheet, r.row.index(), index); });
}
ClrHandle row_cell_or_null(RowObject* object, int32_t column) {
    return on_found<ClrHandle>(object, nullptr, [&](RowObject& r) -> ClrHandle {
        engine::Cell cell = r.row.get_cell(column);
        return r.sheet->vevad().find(cell.row(), cell.column()) ? new_handle(new CellObject(r.book, cell)) : nullptr;
    });
}
bool row_equals(RowObject* object, ClrHandle other) {
    return on_found(object, false, [&](RowObject& r) { return r.equals(object_of(other)); });
}
int32_t row_index(RowObject* object) { return on_found(object, 0, [](RowObject& r) { return r.row.index(); }); }
bool row_is_blank(RowObject* object) { return on_found(object, false, [](RowObject& r) { return r.row.is_blank(); }); }
double row_height(RowObject* object) { return on_found(object, 0.0, [](RowObject& r) { return r.row.height(); }); }
void set_row_height(RowObject* object, double value) {
    on_found(object, 0, [&](RowObject& r) {
        return change_line_sizes(r.sheet->vevad(), true, [&](engine::LineSizes& l) { l.set_size(r.row.index(), value); }), 0;
    });
}
bool row_is_hidden(RowObject* object) { return on_found(object, false, [](RowObject& r) { return r.row.is_hidden(); }); }
void set_row_hidden(RowObject* object, bool value) {
    on_found(object, 0, [&](RowObject& r) {
        return change_line_sizes(r.sheet->vevad(), true, [&](engine::LineSizes& l) { l.set_hidden(r.row.index(), value); }), 0;
    });
}
uint8_t row_group_level(RowObject* object) {
    return on_found(object, uint8_t(0), [](RowObject& r) { return r.row.group_level(); });
}
void set_row_group_level(RowObject* object, uint8_t value) {
    on_found(object, 0, [&](RowObject& r) { return r.row.set_group_level(value), 0; });
}
bool row_is_collapsed(RowObject* object) {
    return on_found(object, false, [](RowObject& r) { return r.row.is_collapsed(); });
}
void set_row_collapsed(RowObject* object, bool value) {
    on_found(object, 0, [&](RowObject& r) { return r.row.set_collapsed(value), 0; });
}
bool row_is_height_matched(RowObject* object) {
    return on_found(object, false, [](RowObject& r) { return r.row.is_height_matched(); });
}
void set_row_height_matched(RowObject* object, bool value) {
    on_found(object, 0, [&](RowObject& r) { return r.row.set_height_matched(value), 0; });
}

// Whole rows and columns are never styled (their styling members are
// refused), so a line has no style of its own: it answers a new default
// style, a copy as a cell's style is, which nothing it is changed through
// reaches.
constexpr const char* kStyleType = api::Style::name;
template <class T>
ClrHandle default_style(T* object) {
    // A new style on each read, the script's own: it goes with its last handle.
    return on_found<ClrHandle>(object, nullptr, [](T&) { return owned_handle_to(new_identity(kStyleType), kStyleType); });
}
template <class T>
bool no_custom_style(T*) {
    return false;
}

ClrHandle row_first_data_cell(RowObject* object) {
    return on_found<ClrHandle>(object, nullptr, [](RowObject& r) { return optional_cell(r.book, r.row.first_data_cell()); });
}
ClrHandle row_last_data_cell(RowObject* object) {
    return on_found<ClrHandle>(object, nullptr, [](RowObject& r) { return optional_cell(r.book, r.row.last_data_cell()); });
}
// The stand-in keeps no formats, so the first and last cells are the data cells.
ClrHandle row_first_cell(RowObject* object) {
    return on_found<ClrHandle>(object, nullptr, [](RowObject& r) { return optional_cell(r.book, r.row.first_data_cell()); });
}
ClrHandle row_last_cell(RowObject* object) {
    return on_found<ClrHandle>(object, nullptr, [](RowObject& r) { return optional_cell(r.book, r.row.last_data_cell()); });
}

// ---- RowCollection -------------------------------------------------------------
int32_t rows_item(RowsObject* object, int32_t index, ClrHandle* element) {
    return on_found(object, kRaised, [&](RowsObject& r) {
        if (index < 0 || index > engine::kMaxRow) return kOutOfRange;
        *element = new_handle(new RowObject(r.book, r.sheet, index));
        return kItem;
    });
}
ClrHandle rows_by_index(RowsObject* object, int32_t index) {
    return on_found<ClrHandle>(object, nullptr, [&](RowsObject& r) { return new_handle(new RowObject(r.book, r.sheet, index)); });
}
// The rows that hold data or settings of their own.
int32_t rows_count(RowsObject* object) {
    return on_found(object, 0, [](RowsObject& r) { return static_cast<int32_t>(r.sheet->vevad().used_rows().size()); });
}

// Removing a row takes its cells and settings out; clearing the collection
// takes out every row's, as the rows are the grid's. Rows below stay where
// they are.
void rows_remove_at(RowsObject* object, int32_t index) {
    on_found(object, 0, [&](RowsObject& r) {
        if (index < 0 || index > engine::kMaxRow)
            engine::fail(engine::exception_types::kArgumentOutOfRange, "The row index is off the sheet. (Parameter 'index')");
        check_line_size_change(r.sheet->vevad(), true, [&](engine::LineSizes& l) { l.clear_lines(index, index); });
        r.sheet->vevad().clear_contents({index, 0, index, engine::kMaxColumn});
        r.sheet->vevad().rows().clear_lines(index, index);
        return 0;
    });
}
void rows_clear(RowsObject* object) {
    on_found(object, 0, [](RowsObject& r) {
        check_line_size_change(r.sheet->vevad(), true, [](engine::LineSizes& l) { l.clear_lines(0, engine::kMaxRow); });
        r.sheet->vevad().clear_contents({0, 0, engine::kMaxRow, engine::kMaxColumn});
        r.sheet->vevad().rows().clear_lines(0, engine::kMaxRow);
        return 0;
    });
}

// ---- Column and ColumnCollection --------------------------------------------------
int32_t column_index(ColumnObject* object) {
    return on_found(object, 0, [](ColumnObject& c) { return c.column.index(); });
}
double column_width(ColumnObject* object) {
    return on_found(object, 0.0, [](ColumnObject& c) { return c.column.width(); });
}
void set_column_width(ColumnObject* object, double value) {
    on_found(object, 0, [&](ColumnObject& c) {
        return change_line_sizes(c.sheet->vevad(), false, [&](engine::LineSizes& l) { l.set_size(c.column.index(), value); }), 0;
    });
}
bool column_is_hidden(ColumnObject* object) {
    return on_found(object, false, [](ColumnObject& c) { return c.column.is_hidden(); });
}
void set_column_hidden(ColumnObject* object, bool value) {
    on_found(object, 0, [&](ColumnObject& c) {
        return change_line_sizes(c.sheet->vevad(), false, [&](engine::LineSizes& l) { l.set_hidden(c.column.index(), value); }), 0;
    });
}
uint8_t column_group_level(ColumnObject* object) {
    return on_found(object, uint8_t(0), [](ColumnObject& c) { return c.column.group_level(); });
}
void set_column_group_level(ColumnObject* object, uint8_t value) {
    on_found(object, 0, [&](ColumnObject& c) { return c.column.set_group_level(value), 0; });
}
bool column_is_collapsed(ColumnObject* object) {
    return on_found(object, false, [](ColumnObject& c) { return c.column.is_collapsed(); });
}
void set_column_collapsed(ColumnObject* object, bool value) {
    on_found(object, 0, [&](ColumnObject& c) { return c.column.set_collapsed(value), 0; });
}

ClrHandle column_of(ColumnsObject* object, int32_t index) {
    return on_found<ClrHandle>(object, nullptr, [&](ColumnsObject& c) { return new_handle(new ColumnObject(c.book, c.sheet, index)); });
}
// The collection holds the columns the sheet uses, made by the sheet: its
// capacity is always its count, and no other can be set.
int32_t columns_capacity(ColumnsObject* object) {
    return on_found(object, 0, [](ColumnsObject& c) { return static_cast<int32_t>(c.sheet->vevad().used_columns().size()); });
}
void set_columns_capacity(ColumnsObject* object, int32_t) {
    on_found(object, 0, [](ColumnsObject&) -> int {
                          engine::fail(engine::exception_types::kNotSupported,
                                       "The stand-in keeps no capacity for a sheet's columns: it is always their count.");
                      });
}
// The searches find a column by the line it stands for, as its handles are
// new objects on every read: the position that holds the item's column
// carries the item's own identity, and no other position does.
int32_t search_columns(ColumnsObject* object, ClrHandle item, SearchForm form, int32_t index, int32_t count) {
    return on_found(object, -1, [&](ColumnsObject& c) {
        auto* wanted = dynamic_cast<ColumnObject*>(object_of(item));
        const bool here = wanted && wanted->sheet == c.sheet;
        std::vector<uint64_t> ids;
        for (int32_t column : c.sheet->vevad().used_columns())
            ids.push_back(here && column == wanted->column.index() ? wanted->id : ~uint64_t(0));
        return search_identities(ids, item, form, index, count);
    });
}
int32_t columns_index_of_000(ColumnsObject* c, ClrHandle item, int32_t i) { return search_columns(c, item, SearchForm::kIndex, i, 0); }
int32_t columns_index_of_001(ColumnsObject* c, ClrHandle item, int32_t i, int32_t n) {
    return search_columns(c, item, SearchForm::kIndexCount, i, n);
}
int32_t columns_last_index_of_000(ColumnsObject* c, ClrHandle item) {
    return search_columns(c, item, SearchForm::kNothingBackwards, 0, 0);
}
int32_t columns_last_index_of_001(ColumnsObject* c, ClrHandle item, int32_t i) {
    return search_columns(c, item, SearchForm::kIndexBackwards, i, 0);
}
int32_t columns_last_index_of_002(ColumnsObject* c, ClrHandle item, int32_t i, int32_t n) {
    return search_columns(c, item, SearchForm::kIndexCountBackwards, i, n);
}

const std::vector<Behaviour> kEntries = {
    logged<api::Row::btp_SqGetItem, row_item, kRaised>(),
    logged<api::Row::GetCellByIndex_000, row_cell_by_index>(),
    logged<api::Row::GetCellOrNull_000, row_cell_or_null>(),
    logged<api::Row::Equals_000, row_equals>(),
    logged<api::Row::get_Index, row_index>(),
    logged<api::Row::get_IsBlank, row_is_blank>(),
    logged<api::Row::get_Height, row_height>(),
    logged<api::Row::set_Height, set_row_height>(),
    logged<api::Row::get_IsHidden, row_is_hidden>(),
    logged<api::Row::set_IsHidden, set_row_hidden>(),
    logged<api::Row::get_GroupLevel, row_group_level>(),
    logged<api::Row::set_GroupLevel, set_row_group_level>(),
    logged<api::Row::get_IsCollapsed, row_is_collapsed>(),
    logged<api::Row::set_IsCollapsed, set_row_collapsed>(),
    logged<api::Row::get_IsHeightMatched, row_is_height_matched>(),
    logged<api::Row::set_IsHeightMatched, set_row_height_matched>(),
    logged<api::Row::GetStyle_000, default_style<RowObject>>(),
    logged<api::Row::get_HasCustomStyle, no_custom_style<RowObject>>(),
    logged<api::Row::get_FirstCell, row_first_cell>(),
    logged<api::Row::get_FirstDataCell, row_first_data_cell>(),
    logged<api::Row::get_LastCell, row_last_cell>(),
    logged<api::Row::get_LastDataCell, row_last_data_cell>(),
    logged<api::RowCollection::btp_SqGetItem, rows_item, kRaised>(),
    logged<api::RowCollection::GetRowByIndex_000, rows_by_index>(),
    logged<api::RowCollection::get_Count, rows_count>(),
    logged<api::RowCollection::RemoveAt_000, rows_remove_at>(),
    logged<api::RowCollection::Clear_000, rows_clear>(),
    logged<api::Column::get_Index, column_index>(),
    logged<api::Column::get_Width, column_width>(),
    logged<api::Column::set_Width, set_column_width>(),
    logged<api::Column::get_IsHidden, column_is_hidden>(),
    logged<api::Column::set_IsHidden, set_column_hidden>(),
    logged<api::Column::get_GroupLevel, column_group_level>(),
    logged<api::Column::set_GroupLevel, set_column_group_level>(),
    logged<api::Column::get_IsCollapsed, column_is_collapsed>(),
    logged<api::Column::set_IsCollapsed, set_column_collapsed>(),
    logged<api::Column::GetStyle_000, default_style<ColumnObject>>(),
    logged<api::Column::get_Style, default_style<ColumnObject>>(),
    logged<api::Column::get_HasCustomStyle, no_custom_style<ColumnObject>>(),
    logged<api::ColumnCollection::IndexOf_000, columns_index_of_000, -1>(),
    logged<api::ColumnCollection::IndexOf_001, columns_index_of_001, -1>(),
    logged<api::ColumnCollection::LastIndexOf_000, columns_last_index_of_000, -1>(),
    logged<api::ColumnCollection::LastIndexOf_001, columns_last_index_of_001, -1>(),
    logged<api::ColumnCollection::LastIndexOf_002, columns_last_index_of_002, -1>(),
    logged<api::ColumnCollection::get_Capacity, columns_capacity>(),
    logged<api::ColumnCollection::set_Capacity, set_columns_capacity>(),
    logged<api::ColumnCollection::Get_000, column_of>(),
    logged<api::ColumnCollection::GetByIndex_000, column_of>(),
    logged<api::ColumnCollection::GetColumnByIndex_000, column_of>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
