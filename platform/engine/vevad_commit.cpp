// How an edit that works out its cells before it writes them enters the
// grid: only the areas it touches change, so that a small edit costs what
// it touches however full the sheet is.
#include <algorithm>

#include "vevad.h"

namespace engine {

void erase_cells_in(CellMap& cells, const CellArea& area) {
    for (auto it = next_in(cells, cells.lower_bound({area.start_row, area.start_column}), area); it != cells.end();
         it = next_in(cells, cells.erase(it), area)) {
    }
}

CellMap cells_within(const CellMap& cells, const CellArea& area) {
    CellMap out;
    for (auto it = next_in(cells, cells.lower_bound({area.start_row, area.start_column}), area); it != cells.end();
         it = next_in(cells, std::next(it), area))
        out.emplace_hint(out.end(), *it);
    return out;
}

// Every value and formula an edit brings is asked here as a write asks
// its own, so that a copy from another workbook, whose cells that workbook
// took under its own settings and date system, brings nothing this one
// would refuse.
void Vevad::check_cells_held(const CellMap& next, const std::vector<CellArea>& areas) const {
    for (const CellArea& area : areas)
        for (auto it = next_in(next, next.lower_bound({area.start_row, area.start_column}), area); it != next.end();
             it = next_in(next, std::next(it), area)) {
            const auto [row, column] = it->first;
            hold(it->second.value, row, column);
            check_formula_held(it->second.formula, row, column);
        }
}

void Vevad::check_brought(const Vevad& source) const {
    check_cells_held(source.state_.cells, {CellArea{0, 0, kMaxRow, kMaxColumn}});
}

void Vevad::commit(CellMap next, const std::vector<CellArea>& areas, const RestOfEdit& rest) {
    check_cells_held(next, areas);
    put_in(std::move(next), areas, rest);
}

// Everything that can refuse has been asked before the first cell changes.
void Vevad::put_in(CellMap next, const std::vector<CellArea>& areas, const RestOfEdit& rest) {
    const CellWrites writes = guarded_.empty() ? CellWrites() : state_writes(next, areas);
    ask_guards(writes);
    for (const CellArea& area : areas) erase_cells_in(state_.cells, area);
    bool formulas = false;
    while (!next.empty()) {
        auto cell = next.extract(next.begin());
        formulas = formulas || !cell.mapped().formula.empty();
        state_.cells.insert(std::move(cell));
    }
    if (rest) rest(state_);
    // What a copy brings may hold formulas.
    if (formulas) took_formulas();
    tell_guards(writes);
}

}  // namespace engine
