// Where a cell or an area is after a structural edit, for what is kept
// beside the grid by cell position (styles, notes, links): it moves with the
// cells of the edit's band, and goes with its deleted lines.
#pragma once

#include <optional>
#include <string>

#include "cell_area.h"
#include "cell_names.h"
#include "formula_references.h"

namespace engine {

// Nothing when the edit deletes the cell or pushes it off the sheet.
std::optional<CellPosition> moved_cell(CellPosition cell, const LineEdit& edit);

// Where what is anchored at the cell comes to rest: with the cell, or, when
// the edit deletes the cell, on the first line after the deleted ones. An
// insert that pushes the cell off the sheet is the caller's to refuse first
// (pushed_off); such a cell would rest on the last line.
CellPosition resting_cell(CellPosition cell, const LineEdit& edit);
// Whether the edit is an insert that pushes the cell past the sheet's edge.
bool pushed_off(CellPosition cell, const LineEdit& edit);

// The edit in words, for its refusals: "Inserting 3 columns at column index 0".
std::string edit_words(const LineEdit& edit);

// An area moves with its first lines, grows with lines inserted inside it and
// shrinks with its deleted lines; nothing when all of them go. An area that a
// band's edge cuts keeps its place, as a cell outside the band does: what
// must stay on its cells refuses such an edit first (cut_by_band).
std::optional<CellArea> moved_area(const CellArea& area, const LineEdit& edit);

// Whether the edit moves or deletes some of the area's cells and leaves the
// others where they are: the edge of its band runs through the area at or
// after the edit's first line.
bool cut_by_band(const CellArea& area, const LineEdit& edit);

}  // namespace engine
