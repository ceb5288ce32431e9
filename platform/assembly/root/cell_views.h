// How a sheet shows its cells: a cell's text under its number format, and
// the room its lines take.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../engine/views.h"

namespace standin {

// The cell's value as its style's number format shows it (cell_styles.cpp).
std::string shown_text(const engine::Cell& cell);
// The style a cell shows itself through: its own, else its workbook's
// default style as it is now; 0 for a cell of a workbook no object stands
// for, which shows the general format.
uint64_t shown_style(const engine::Cell& cell);
// The styles the cells of `area` keep of their own, each once.
std::set<uint64_t> styles_in(const engine::Worksheet& sheet, const engine::CellArea& area);
// Each cell of `area` that keeps a style of its own, with its style, in row
// order: only the rows of the area are walked, so the pages of a sheet walk
// its styled cells about once.
std::vector<std::pair<engine::CellKey, uint64_t>> styled_cells_in(const engine::Worksheet& sheet,
                                                                  const engine::CellArea& area);

// The borders a style keeps, each a Border: its border collection keeps
// them apart from the properties a page reads.
std::vector<uint64_t> style_borders(uint64_t style);

// The room the rows (or columns) [first, first + count) of a grid take, in
// points or pixels: hidden lines none (ranges.cpp).
double lines_in_points(const engine::Vevad& grid, bool rows, int32_t first, int32_t count);
int32_t lines_in_pixels(const engine::Vevad& grid, bool rows, int32_t first, int32_t count);
// The same of line sizes that are no grid's yet (a change worked out first).
int32_t lines_in_pixels(const engine::LineSizes& lines, int32_t first, int32_t count);

}  // namespace standin
