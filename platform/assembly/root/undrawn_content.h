// What a page would show of its sheet beyond each cell's text in the
// standard font, which the engine does not draw: the page is refused,
// naming the first such thing and its cell, before anything is written.
// What the sheet and its cells hold (a sheet's setting classed refused
// where printed, a blank cell's fill or borders, a merged area holding a
// value) is read by the engine's content readers registered in
// undrawn_content.cpp, for documents and pictures alike; each family that
// stands on the cells registers its own beside its behaviours (a table's
// style, a pivot table, a sparkline, a conditional format's rules).
#pragma once

#include <string>

#include "../../engine/printed_pages.h"
#include "../../engine/views.h"

namespace standin {

// For a cell that prints a value (`where` names it): fails with the .NET
// exception naming a setting of its style that a page does not print, or a
// colour or condition of its number format.
void refuse_undrawn_cell(const engine::Cell& cell, const std::string& where, const engine::PrintedOutput& output);

}  // namespace standin
