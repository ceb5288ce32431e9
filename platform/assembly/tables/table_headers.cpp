// A table's header cells are its columns' names, whichever road writes them:
// a cell, a range's values, an import, a copy, a replace. The grid of a
// sheet with tables guards their header rows, so every one of those roads
// shows the header cells it would change, all at once, before any cell
// changes: a batch that would give two columns one name, in any case, is
// refused whole. Once written, the columns take their names from the cells
// as the table's own put names them. A sheet without tables guards nothing
// and pays nothing for them.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "../../engine/ascii_case.h"
#include "../../engine/guarded_cells.h"
#include "../adapter/engine_objects.h"
#include "../core/list_members.h"
#include "../generic/lists.h"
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

// The tables whose header rows the writes reach, each with its writes: the
// grid names the owner of the guarded area of each write, so a write asks
// only about its own table. A table that left the sheet's tables since its
// row was guarded is none of them.
std::vector<std::pair<uint64_t, engine::CellWrites>> tables_written(const engine::Vevad& grid,
                                                                     const engine::CellWrites& writes) {
    std::vector<std::pair<uint64_t, engine::CellWrites>> out;
    std::unordered_map<uint64_t, size_t> at;
    const uint64_t tables = sheet_tables_of(grid);
    for (const engine::CellWrite& write : writes) {
        auto [found, added] = at.emplace(write.owner, out.size());
        if (added) out.emplace_back(write.owner, engine::CellWrites());
        out[found->second].second.push_back(write);
    }
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](const auto& table) {
                                 return !table.first || !tables || holder_of(table.first) != tables ||
                                        !stored_int(table.first, kept<ListObject::get_ShowHeaderRow>);
                             }),
              out.end());
    return out;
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

void check_header_writes(const engine::Vevad& grid, const engine::CellWrites& writes) {
    if (OwnHeaderWrites::active()) return;
    for (const auto& [table, written] : tables_written(grid, writes)) check_header_names(grid, table, written);
}

void name_written_columns(const engine::Vevad& grid, const engine::CellWrites& writes) {
    if (OwnHeaderWrites::active()) return;
    OwnHeaderWrites own;  // the names given to blank header cells are free
    try {
        for (const auto& written : tables_written(grid, writes)) name_table_columns(written.first);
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

uint64_t sheet_tables_of(const engine::Vevad& grid) {
    const uint64_t sheet = kept_sheet_identity(grid);
    return sheet ? stored_child(sheet, kept<api::Worksheet::get_ListObjects>) : 0;
}

std::vector<uint64_t> grid_tables(const engine::Vevad& grid) {
    const uint64_t id = sheet_tables_of(grid);
    std::unique_ptr<ElementList> tables = id ? element_list_of(id, api::Tables::ListObjectCollection::name) : nullptr;
    return tables ? identities(*tables) : std::vector<uint64_t>{};
}

// A written header text names its column: a name another column would have,
// in any case, is refused. A blank one takes a name no column has. The
// texts are counted by their folded form, so a wide row costs its width.
void check_header_names(const engine::Vevad& grid, uint64_t table, const engine::CellWrites& writes) {
    std::vector<bool> written;
    const std::vector<std::string> texts = texts_after(grid, header_row(table_area(table)), writes, written);
    std::unordered_map<std::string, int32_t> uses;
    for (const std::string& text : texts)
        if (!text.empty()) ++uses[engine::upper_ascii(text)];
    for (size_t p = 0; p < texts.size(); ++p)
        if (written[p] && !texts[p].empty() && uses[engine::upper_ascii(texts[p])] > 1)
            engine::fail(engine::exception_types::kArgument,
                         std::string("The collection already holds a ") + api::Tables::ListColumn::name +
                             " whose Name '" + texts[p] + "'; the key of an element is unique in it.");
}

void guard_header_rows(const engine::Vevad& grid) {
    std::vector<engine::GuardedArea> rows;
    for (uint64_t table : grid_tables(grid))
        if (table) rows.push_back({header_row(table_area(table)), table});
    grid.guard(std::move(rows));
}

void guard_header_row(const engine::Vevad& grid, uint64_t table, const engine::CellArea& area) {
    grid.guard_more({header_row(area), table});
}

OwnHeaderWrites::OwnHeaderWrites() : was_(own_header_writes) { own_header_writes = true; }
OwnHeaderWrites::~OwnHeaderWrites() { own_header_writes = was_; }
bool OwnHeaderWrites::active() { return own_header_writes; }

}  // namespace standin
