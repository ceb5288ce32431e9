// What stands on a sheet's cells by its corners (shapes, the shapes of
// charts) follows the lines inserted and deleted there as its placement
// says: unless it floats free of the cells, each corner goes with its cell.
#pragma once

#include <cstdint>
#include <string>

#include "../../engine/formula_references.h"
#include "../../engine/workbook.h"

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
// The refusal of a change of the grid (an edit in words, "Inserting 2
// rows at row index 0") that would do so, naming the shape by its
// upper-left cell.
[[noreturn]] void refuse_push(const ClrObject& shape, const std::string& change, const char* what);

// The sheet a chart's shape stands on, as the charts answer it (null for a
// shape of no chart on a sheet), so that the shapes' checks of a place hold
// for a chart's place too.
using ChartShapeSheet = engine::WorksheetPtr (*)(uint64_t shape);
void set_chart_shape_sheet(ChartShapeSheet answer);
engine::WorksheetPtr chart_shape_sheet(uint64_t shape);

}  // namespace standin
