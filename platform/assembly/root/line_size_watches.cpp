#include "line_size_watches.h"

#include "../../engine/listeners.h"

namespace standin {
namespace {

engine::Listeners<LineSizeWatch> g_watches;  // filled by static registrars

}  // namespace

void add_line_size_watch(LineSizeWatch watch) { g_watches.add(watch); }

bool line_sizes_watched(const engine::Vevad& grid) {
    for (const LineSizeWatch& watch : g_watches)
        if (watch.watches(grid)) return true;
    return false;
}

void check_line_sizes(const engine::Vevad& grid, bool rows) {
    for (const LineSizeWatch& watch : g_watches)
        if (watch.watches(grid)) watch.check(grid, rows);
}

}  // namespace standin
