// Whole rows or columns named by a chart's or a sparkline's data stand for
// the part of them that holds data, as a spreadsheet reads them: a million
// empty cells would make a million series, points or sparklines.
#pragma once

#include <optional>
#include <string>

#include "../../engine/cell_area.h"
#include "../../engine/workbook.h"

namespace standin {

// The area as the data it names: unchanged when it is no whole lines, else
// its part within the used range of `sheet`, nothing when that part is
// empty. Whole lines of a sheet that cannot be read (null: the reference
// names no sheet of the book, or the data belongs to no sheet) are refused
// with ArgumentException naming `reference`.
std::optional<engine::CellArea> cells_in_use(const engine::CellArea& area, const engine::Worksheet* sheet,
                                             const std::string& reference);

}  // namespace standin
