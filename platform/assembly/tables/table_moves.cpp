// A sheet's tables stand on its cells: when rows, columns or cell ranges of
// the sheet are inserted or deleted, a table moves with its cells, grows
// with lines inserted inside it and shrinks with its deleted lines, and a
// table whose cells all go leaves the sheet's tables. Its columns follow its
// width: a column inserted inside it is a new column with a name no other
// column of the table has, a deleted one goes. A table inside cells that are
// cut and pasted goes with them.
#include <algorithm>
#include <optional>
#include <set>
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

// "ColumnN" with the first N that names no column of the table yet.
std::u16string unused_name(const ElementList& columns) {
    std::set<std::u16string> taken;
    for (uint64_t id : identities(columns))
        if (std::optional<std::u16string> name = id ? stored_text(id, kept<ListColumn::get_Name>) : std::nullopt) taken.insert(*name);
    for (int32_t n = 1;; ++n) {
        std::u16string name = to_utf16("Column" + std::to_string(n));
        if (!taken.count(name)) return name;
    }
}

// The columns of a table whose columns [from.start_column, from.end_column]
// the edit made [to.start_column, to.end_column].
void follow_width(uint64_t table, const engine::CellArea& from, const engine::CellArea& to, const engine::LineEdit& edit) {
    const int32_t change = to.column_count() - from.column_count();
    const uint64_t id = change ? stored_child(table, kept<ListObject::get_ListColumns>) : 0;
    std::unique_ptr<ElementList> columns = id ? element_list_of(id, kColumns) : nullptr;
    if (!columns) return;
    if (change < 0) {
        const int32_t first = std::max(edit.at, from.start_column) - from.start_column;
        for (int32_t k = std::min(first - change, columns->count()) - 1; k >= first; --k) columns->erase(k);
        return;
    }
    for (int32_t k = 0; k < change; ++k) {
        ClrHandle column = construct(ListColumn::name);
        const std::u16string name = unused_name(*columns);
        store_text(object_of(column)->id, kept<ListColumn::set_Name>, name);
        const int32_t at = std::min(edit.at - from.start_column + k, columns->count());
        columns->insert(at, column);
        free_handle(column);
    }
}

void tables_follow_edit(const engine::Vevad& grid, const engine::LineEdit& edit) {
    const uint64_t sheet = kept_sheet_identity(grid);
    const uint64_t id = sheet ? stored_child(sheet, kept<api::Worksheet::get_ListObjects>) : 0;
    std::unique_ptr<ElementList> tables = id ? element_list_of(id, kTables) : nullptr;
    if (!tables) return;
    const std::vector<uint64_t> held = identities(*tables);
    for (int32_t i = static_cast<int32_t>(held.size()) - 1; i >= 0; --i) {
        if (!held[size_t(i)]) continue;
        const engine::CellArea area = area_of_table(held[size_t(i)]);
        std::optional<engine::CellArea> moved = engine::moved_area(area, edit);
        if (!moved) {
            tables->erase(i);
            continue;
        }
        if (!edit.rows) follow_width(held[size_t(i)], area, *moved, edit);
        place_table(held[size_t(i)], *moved);
    }
}

// The tables of the sheet of a grid, with their identities.
std::vector<uint64_t> tables_of(const engine::Vevad& grid) {
    const uint64_t sheet = kept_sheet_identity(grid);
    const uint64_t id = sheet ? stored_child(sheet, kept<api::Worksheet::get_ListObjects>) : 0;
    std::unique_ptr<ElementList> tables = id ? element_list_of(id, kTables) : nullptr;
    return tables ? identities(*tables) : std::vector<uint64_t>{};
}

// Cut and paste carries a table inside the moved cells along; one that the
// move would cut apart, or paste cells over, is left to a spreadsheet: the
// move is refused.
void check_move(const engine::Vevad& grid, const engine::CellArea& from, const engine::CellArea& to) {
    for (uint64_t table : tables_of(grid)) {
        const engine::CellArea area = table ? area_of_table(table) : engine::CellArea{};
        if (table && !from.contains(area) && (area.intersects(from) || area.intersects(to)))
            engine::fail(engine::exception_types::kNotSupported,
                         "Moving " + engine::area_name(from) + " would cut into or cover the table at " +
                             engine::area_name(area) + "; the stand-in moves only whole tables.");
    }
}

void tables_follow_move(const engine::Vevad& grid, const engine::CellArea& from, int32_t row, int32_t column) {
    for (uint64_t table : tables_of(grid))
        if (table && from.contains(area_of_table(table)))
            place_table(table, area_of_table(table).offset(row - from.start_row, column - from.start_column));
}

struct Followers {
    Followers() {
        engine::add_line_edit_observer(tables_follow_edit);
        engine::add_area_move_check(check_move);
        engine::add_area_move_observer(tables_follow_move);
    }
} g_followers;

}  // namespace
