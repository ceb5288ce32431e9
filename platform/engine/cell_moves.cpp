/*
 * Turns requests to insert, delete, clear or move cells into checked edits and applies them to the
 * sheet's grid. Line and range edits meet in shift, block moves go straight to run, and run
 * decides whether references follow. Clearing a range bypasses both, since no cell changes place.
 */
#include "cell_moves.h"

#include "formula_references.h"
#include "workbook.h"

namespace engine {

void CellMoves::lines(bool rows, bool insert, int32_t at, int32_t total) {
    shift(Vevad::lines_edit(rows, insert, at, total));
}

void CellMoves::insert_range(const CellArea& area, int32_t shift_number, ShiftType shift_type) {
    shift(Vevad::checked_range_edit(area, shift_number, shift_type, true));
}

void CellMoves::insert_range(const CellArea& area, ShiftType shift_type) {
    validate_area(area);
    // A shift to the right counts columns and any other type counts rows: an area of 3 rows and 2
    // columns shifts by 2 or by 3.
    insert_range(area, shift_type == ShiftType::Right ? area.column_count() : area.row_count(), shift_type);
}

void CellMoves::delete_range(const CellArea& area, ShiftType shift_type) {
    if (shift_type == ShiftType::None) {
        validate_area(area);
        return sheet_.vevad().clear_range(area);
    }
    shift(Vevad::checked_range_edit(area, 0, shift_type, false));
}

void CellMoves::move_range(const CellArea& source_area, int32_t destination_row, int32_t destination_column) {
    const AreaMove move = Vevad::checked_move(source_area, destination_row, destination_column);
    run(ReferenceEdit::of_move(move), [&](const std::string* references_of) {
        sheet_.vevad().move_range(move.from, move.row, move.column, references_of);
    });
}

void CellMoves::shift(const std::optional<LineEdit>& edit) {
    // No edit means nothing to shift, so neither grid nor references are touched.
    if (!edit) return;
    run(ReferenceEdit::of_lines(*edit),
        [&](const std::string* references_of) { sheet_.vevad().move_lines(*edit, references_of); });
}

void CellMoves::run(const ReferenceEdit& edit, const std::function<void(const std::string*)>& edit_grid) {
    if (references_ == References::Stay) return edit_grid(nullptr);
    // A local copy, so the pointer given to the grid stays valid throughout the edit.
    const std::string name = sheet_.name();
    edit_updating_references(sheet_, edit, [&] { edit_grid(&name); });
}

}  // namespace engine
