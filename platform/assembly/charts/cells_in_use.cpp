/*
 * Narrows whole rows or columns to their overlap with the sheet's used range, and hands any other
 * area back untouched.
 */
#include "cells_in_use.h"

#include "../../engine/reference_text.h"
#include "../../engine/vevad.h"
#include "../root/referenced_cells.h"

namespace standin {

std::optional<engine::CellArea> cells_in_use(const engine::CellArea& area, const engine::Worksheet* sheet,
                                             const std::string& reference) {
    if (!engine::reference_text::whole_lines(area)) return area;
    // Tested after the early return, so a bounded area passes even with a null sheet.
    if (!sheet) unreadable("cells in use of the data range", reference, kNamesNoSheet);
    const std::optional<engine::CellArea> used = sheet->vevad().used_range();
    return used ? engine::common_cells(area, *used) : std::nullopt;
}

}  // namespace standin
