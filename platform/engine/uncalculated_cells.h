// The formulas that hold no value. The engine calculates no formula: a
// formula keeps the value it was given with it, or none, so every road that
// takes cells' values (a copy or paste of values, a text written of the
// cells, formulas given way to their values) asks here, rather than read
// an empty cell that only looks calculated.
#pragma once

#include "vevad.h"

namespace engine {

// The first cell of `area`, row by row, that holds a formula and no value;
// null where none does. A grid that never held a formula is not walked, and
// a walk pays for the cells of the area, not for those beside it.
const CellMap::value_type* first_uncalculated(const Vevad& vevad, const CellArea& area);

}  // namespace engine
