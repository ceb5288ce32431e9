// A table's header cells are its columns' names, whichever road writes them:
// a cell, a range's values, an import, a copy, a replace. The grid of a
// sheet with tables guards their header rows, so every one of those roads
// shows the header cells it would change, all at once, before any cell
// changes: a batch that would give two columns one name, in any case, is
// refused whole. Once written, the columns take their names from the cells
// as the table's own put names them. A sheet without tables guards nothing
// and pays nothing for them.
#include <string>
#include <vector>

#include "../../engine/ascii_case.h"
#include "../../engine/guarded_cells.h"
#include "../adapter/engine_objects.h"
#include "../core/list_members.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_tables.h"
#include "table_columns.h"

using namespace standin;

namespace {

using api::Tables::ListObject;

thread_local bool own_header_writes = false;

engine::CellArea header_row(const engine::CellArea& table) {
    return engine::CellArea{table.start_row, table.start_column, table.start_row, table.end_column};
}

// The header row of the table where it shows one and a write reaches it.
bool writes_header(uint64_t table, const engine::CellArea& header, const engine::CellWrites& writes) {
    if (!table || !stored_int(table, kept<ListObject::get_ShowHeaderRow>)) return false;
    for (const engine::CellWrite& write : writes)
        if (header.contains(write.row, write.column)) return true;
    return false;
}

// The header texts the table would show once the writes are made; `written`
// marks the positions they change.
std::vector<std::string> texts_after(const engine::Vevad& grid, const engine::CellArea& header,
                                     const engine::CellWrites& writes, std::vector<bool>& written) {
    std::vector<std::string> texts(size_t(header.column_count()));
    written.assign(texts.size(), false);
    for (int32_t c = header.start_column; c <= header.end_column; ++c)
        texts[size_t(c - header.start_column)] = engine::read_string(grid.value(header.start_row, c));
    for (const engine::CellWrite& write : writes)
        if (header.contains(write.row, write.column)) {
            texts[size_t(write.column - header.start_column)] = engine::read_string(write.value);
            written[size_t(write.column - header.start_column)] = true;
        }
    return texts;
}

// A written header text names its column: a name another column would have,
// in any case, is refused. A blank one takes a name no column has.
void check_header_writes(const engine::Vevad& grid, const engine::CellWrites& writes) {
    if (OwnHeaderWrites::active()) return;
    for (uint64_t table : grid_tables(grid)) {
        const engine::CellArea header = header_row(table ? table_area(table) : engine::CellArea{});
        if (!writes_header(table, header, writes)) continue;
        std::vector<bool> written;
        const std::vector<std::string> texts = texts_after(grid, header, writes, written);
        for (size_t p = 0; p < texts.size(); ++p) {
            if (!written[p] || texts[p].empty()) continue;
            for (size_t k = 0; k < texts.size(); ++k)
                if (k != p && engine::equals_ignoring_case(texts[k], texts[p]))
                    engine::fail(engine::exception_types::kArgument,
                                 std::string("The collection already holds a ") + api::Tables::ListColumn::name +
                                     " whose Name '" + texts[p] + "'; the key of an element is unique in it.");
        }
    }
}

void name_written_columns(const engine::Vevad& grid, const engine::CellWrites& writes) {
    if (OwnHeaderWrites::active()) return;
    OwnHeaderWrites own;  // the names given to blank header cells are free
    try {
        for (uint64_t table : grid_tables(grid))
            if (writes_header(table, header_row(table ? table_area(table) : engine::CellArea{}), writes))
                name_table_columns(table);
    } catch (...) {
        // a column the tables no longer hold has nothing to rename
    }
}

struct Guards {
    Guards() {
        engine::add_guarded_write_check(check_header_writes);
        engine::add_guarded_write_observer(name_written_columns);
    }
} g_guards;

}  // namespace

namespace standin {

std::vector<uint64_t> grid_tables(const engine::Vevad& grid) {
    const uint64_t sheet = kept_sheet_identity(grid);
    const uint64_t id = sheet ? stored_child(sheet, kept<api::Worksheet::get_ListObjects>) : 0;
    std::unique_ptr<ElementList> tables = id ? element_list_of(id, api::Tables::ListObjectCollection::name) : nullptr;
    return tables ? identities(*tables) : std::vector<uint64_t>{};
}

void guard_header_rows(const engine::Vevad& grid) {
    std::vector<engine::CellArea> rows;
    for (uint64_t table : grid_tables(grid))
        if (table) rows.push_back(header_row(table_area(table)));
    grid.guard(std::move(rows));
}

void guard_header_row(const engine::Vevad& grid, const engine::CellArea& table) {
    std::vector<engine::CellArea> rows = grid.guarded();
    rows.push_back(header_row(table));
    grid.guard(std::move(rows));
}

OwnHeaderWrites::OwnHeaderWrites() : was_(own_header_writes) { own_header_writes = true; }
OwnHeaderWrites::~OwnHeaderWrites() { own_header_writes = was_; }
bool OwnHeaderWrites::active() { return own_header_writes; }

}  // namespace standin
