// A table's header cells are its columns' names, whichever road writes them:
// a cell, a range's values, an import, a copy, a replace. The grid of a
// sheet with tables guards their header rows, so every one of those roads
// shows the header cells it would change, all at once, before any cell
// changes: a batch that would give two columns one name, in any case, is
// refused whole. Once written, the columns take their names from the cells
// as the table's own put names them. A sheet without tables guards nothing
// and pays nothing for them.
#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "../../engine/letter_case.h"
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

// The folded texts of a table's header row, position by position, and how
// many positions hold each: counted from the row once, then kept by each
// write the guards are told of, so that a write of one header cell costs a
// lookup however wide the table is. Every renewal of the guards (a change
// of a table's place, its header row or its columns) lets them all go; a
// row that moved since, or a written cell that no longer reads as counted,
// is counted again.
struct HeaderCounts {
    engine::CellArea header;
    std::vector<std::string> folded;
    std::unordered_map<std::string, int32_t> uses;

    void count(const std::string& text, int32_t by) {
        if (text.empty()) return;
        auto found = uses.emplace(text, 0).first;
        if ((found->second += by) == 0) uses.erase(found);
    }
    int32_t uses_of(const std::string& text) const {
        auto found = uses.find(text);
        return found == uses.end() ? 0 : found->second;
    }
};
std::unordered_map<uint64_t, HeaderCounts> counted;

std::string folded_text(const engine::CellValue& value) { return engine::upper_case(engine::read_string(value)); }

HeaderCounts counted_row(const engine::Vevad& grid, const engine::CellArea& header) {
    HeaderCounts counts{header, std::vector<std::string>(size_t(header.column_count())), {}};
    for (int32_t c = header.start_column; c <= header.end_column; ++c) {
        std::string& text = counts.folded[size_t(c - header.start_column)];
        text = folded_text(grid.value(header.start_row, c));
        counts.count(text, 1);
    }
    return counts;
}

HeaderCounts& counts_of(const engine::Vevad& grid, uint64_t table, const engine::CellArea& header,
                        const engine::CellWrites& writes) {
    auto found = counted.find(table);
    bool stale = found == counted.end() || found->second.header != header;
    for (size_t k = 0; !stale && k < writes.size(); ++k) {
        const engine::CellWrite& write = writes[k];
        stale = header.contains(write.row, write.column) &&
                found->second.folded[size_t(write.column - header.start_column)] != folded_text(grid.value(write.row, write.column));
    }
    if (stale) found = counted.insert_or_assign(table, counted_row(grid, header)).first;
    return found->second;
}

// The written cells as the grid now holds them.
void count_written(const engine::Vevad& grid, uint64_t table, const engine::CellWrites& writes) {
    auto found = counted.find(table);
    if (found == counted.end()) return;
    HeaderCounts& counts = found->second;
    if (counts.header != header_row(table_area(table))) {
        counted.erase(found);
        return;
    }
    for (const engine::CellWrite& write : writes) {
        if (!counts.header.contains(write.row, write.column)) continue;
        std::string& held = counts.folded[size_t(write.column - counts.header.start_column)];
        counts.count(held, -1);
        held = folded_text(grid.value(write.row, write.column));
        counts.count(held, 1);
    }
}

void check_header_writes(const engine::Vevad& grid, const engine::CellWrites& writes) {
    if (OwnHeaderWrites::active()) return;
    for (const auto& [table, written] : tables_written(grid, writes)) check_header_names(grid, table, written);
}

// The columns of the written header cells take their texts as names, and a
// blank one the name a spreadsheet gives: only the written columns, so a
// write costs what one column's name does.
void name_written(const engine::Vevad& grid, uint64_t table, const engine::CellWrites& writes) {
    const HeaderCounts& counts = counted.at(table);
    const engine::CellArea& header = counts.header;
    for (const engine::CellWrite& write : writes) {
        if (!header.contains(write.row, write.column)) continue;
        const int32_t position = write.column - header.start_column;
        std::u16string name = to_utf16(engine::read_string(grid.value(write.row, write.column)));
        for (int32_t n = position + 1; name.empty(); ++n)
            if (const std::string given = "Column" + std::to_string(n); !counts.uses_of(engine::upper_case(given))) {
                name = to_utf16(given);
                write_header(table, write.column, name);
            }
        name_column_at(table, position, name);
    }
}

void name_written_columns(const engine::Vevad& grid, const engine::CellWrites& writes) {
    const auto tables = tables_written(grid, writes);
    for (const auto& [table, written] : tables) count_written(grid, table, written);
    if (OwnHeaderWrites::active()) return;
    OwnHeaderWrites own;  // the names given to blank header cells are free
    try {
        for (const auto& [table, written] : tables) {
            counts_of(grid, table, header_row(table_area(table)), written);
            name_written(grid, table, written);
        }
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

[[noreturn]] void refuse_taken_name(const std::string& text) {
    engine::fail(engine::exception_types::kArgument, std::string("The collection already holds a ") +
                                                         api::Tables::ListColumn::name + " whose Name '" + text +
                                                         "'; the key of an element is unique in it.");
}

// A written header text names its column: a name another column would have,
// in any case, is refused. A blank one takes a name no column has. The
// texts are counted by their folded form, so a write costs the cells it
// writes, not the row's width.
void check_header_names(const engine::Vevad& grid, uint64_t table, const engine::CellWrites& writes) {
    const engine::CellArea header = header_row(table_area(table));
    const HeaderCounts& counts = counts_of(grid, table, header, writes);
    std::map<int32_t, std::string> texts;  // by position, the last write of each
    for (const engine::CellWrite& write : writes)
        if (header.contains(write.row, write.column))
            texts[write.column - header.start_column] = engine::read_string(write.value);
    std::unordered_map<std::string, int32_t> change;
    for (const auto& [position, text] : texts) {
        --change[counts.folded[size_t(position)]];
        ++change[engine::upper_case(text)];
    }
    for (const auto& [position, text] : texts) {
        const std::string folded = engine::upper_case(text);
        if (!text.empty() && counts.uses_of(folded) + change[folded] > 1) refuse_taken_name(text);
    }
}

void check_header_texts(const engine::Vevad& grid, const engine::CellArea& area) {
    const HeaderCounts counts = counted_row(grid, header_row(area));
    for (size_t k = 0; k < counts.folded.size(); ++k)
        if (counts.uses_of(counts.folded[k]) > 1)
            refuse_taken_name(engine::read_string(grid.value(area.start_row, area.start_column + int32_t(k))));
}

void guard_header_rows(const engine::Vevad& grid) {
    counted.clear();
    std::vector<engine::GuardedArea> rows;
    for (uint64_t table : grid_tables(grid))
        if (table) rows.push_back({header_row(table_area(table)), table});
    grid.guard(std::move(rows));
}

void guard_header_row(const engine::Vevad& grid, uint64_t table, const engine::CellArea& area) {
    counted.clear();
    grid.guard_more({header_row(area), table});
}

void unguard_header_row(const engine::Vevad& grid, uint64_t table) {
    counted.erase(table);
    grid.guard_no_more(table);
}

OwnHeaderWrites::OwnHeaderWrites() : was_(own_header_writes) { own_header_writes = true; }
OwnHeaderWrites::~OwnHeaderWrites() { own_header_writes = was_; }
bool OwnHeaderWrites::active() { return own_header_writes; }

}  // namespace standin
