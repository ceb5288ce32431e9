// The guards of a grid's cells, and what each road that writes cells shows
// them: only the cells inside the grid's guarded areas, so that a write
// elsewhere, however large, costs the guards nothing.
#include "guarded_cells.h"

#include <algorithm>

#include "listeners.h"
#include "vevad.h"

namespace engine {
namespace {

// One list serves all grids, so each check is handed the grid being written.
Listeners<GuardedWriteCheck> guarded_write_checks;
Listeners<GuardedWriteObserver> guarded_write_observers;

}  // namespace

void add_guarded_write_check(GuardedWriteCheck check) { guarded_write_checks.add(check); }
void add_guarded_write_observer(GuardedWriteObserver observer) { guarded_write_observers.add(observer); }

// Lists the guarded cells that a block placed at (row, column) would change, with their new values
// and owners, visiting no cell outside the guarded areas.
CellWrites Vevad::block_writes(int32_t row, int32_t column, const ValueBlock& block) const {
    size_t widest = 0;
    for (const auto& line : block) widest = std::max(widest, line.size());
    CellWrites writes;
    // A block without cells leaves here, as its rectangle below would end before it starts.
    if (block.empty() || widest == 0) return writes;
    const CellArea reach{row, column, row + int32_t(block.size()) - 1, column + int32_t(widest) - 1};
    for (const GuardedArea* guarded : guarded_.meeting(reach)) {
        const CellArea& area = guarded->area;
        const int64_t last_row = std::min<int64_t>(area.end_row, reach.end_row);
        for (int32_t r = std::max(area.start_row, row); r <= last_row; ++r) {
            const std::vector<CellValue>& line = block[size_t(r - row)];
            // Lines may differ in length, so each bounds its own columns: from column 2, three
            // values end at column 4, and an area over columns 3 to 10 takes the values at 1 and
            // 2. An empty line gives none.
            const int64_t last_column = std::min<int64_t>(area.end_column, int64_t(column) + int64_t(line.size()) - 1);
            for (int32_t c = std::max(area.start_column, column); c <= last_column; ++c)
                writes.push_back({r, c, line[size_t(c - column)], guarded->owner});
        }
    }
    return writes;
}

// Each guarded cell once, though the areas overlap (a move's source and
// destination).
CellWrites Vevad::state_writes(const CellMap& next, const std::vector<CellArea>& areas) const {
    CellWrites writes;
    for (size_t k = 0; k < areas.size(); ++k)
        for (const GuardedArea* guarded : guarded_.meeting(areas[k])) {
            const CellArea& area = guarded->area;
            const CellArea& edited = areas[k];
            for (int32_t r = std::max(area.start_row, edited.start_row); r <= std::min(area.end_row, edited.end_row); ++r)
                for (int32_t c = std::max(area.start_column, edited.start_column);
                     c <= std::min(area.end_column, edited.end_column); ++c) {
                    // Only earlier areas are asked, so a cell shared by the first two is listed
                    // for the first and skipped for the second.
                    if (std::any_of(areas.begin(), areas.begin() + k, [&](const CellArea& a) { return a.contains(r, c); }))
                        continue;
                    // A cell absent from next is listed with an empty value, so the guards see
                    // that it empties.
                    auto held = next.find({r, c});
                    writes.push_back({r, c, held == next.end() ? CellValue() : held->second.value, guarded->owner});
                }
        }
    return writes;
}

// Narrows a list that may hold unguarded cells, and sets each kept write's owner over whatever the
// caller put there.
void Vevad::check_writes(const CellWrites& writes) const {
    if (guarded_.empty()) return;
    CellWrites inside;
    for (const CellWrite& write : writes)
        if (const GuardedArea* guarded = guarded_.at(write.row, write.column)) {
            inside.push_back(write);
            inside.back().owner = guarded->owner;
        }
    ask_guards(inside);
}

// Does no lookup of its own: the list must already hold only guarded cells with their owners. An
// empty one calls no check.
void Vevad::ask_guards(const CellWrites& writes) const {
    if (!writes.empty()) guarded_write_checks.tell(*this, writes);
}

// Takes the same kind of list as ask_guards, but for a write already made.
void Vevad::tell_guards(const CellWrites& writes) const {
    if (!writes.empty()) guarded_write_observers.tell(*this, writes);
}

}  // namespace engine
