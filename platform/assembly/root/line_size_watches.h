// What stands on a sheet by the room of its lines (its shapes) may refuse a
// change of its row heights or column widths, a line hidden or shown, or a
// standard size, that would take it off the sheet: the change is worked out
// on a copy of the sizes, which the watchers check before the grid takes
// it. A sheet that holds nothing they watch pays their look-ups, no copy.
#pragma once

#include <utility>

#include "../../engine/vevad.h"

namespace standin {

struct LineSizeWatch {
    bool (*watches)(const engine::Vevad& grid);
    // Refuses (engine::EngineError) the grid's rows (or columns) becoming
    // `next`.
    void (*check)(const engine::Vevad& grid, bool rows, const engine::LineSizes& next);
};
void add_line_size_watch(LineSizeWatch watch);
bool line_sizes_watched(const engine::Vevad& grid);
void check_line_sizes(const engine::Vevad& grid, bool rows, const engine::LineSizes& next);

// Every change of a grid's line sizes goes through here: `change` edits the
// sizes it is given.
template <class Change>
void change_line_sizes(engine::Vevad& grid, bool rows, Change&& change) {
    engine::LineSizes& lines = rows ? grid.rows() : grid.columns();
    if (!line_sizes_watched(grid)) return change(lines);
    engine::LineSizes next = lines;
    change(next);
    check_line_sizes(grid, rows, next);
    lines = std::move(next);
}
// What change_line_sizes would refuse, refused with nothing changed, for a
// road that changes more than the sizes and checks all first.
template <class Change>
void check_line_size_change(const engine::Vevad& grid, bool rows, Change&& change) {
    if (!line_sizes_watched(grid)) return;
    engine::LineSizes next = rows ? grid.rows() : grid.columns();
    change(next);
    check_line_sizes(grid, rows, next);
}

}  // namespace standin
