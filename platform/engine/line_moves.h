// Where a cell or an area is after a structural edit, for what is kept
// beside the grid by cell position (styles, notes, links): it moves with the
// cells of the edit's band, and goes with its deleted lines.
#pragma once

#include <optional>

#include "cell_area.h"
#include "cell_names.h"
#include "formula_references.h"

namespace engine {

// Nothing when the edit deletes the cell or pushes it off the sheet.
std::optional<CellPosition> moved_cell(CellPosition cell, const LineEdit& edit);

// An area moves with its first lines, grows with lines inserted inside it and
// shrinks with its deleted lines; nothing when all of them go. An area that a
// band's edge cuts keeps its place, as a cell outside the band does.
std::optional<CellArea> moved_area(const CellArea& area, const LineEdit& edit);

}  // namespace engine
