#include "cells_in_use.h"

#include "../../engine/cell_names.h"
#include "../../engine/errors.h"
#include "../../engine/vevad.h"

namespace standin {

bool whole_lines(const engine::CellArea& area) {
    return (area.start_row == 0 && area.end_row == engine::kMaxRow) ||
           (area.start_column == 0 && area.end_column == engine::kMaxColumn);
}

std::optional<engine::CellArea> cells_in_use(const engine::CellArea& area, const engine::Worksheet* sheet,
                                             const std::string& reference) {
    if (!whole_lines(area)) return area;
    if (!sheet)
        engine::fail(engine::exception_types::kArgument,
                     "The cells in use of the data range " + reference + " cannot be read: it names no sheet of the workbook.");
    const std::optional<engine::CellArea> used = sheet->vevad().used_range();
    return used ? engine::common_cells(area, *used) : std::nullopt;
}

}  // namespace standin
