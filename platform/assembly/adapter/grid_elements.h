// The cells and rows of a grid as element sources: the cells that hold
// something, in the grid's row-major order, and the rows in use, as they
// stand when a walk starts. Iterating a grid, a row or the rows walks them,
// and so do the enumerators that behaviours hand out.
#pragma once

#include <memory>

#include "engine_objects.h"

namespace standin {

std::shared_ptr<const ElementSource> cells_source(const BookPtr& book, const engine::WorksheetPtr& sheet,
                                                  const engine::CellArea& area, bool reversed = false);
std::shared_ptr<const ElementSource> rows_source(const BookPtr& book, const engine::WorksheetPtr& sheet,
                                                 bool reversed = false);

}  // namespace standin
