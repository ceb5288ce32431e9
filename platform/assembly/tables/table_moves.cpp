// A sheet's tables stand on its cells: when rows, columns or cell ranges of
// the sheet are inserted or deleted, a table moves with its cells, grows
// with lines inserted inside it and shrinks with its deleted lines, and a
// table whose cells all go leaves the sheet's tables. Its columns follow its
// width: a column inserted inside it is a new column with a name no other
// column of the table has, a deleted one goes. A table inside cells that are
// cut and pasted goes with them. A shift of cells through part of a table
// is refused, as a cut through part of it is.
#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "../../engine/line_moves.h"
#include "../../engine/vevad.h"
#include "../adapter/engine_objects.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_tables.h"
#include "table_columns.h"

using namespace standin;

namespace {

using api::Tables::ListColumn;
using api::Tables::ListObject;
constexpr const char* kTables = api::Tables::ListObjectCollection::name;
constexpr const char* kColumns = api::Tables::ListColumnCollection::name;

engine::CellArea area_of_table(uint64_t table) {
    auto at = [&](const char* property) { return int32_t(stored_int(table, property)); };
    return engine::CellArea::create(at(kept<ListObject::get_StartRow>), at(kept<ListObject::get_StartColumn>), at(kept<ListObject::get_EndRow>),
                                    at(kept<ListObject::get_EndColumn>));
}

void place_table(uint64_t table, const engine::CellArea& area) {
    store_int(table, kept<ListObject::get_StartRow>, area.start_row);
    store_int(table, kept<ListObject::get_StartColumn>, area.start_column);
    store_int(table, kept<ListObject::get_EndRow>, area.end_row);
    store_int(table, kept<ListObject::get_EndColumn>, area.end_column);
}

// New columns at `at` of the table's columns, named as a spreadsheet names
// them and written into their header cells: each is appended and all are
// put in place by one arrangement, so that the cost is linear in the
// columns the table ends with. The names taken are read once every column
// stands over its header cell again: the edit has moved the header cells
// already, so a column read at its old position would take its
// neighbour's name.
void insert_columns(uint64_t table, ElementList& columns, int32_t at, int32_t count, int32_t first_sheet_column) {
    const int32_t before = columns.count();
    at = std::min(at, before);
    std::vector<uint64_t> made;
    for (int32_t k = 0; k < count; ++k) {
        ClrHandle column = construct(ListColumn::name);
        made.push_back(object_of(column)->id);
        const bool put = columns.insert(columns.count(), column);
        free_handle(column);
        if (!put) return;
    }
    std::vector<int32_t> order(static_cast<size_t>(before + count));
    std::iota(order.begin(), order.begin() + at, 0);
    std::iota(order.begin() + at, order.begin() + at + count, before);
    std::iota(order.begin() + at + count, order.end(), at);
    columns.arrange(order);
    link_columns(table, columns);
    ColumnNames names;
    const std::vector<uint64_t> held = identities(columns);
    for (size_t i = 0; i < held.size(); ++i)
        if (held[i] && (int32_t(i) < at || int32_t(i) >= at + count)) names.take(column_name(held[i]));
    for (int32_t k = 0; k < count; ++k) {
        const std::u16string name = names.at_position(at + k + 1);
        store_text(made[size_t(k)], kept<ListColumn::set_Name>, name);
        write_header(table, first_sheet_column + at + k, name);
    }
}

// The table's columns [first, first + count) go: moved to the end by one
// arrangement and taken from there, the last first.
void erase_columns(uint64_t table, ElementList& columns, int32_t first, int32_t count) {
    const int32_t total = columns.count();
    count = std::min(count, total - first);
    if (count <= 0) return;
    std::vector<int32_t> order(static_cast<size_t>(total));
    std::iota(order.begin(), order.begin() + first, 0);
    std::iota(order.begin() + first, order.end() - count, first + count);
    std::iota(order.end() - count, order.end(), first);
    columns.arrange(order);
    columns.erase_last(count);
    link_columns(table, columns);
}

// The columns of a table whose columns [from.start_column, from.end_column]
// the edit made [to.start_column, to.end_column].
void follow_width(uint64_t table, const engine::CellArea& from, const engine::CellArea& to, const engine::LineEdit& edit) {
    const int32_t change = to.column_count() - from.column_count();
    const uint64_t id = change ? stored_child(table, kept<ListObject::get_ListColumns>) : 0;
    std::unique_ptr<ElementList> columns = id ? element_list_of(id, kColumns) : nullptr;
    if (!columns) return;
    const int32_t at = std::max(edit.at, from.start_column) - from.start_column;
    if (change < 0) return erase_columns(table, *columns, at, -change);
    insert_columns(table, *columns, at, change, to.start_column);
}

// Whether the edit deletes the table's header row and keeps some of its
// rows: the first of those is its header row from then on.
bool header_deleted(uint64_t table, const engine::CellArea& area, const engine::LineEdit& edit) {
    return edit.rows && edit.count < 0 && area.start_row >= edit.at && area.start_row < edit.at - edit.count &&
           edit.at - edit.count <= area.end_row && area.start_column >= edit.band_lo && area.end_column <= edit.band_hi &&
           stored_int(table, kept<ListObject::get_ShowHeaderRow>);
}

// The row that takes the place of a deleted header row names the columns as
// a write of its texts into the header row would.
void check_new_header(const engine::Vevad& grid, uint64_t table, const engine::CellArea& area, const engine::LineEdit& edit) {
    engine::CellWrites writes;
    for (int32_t c = area.start_column; c <= area.end_column; ++c)
        writes.push_back({area.start_row, c, grid.value(edit.at - edit.count, c), table});
    check_header_names(grid, table, writes);
}

// A table whose header row went takes its names from its new one, and a
// blank cell there the name a spreadsheet gives.
void name_new_headers(const std::vector<uint64_t>& tables) {
    try {
        for (uint64_t table : tables) name_table_columns(table);
    } catch (...) {
        // a table the sheet no longer holds has nothing to name
    }
}

void tables_follow_edit(const engine::Vevad& grid, const engine::LineEdit& edit) {
    const uint64_t sheet = kept_sheet_identity(grid);
    const uint64_t id = sheet ? stored_child(sheet, kept<api::Worksheet::get_ListObjects>) : 0;
    std::unique_ptr<ElementList> tables = id ? element_list_of(id, kTables) : nullptr;
    if (!tables) return;
    const std::vector<uint64_t> held = identities(*tables);
    std::vector<uint64_t> new_headers;
    for (int32_t i = static_cast<int32_t>(held.size()) - 1; i >= 0; --i) {
        if (!held[size_t(i)]) continue;
        const engine::CellArea area = area_of_table(held[size_t(i)]);
        std::optional<engine::CellArea> moved = engine::moved_area(area, edit);
        if (!moved) {
            tables->erase(i);
            continue;
        }
        if (!edit.rows) follow_width(held[size_t(i)], area, *moved, edit);
        if (header_deleted(held[size_t(i)], area, edit)) new_headers.push_back(held[size_t(i)]);
        place_table(held[size_t(i)], *moved);
    }
    guard_header_rows(grid);
    name_new_headers(new_headers);
}

// The band of a range edit as a script names it: "rows 46:46", "columns A:C".
std::string band_text(const engine::LineEdit& edit) {
    if (edit.rows)
        return "columns " + engine::column_index_to_name(edit.band_lo) + ":" + engine::column_index_to_name(edit.band_hi);
    return "rows " + std::to_string(edit.band_lo + 1) + ":" + std::to_string(edit.band_hi + 1);
}

// An insert that would push a table's last line past the sheet's edge is
// refused, as it is for a value there: the table would lose lines. So is an
// edit whose band takes some of a table's columns (or rows) and not the
// others, where it moves cells of the table: its header and its body would
// part, as cut and paste would part them.
void check_edit(const engine::Vevad& grid, const engine::LineEdit& edit) {
    const int64_t last = edit.rows ? engine::kMaxRow : engine::kMaxColumn;
    for (uint64_t table : grid_tables(grid)) {
        if (!table) continue;
        const engine::CellArea area = area_of_table(table);
        const int32_t across_lo = edit.rows ? area.start_column : area.start_row;
        const int32_t across_hi = edit.rows ? area.end_column : area.end_row;
        const int32_t end = edit.rows ? area.end_row : area.end_column;
        if (end < edit.at || across_hi < edit.band_lo || across_lo > edit.band_hi) continue;
        if (across_lo < edit.band_lo || across_hi > edit.band_hi)
            engine::fail(engine::exception_types::kNotSupported,
                         engine::edit_words(edit) + " in " + band_text(edit) + " would cut into the table at " +
                             engine::area_name(area) + "; the stand-in shifts only whole tables.");
        if (edit.count > 0 && int64_t(end) + edit.count > last)
            engine::fail(engine::exception_types::kInvalidOperation,
                         engine::edit_words(edit) + " would push the table at " + engine::area_name(area) + " off the sheet");
        if (header_deleted(table, area, edit)) check_new_header(grid, table, area, edit);
    }
}

// Cut and paste carries a table inside the moved cells along; one that the
// move would cut apart, or paste cells over, is left to a spreadsheet: the
// move is refused.
void check_move(const engine::Vevad& grid, const engine::CellArea& from, const engine::CellArea& to) {
    for (uint64_t table : grid_tables(grid)) {
        const engine::CellArea area = table ? area_of_table(table) : engine::CellArea{};
        if (table && !from.contains(area) && (area.intersects(from) || area.intersects(to)))
            engine::fail(engine::exception_types::kNotSupported,
                         "Moving " + engine::area_name(from) + " would cut into or cover the table at " +
                             engine::area_name(area) + "; the stand-in moves only whole tables.");
    }
}

void tables_follow_move(const engine::Vevad& grid, const engine::CellArea& from, int32_t row, int32_t column) {
    for (uint64_t table : grid_tables(grid))
        if (table && from.contains(area_of_table(table)))
            place_table(table, area_of_table(table).offset(row - from.start_row, column - from.start_column));
    guard_header_rows(grid);
}

struct Followers {
    Followers() {
        engine::add_line_edit_check(check_edit);
        engine::add_line_edit_observer(tables_follow_edit);
        engine::add_area_move_check(check_move);
        engine::add_area_move_observer(tables_follow_move);
    }
} g_followers;

}  // namespace
