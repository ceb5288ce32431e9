// The guards of a grid's cells, and what each road that writes cells shows
// them: only the cells inside the grid's guarded areas, so that a write
// elsewhere, however large, costs the guards nothing.
#include "guarded_cells.h"

#include <algorithm>

#include "listeners.h"
#include "vevad.h"

namespace engine {
namespace {

Listeners<GuardedWriteCheck> guarded_write_checks;
Listeners<GuardedWriteObserver> guarded_write_observers;

}  // namespace

void add_guarded_write_check(GuardedWriteCheck check) { guarded_write_checks.add(check); }
void add_guarded_write_observer(GuardedWriteObserver observer) { guarded_write_observers.add(observer); }

bool Vevad::guards(int32_t row, int32_t column) const {
    for (const CellArea& area : guarded_)
        if (area.contains(row, column)) return true;
    return false;
}

CellWrites Vevad::block_writes(int32_t row, int32_t column, const ValueBlock& block) const {
    CellWrites writes;
    for (const CellArea& area : guarded_) {
        const int64_t last_row = std::min<int64_t>(area.end_row, int64_t(row) + int64_t(block.size()) - 1);
        for (int32_t r = std::max(area.start_row, row); r <= last_row; ++r) {
            const std::vector<CellValue>& line = block[size_t(r - row)];
            const int64_t last_column = std::min<int64_t>(area.end_column, int64_t(column) + int64_t(line.size()) - 1);
            for (int32_t c = std::max(area.start_column, column); c <= last_column; ++c)
                writes.push_back({r, c, line[size_t(c - column)]});
        }
    }
    return writes;
}

CellWrites Vevad::state_writes(const GridState& next, const std::vector<CellArea>& areas) const {
    CellWrites writes;
    for (const CellArea& guarded : guarded_)
        for (int32_t r = guarded.start_row; r <= guarded.end_row; ++r)
            for (int32_t c = guarded.start_column; c <= guarded.end_column; ++c) {
                if (std::none_of(areas.begin(), areas.end(), [&](const CellArea& a) { return a.contains(r, c); }))
                    continue;
                auto held = next.cells.find({r, c});
                writes.push_back({r, c, held == next.cells.end() ? CellValue() : held->second.value});
            }
    return writes;
}

void Vevad::check_writes(const CellWrites& writes) const {
    if (guarded_.empty()) return;
    CellWrites inside;
    for (const CellWrite& write : writes)
        if (guards(write.row, write.column)) inside.push_back(write);
    ask_guards(inside);
}

void Vevad::ask_guards(const CellWrites& writes) const {
    if (!writes.empty()) guarded_write_checks.tell(*this, writes);
}

void Vevad::tell_guards(const CellWrites& writes) const {
    if (!writes.empty()) guarded_write_observers.tell(*this, writes);
}

void Vevad::commit(GridState& next, const std::vector<CellArea>& areas) {
    const CellWrites writes = guarded_.empty() ? CellWrites() : state_writes(next, areas);
    ask_guards(writes);
    state_.swap(next);
    tell_guards(writes);
}

}  // namespace engine
