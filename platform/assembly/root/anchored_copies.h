// What stands on a sheet's cells beside their contents (shapes, charts)
// goes with a copy of those cells: the behaviours that keep it say whether
// they can copy what stands in an area, and place the copies.
#pragma once

#include <cstdint>

#include "../../engine/cell_area.h"
#include "../../engine/workbook.h"

namespace standin {

struct AnchoredCopier {
    // Refuses, as `member`, to copy what is anchored in `area` of `source`
    // `rows` down and `columns` across onto `target`; returns when it can.
    void (*check)(const engine::Worksheet& source, const engine::CellArea& area, const engine::Worksheet& target,
                  int32_t rows, int32_t columns, const char* member);
    // Places on `target` the copies of what is anchored in `area` of `source`.
    void (*copy)(const engine::Worksheet& source, const engine::CellArea& area, const engine::Worksheet& target,
                 int32_t rows, int32_t columns);
};
void add_anchored_copier(AnchoredCopier copier);

// A copy of cells asks every copier before it changes anything, and has
// them copy once its cells are copied.
void check_anchored_copies(const engine::Worksheet& source, const engine::CellArea& area, const engine::Worksheet& target,
                           int32_t rows, int32_t columns, const char* member);
void copy_anchored(const engine::Worksheet& source, const engine::CellArea& area, const engine::Worksheet& target,
                   int32_t rows, int32_t columns);

}  // namespace standin
