#include "cell_bounds.h"

#include "errors.h"
#include "sheet_limits.h"

namespace engine {

void check_cells_per_call(int64_t cells, const std::string& doing, const std::string& what) {
    if (!limits::kCellsPerCall.holds(cells))
        fail(exception_types::kArgument, doing + " the " + std::to_string(cells) + " cells of " + what +
                                             " is more than the stand-in holds in one call: at most " +
                                             std::to_string(limits::kCellsPerCall.most) + " cells");
}

void check_block(int32_t row, int32_t column, int64_t rows, int64_t columns, const char* doing) {
    check_row_index(row);
    check_column_index(column);
    if (int64_t(row) + rows - 1 > kMaxRow || int64_t(column) + columns - 1 > kMaxColumn)
        fail(exception_types::kArgumentOutOfRange,
             "A block of " + std::to_string(rows) + " rows and " + std::to_string(columns) + " columns at " +
                 cell_index_to_name(row, column) + " goes beyond the sheet");
    if (rows > 0 && columns > 0)
        check_cells_per_call(rows * columns, doing,
                             area_name({row, column, row + int32_t(rows) - 1, column + int32_t(columns) - 1}));
}

CellMap cells_in(const Vevad& grid, const CellArea& area) {
    validate_area(area);
    const CellMap& cells = grid.cells();
    CellMap out;
    for (auto it = cells.lower_bound({area.start_row, 0}); it != cells.end() && it->first.first <= area.end_row; ++it)
        if (area.contains(it->first.first, it->first.second)) out.insert(out.end(), *it);
    return out;
}

// What was there was taken by the grid once: it takes it again.
void restore_cells(Vevad& grid, const CellArea& area, const CellMap& saved) {
    grid.clear_contents(area);
    for (const auto& [key, cell] : saved) {
        grid.set_value(key.first, key.second, cell.value);
        if (!cell.formula.empty()) grid.set_formula(key.first, key.second, cell.formula);
    }
}

}  // namespace engine
