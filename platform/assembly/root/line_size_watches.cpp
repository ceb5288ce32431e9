/*
 * Holds the watches that may refuse a change of line sizes. Until the flag is woken,
 * line_sizes_watched answers without walking the list; afterwards the watches are asked about the
 * grid, and only those that claim it check it.
 */
#include "line_size_watches.h"

#include "../../engine/listeners.h"

namespace standin {
namespace {

engine::Listeners<LineSizeWatch> g_watches;  // filled by static registrars

}  // namespace

std::atomic<bool> g_line_size_watches_awake{false};

void add_line_size_watch(LineSizeWatch watch) { g_watches.add(watch); }
void wake_line_size_watches() { g_line_size_watches_awake.store(true, std::memory_order_relaxed); }

bool any_line_size_watch(const engine::Vevad& grid) {
    for (const LineSizeWatch& watch : g_watches)
        if (watch.watches(grid)) return true;
    return false;
}

void check_line_sizes(const engine::Vevad& grid, bool rows) {
    for (const LineSizeWatch& watch : g_watches)
        if (watch.watches(grid)) watch.check(grid, rows);
}

}  // namespace standin
