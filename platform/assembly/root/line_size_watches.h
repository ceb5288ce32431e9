// What stands on a sheet by the room of its lines (its shapes) may refuse a
// change of its row heights or column widths, a line hidden or shown, or a
// standard size, that would take it off the sheet: the change is made on
// the grid's own sizes under a trial, the watchers check them, and a
// refused change is put back before the refusal leaves, so that it costs
// what it edits, never a copy of every sized line. A sheet that holds
// nothing they watch pays their look-ups, no trial.
#pragma once

#include <atomic>

#include "../../engine/vevad.h"

namespace standin {

struct LineSizeWatch {
    bool (*watches)(const engine::Vevad& grid);
    // Refuses (engine::EngineError) the grid's rows (or columns) as they
    // stand, a change tried on them.
    void (*check)(const engine::Vevad& grid, bool rows);
};
void add_line_size_watch(LineSizeWatch watch);
// A watcher wakes the watches once the first thing it watches stands on any
// sheet; until then a change of the sizes asks none of them, and pays one
// load of a flag rather than a call per watcher.
void wake_line_size_watches();
extern std::atomic<bool> g_line_size_watches_awake;
bool any_line_size_watch(const engine::Vevad& grid);
inline bool line_sizes_watched(const engine::Vevad& grid) {
    return g_line_size_watches_awake.load(std::memory_order_relaxed) && any_line_size_watch(grid);
}
void check_line_sizes(const engine::Vevad& grid, bool rows);

// Every change of a grid's line sizes goes through here: `change` edits the
// sizes it is given.
template <class Change>
void change_line_sizes(engine::Vevad& grid, bool rows, Change&& change) {
    engine::LineSizes& lines = rows ? grid.rows() : grid.columns();
    if (!line_sizes_watched(grid)) return change(lines);
    engine::LineSizes::Trial trial(lines);  // a failure of the change or of a watcher puts it back
    change(lines);
    check_line_sizes(grid, rows);
    trial.keep();
}
// What change_line_sizes would refuse, refused with nothing changed, for a
// road that changes more than the sizes and checks all first.
template <class Change>
void check_line_size_change(engine::Vevad& grid, bool rows, Change&& change) {
    if (!line_sizes_watched(grid)) return;
    engine::LineSizes::Trial trial(rows ? grid.rows() : grid.columns());  // never kept
    change(rows ? grid.rows() : grid.columns());
    check_line_sizes(grid, rows);
}

}  // namespace standin
