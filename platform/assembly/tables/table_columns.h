// A table's columns and its header row: a column of a table that shows a
// header row is named by its header cell, and its name is written there.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "../../engine/vevad.h"
#include "../../engine/workbook.h"
#include "../generic/lists.h"

namespace standin {

// The sheet a table of a sheet's collection stands on; null for any other.
engine::WorksheetPtr table_sheet(uint64_t table);

// The names a spreadsheet gives columns without a header text of their
// own: "ColumnN", N the column's position in its table (from 1), or the
// first number after it that no column has. Asked in increasing positions,
// a run of new columns costs time linear in its length.
class ColumnNames {
public:
    void take(const std::u16string& name) { taken_.insert(name); }
    std::u16string at_position(int32_t position);

private:
    std::unordered_set<std::u16string> taken_;
    int32_t next_ = 1;  // every number from the last position asked up to here is taken
};

// The column stands at `position` of the table's columns: from now on its
// name and the table's header cell above it are one.
void link_column(uint64_t column, uint64_t table, int32_t position);
// The column's name: the text of its header cell where it has one that is
// not blank, else what it was named.
std::u16string column_name(uint64_t column);
// The name the table's column at `position` keeps, its header cell left
// as it is.
void name_column_at(uint64_t table, int32_t position, const std::u16string& name);
// The name written into the header cell of the table's sheet column, when
// the table shows a header row.
void write_header(uint64_t table, int32_t sheet_column, const std::u16string& name);

// Each of the table's columns linked at its position, in one pass.
void link_columns(uint64_t table, const ElementList& columns);

// The tables of the sheet of a grid, with their identities, and the
// identity of the sheet's collection of them (0 for none).
std::vector<uint64_t> grid_tables(const engine::Vevad& grid);
uint64_t sheet_tables_of(const engine::Vevad& grid);
// The cells a table stands on, as it keeps them.
engine::CellArea table_area(uint64_t table);
// The table's columns named again from its header cells, as its own put
// names them: a blank header cell takes the name a spreadsheet gives.
void name_table_columns(uint64_t table);

// The header rows of the tables of the grid's sheet, guarded by the grid
// from now on (table_headers.cpp): what the tables' places are now, so every
// change of a place renews them.
void guard_header_rows(const engine::Vevad& grid);
// One more table's header row, for a table on its way into the sheet's
// tables, standing on `area`.
void guard_header_row(const engine::Vevad& grid, uint64_t table, const engine::CellArea& area);
// A table that left the sheet's tables: its header row is guarded no more.
void unguard_header_row(const engine::Vevad& grid, uint64_t table);
// What a table's header row would show once the writes (all in that row)
// are made: a written text that another column's name would match, in any
// case, is refused (ArgumentException), whichever road writes it.
void check_header_names(const engine::Vevad& grid, uint64_t table, const engine::CellWrites& writes);

// Refuses (ArgumentException) a header row, the first row of the area, that
// would give two columns one name: two texts alike in any case.
void check_header_texts(const engine::Vevad& grid, const engine::CellArea& area);

// While one lives, the header cells the tables write themselves (names
// they checked, or made to be free) pass the grid's guards unasked.
class OwnHeaderWrites {
public:
    OwnHeaderWrites();
    ~OwnHeaderWrites();
    OwnHeaderWrites(const OwnHeaderWrites&) = delete;
    OwnHeaderWrites& operator=(const OwnHeaderWrites&) = delete;
    static bool active();

private:
    bool was_;
};

}  // namespace standin
