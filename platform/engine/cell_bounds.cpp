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

// A write that goes cell by cell is made on a copy of the area's cells, so
// that the grid takes it as every edit does (commit): all of it once the
// guards took it, and what it wrote beside the area not at all.
void Vevad::write_whole(const CellArea& area, const std::function<void(Vevad& copy)>& write) {
    validate_area(area);
    Vevad copy(sheet_);
    copy.state_.cells = cells_within(state_.cells, area);
    write(copy);
    commit(cells_within(copy.state_.cells, area), {area});
}

}  // namespace engine
