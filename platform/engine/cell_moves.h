// The one road by which the cells of a sheet move: whole rows or columns,
// or the cells of a range, inserted or deleted, and a block of cells cut and
// pasted. Each edit is checked as the grid checks it before anything is
// worked out from it, then the keepers of references are told of it
// (formulas of every sheet, and through the reference edit observers the
// names, print settings, rules and whatever else keeps references), unless
// the caller asked that references stay. What is kept beside the grid by
// cell position (styles, notes, links) moves with its cells either way, and
// may refuse an edit first through the grid's line edit and area move checks
// (vevad.h): a table refuses a deletion whose rows would give its header row
// two names alike, as a write into that row is refused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "vevad.h"

namespace engine {

class Worksheet;

enum class References { Follow, Stay };

class CellMoves {
public:
    CellMoves(Worksheet& sheet, References references) : sheet_(sheet), references_(references) {}

    void insert_rows(int32_t row_index, int32_t total_rows) { lines(true, true, row_index, total_rows); }
    void delete_rows(int32_t row_index, int32_t total_rows) { lines(true, false, row_index, total_rows); }
    void insert_columns(int32_t column_index, int32_t total) { lines(false, true, column_index, total); }
    void delete_columns(int32_t column_index, int32_t total) { lines(false, false, column_index, total); }
    void insert_range(const CellArea& area, int32_t shift_number, ShiftType shift_type);
    // As many lines as the area has along the shift.
    void insert_range(const CellArea& area, ShiftType shift_type);
    // ShiftType::None only clears the area.
    void delete_range(const CellArea& area, ShiftType shift_type);
    void move_range(const CellArea& source_area, int32_t destination_row, int32_t destination_column);

private:
    void lines(bool rows, bool insert, int32_t at, int32_t total);
    void shift(const std::optional<LineEdit>& edit);
    void run(const ReferenceEdit& edit, const std::function<void(const std::string*)>& edit_grid);

    Worksheet& sheet_;
    References references_;
};

}  // namespace engine
