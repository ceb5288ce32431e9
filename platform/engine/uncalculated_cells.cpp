/*
 * Walks an area's cells in map order and returns a pointer to the map's own entry, good only while
 * that entry stays in the map.
 */
#include "uncalculated_cells.h"

namespace engine {

const CellMap::value_type* first_uncalculated(const Vevad& vevad, const CellArea& area) {
    if (!vevad.may_hold_formulas()) return nullptr;
    const CellMap& cells = vevad.cells();
    for (auto it = next_in(cells, cells.lower_bound({area.start_row, area.start_column}), area); it != cells.end();
         it = next_in(cells, std::next(it), area))
        if (!it->second.formula.empty() && is_empty(it->second.value)) return &*it;
    return nullptr;
}

}  // namespace engine
