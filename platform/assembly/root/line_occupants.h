// What stands over a sheet's lines beside its cells' values (a shape, a
// chart, a sparkline): the families that keep it say which lines it covers,
// so that a clean-up of blank lines takes none of them for blank. Drawings
// are told apart, since the clean-up's options may count them as blank.
#pragma once

#include <cstdint>
#include <vector>

#include "../../engine/workbook.h"

namespace standin {

// Lines `first` to `last`, both included.
struct LineSpan {
    int32_t first, last;
};

struct LineOccupant {
    bool drawing;  // anchored on the sheet, over its cells, rather than shown in a cell
    // Appends to `spans` the rows (or columns) that what the family keeps
    // on `sheet` covers; it never throws but as memory runs out.
    void (*spans)(const engine::Worksheet& sheet, bool rows, std::vector<LineSpan>& spans);
};
void add_line_occupant(LineOccupant occupant);

// The lines every occupant covers on the sheet, drawings only with
// `drawings`, in no order.
void occupied_lines(const engine::Worksheet& sheet, bool rows, bool drawings, std::vector<LineSpan>& spans);

}  // namespace standin
