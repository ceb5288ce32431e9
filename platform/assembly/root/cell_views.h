// How a sheet shows its cells: a cell's text under its number format, and
// the room its lines take.
#pragma once

#include <cstdint>
#include <string>

#include "../../engine/views.h"

namespace standin {

// The cell's value as its style's number format shows it (cell_styles.cpp).
std::string shown_text(const engine::Cell& cell);

// The room the rows (or columns) [first, first + count) of a grid take, in
// pixels: hidden lines none (ranges.cpp).
int32_t lines_in_pixels(const engine::Vevad& grid, bool rows, int32_t first, int32_t count);

}  // namespace standin
