// What a page would show of its sheet beyond each cell's text in the
// standard font, which the engine does not draw: the page is refused,
// naming the first such thing and its cell, before anything is written.
#pragma once

#include <string>
#include <vector>

#include "../../engine/cell_area.h"
#include "../../engine/printed_pages.h"
#include "../../engine/views.h"

namespace standin {

// What the sheet and a page's area hold that a page would show: a sheet's
// setting classed refused where printed, a pivot table on the sheet, a
// table's style and a sparkline on the area, a conditional format over it,
// whose rules the engine does not evaluate, and a blank cell's fill or
// borders. Fails with the .NET exception naming the first.
void refuse_undrawn_page(const engine::WorksheetPtr& sheet, const engine::CellArea& area,
                         const engine::PrintedPage& page, const engine::PrintedOutput& output);

// The same for a cell that prints a value (`where` names it): a setting of
// its style that a page does not print, a colour or condition of its
// number format, and a merged area of `merged` that it stands in.
void refuse_undrawn_cell(const engine::Cell& cell, const std::string& where, const std::vector<engine::CellArea>& merged,
                         const engine::PrintedOutput& output);

}  // namespace standin
