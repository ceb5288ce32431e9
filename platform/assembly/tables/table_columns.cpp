// A column of a table on a sheet is named by the header cell above it, as
// a spreadsheet keeps the names: renaming the column writes the cell, and a
// text written into the cell is the column's name from then on. A column
// keeps its table and its position among the table's columns, which the
// table renews whenever its columns change; a copy of a column, or one the
// table no longer holds there, stands on no cell.
#include "table_columns.h"

#include <optional>

#include "../../engine/views.h"
#include "../adapter/engine_objects.h"
#include "../core/list_keys.h"
#include "../core/logged.h"
#include "../core/private_slots.h"
#include "keys/zorvex_velto_tables.h"

using namespace standin;

namespace {

using api::Tables::ListColumn;
using api::Tables::ListObject;

constexpr PrivateSlot kTable("Table");
constexpr PrivateSlot kPosition("Position");

// The header cell of a linked column, when its table shows a header row.
struct HeaderCell {
    engine::WorksheetPtr sheet;
    int32_t row = 0, column = 0;
};

std::optional<HeaderCell> header_of_table(uint64_t table, int32_t sheet_column) {
    if (!table || !stored_int(table, kept<ListObject::get_ShowHeaderRow>)) return std::nullopt;
    engine::WorksheetPtr sheet = table_sheet(table);
    if (!sheet) return std::nullopt;
    return HeaderCell{sheet, int32_t(stored_int(table, kept<ListObject::get_StartRow>)), sheet_column};
}

std::optional<HeaderCell> header_of_column(uint64_t column) {
    const uint64_t table = uint64_t(stored_int(column, kTable));
    if (!table) return std::nullopt;
    const int32_t position = int32_t(stored_int(column, kPosition));
    const uint64_t columns_id = stored_child(table, kept<ListObject::get_ListColumns>);
    std::unique_ptr<ElementList> columns = columns_id ? element_list_of(columns_id, api::Tables::ListColumnCollection::name) : nullptr;
    if (!columns || position < 0 || position >= columns->count()) return std::nullopt;
    ClrHandle there = columns->handle_at(position);
    const bool same = there && peek_object(there)->id == column;
    if (there) free_handle(there);
    if (!same) return std::nullopt;
    return header_of_table(table, int32_t(stored_int(table, kept<ListObject::get_StartColumn>)) + position);
}

ClrPyObject get_name(ClrObject* column) {
    column_name(column->id);  // a header text written since is the name now
    return get_string(column, kept<ListColumn::get_Name>);
}

// A name another column of the table has, in any case, is refused before
// the header cell is written.
void set_name(ClrObject* column, const PyStringArg* name) {
    if (!key_text_allowed(*column, kept<ListColumn::set_Name>, name)) return;
    std::optional<HeaderCell> header = header_of_column(column->id);
    std::optional<std::string> text = header ? text_of(name) : std::nullopt;
    engine::CellValue value = text ? engine::CellValue(*text) : engine::CellValue();
    OwnHeaderWrites own;  // the key was checked above
    if (header && !done([&] { header->sheet->vevad().set_value(header->row, header->column, std::move(value)); }))
        return;
    set_string(column, kept<ListColumn::set_Name>, name);
}

}  // namespace

namespace standin {

std::u16string ColumnNames::at_position(int32_t position) {
    for (int32_t n = std::max(position, next_);; ++n) {
        std::u16string name = to_utf16("Column" + std::to_string(n));
        if (taken_.insert(name).second) {
            next_ = n + 1;
            return name;
        }
    }
}

void link_column(uint64_t column, uint64_t table, int32_t position) {
    store_int(column, kTable, int64_t(table));
    store_int(column, kPosition, position);
}

void link_columns(uint64_t table, const ElementList& columns) {
    for (int32_t i = 0; i < columns.count(); ++i) {
        ClrHandle column = columns.handle_at(i);
        if (!column) continue;
        link_column(peek_object(column)->id, table, i);
        free_handle(column);
    }
}

std::u16string column_name(uint64_t column) {
    std::optional<std::u16string> kept_name = stored_text(column, kept<ListColumn::get_Name>);
    if (std::optional<HeaderCell> header = header_of_column(column)) {
        const std::string text = engine::Cell(header->sheet, header->row, header->column).string_value();
        std::u16string shown = to_utf16(text);
        if (!text.empty() && shown != kept_name) {
            store_text(column, kept<ListColumn::set_Name>, shown);
            return shown;
        }
    }
    return kept_name ? *kept_name : std::u16string();
}

void name_column_at(uint64_t table, int32_t position, const std::u16string& name) {
    const uint64_t id = stored_child(table, kept<ListObject::get_ListColumns>);
    std::unique_ptr<ElementList> columns = id ? element_list_of(id, api::Tables::ListColumnCollection::name) : nullptr;
    ClrHandle column = columns && position < columns->count() ? columns->handle_at(position) : nullptr;
    if (!column) return;
    store_text(peek_object(column)->id, kept<ListColumn::set_Name>, name);
    free_handle(column);
}

void write_header(uint64_t table, int32_t sheet_column, const std::u16string& name) {
    OwnHeaderWrites own;  // a name the table gives is one no column has
    if (std::optional<HeaderCell> header = header_of_table(table, sheet_column))
        header->sheet->vevad().set_value(header->row, header->column, text_of(name));
}

}  // namespace standin

namespace {

struct Registrar {
    Registrar() {
        register_behaviour({
            logged<ListColumn::get_Name, get_name>(),
            logged<ListColumn::set_Name, set_name>(),
        });
    }
} g_registrar;

}  // namespace
