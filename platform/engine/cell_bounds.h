// What one call may write at once, checked before it writes a cell: the
// place of its whole block on the sheet and its number of cells against the
// stand-in's bound (limits::kCellsPerCall, the one a range's value reads).
#pragma once

#include <cstdint>
#include <string>

#include "vevad.h"

namespace engine {

// ArgumentException when `cells` is more than one call may build or read:
// "<doing> the 10010624 cells of <what> is more than the stand-in holds in
// one call: at most 10000000 cells".
void check_cells_per_call(int64_t cells, const std::string& doing, const std::string& what);

// A block of that many rows and columns with its first cell at (row,
// column): ArgumentOutOfRangeException when it leaves the sheet, the bound
// above when it holds more cells than one call writes.
void check_block(int32_t row, int32_t column, int64_t rows, int64_t columns, const char* doing);

}  // namespace engine
