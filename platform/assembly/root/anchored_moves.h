// What stands on a sheet's cells by its corners (shapes, the shapes of
// charts) follows the lines inserted and deleted there as its placement
// says: unless it floats free of the cells, each corner goes with its cell.
#pragma once

#include "../../engine/formula_references.h"
#include <string>

#include "../binding/standin.h"

namespace standin {

// Whether the shape's placement ties it to the cells.
bool moves_with_cells(const ClrObject& shape);

// Each corner of the shape where the edit sends its cell; a corner whose
// cell the edit deletes comes to rest on the first line after the deleted
// ones. The lower-right corner moves only once it was given.
void move_corners(const ClrObject& shape, const engine::LineEdit& edit);

// An insert that would push a corner of the shape past the sheet's edge is
// refused, as it is for a note: the shape would stand off the sheet.
// `what` names its kind ("shape").
void check_corners_stay(const ClrObject& shape, const engine::LineEdit& edit, const char* what);

}  // namespace standin
