// The merged areas of one grid. No two of them overlap.
#pragma once

#include <optional>
#include <vector>

#include "cell_area.h"

namespace engine {

class MergedAreas {
public:
    const std::vector<CellArea>& areas() const { return areas_; }
    bool empty() const { return areas_.empty(); }

    std::optional<CellArea> containing(int32_t row, int32_t column) const;
    std::vector<CellArea> intersecting(const CellArea& area) const;

    // Merges `area`. With check_conflict an overlap is refused
    // (InvalidOperationException); with merge_conflict the overlapped areas are
    // absorbed into one area that covers them all; with neither they are
    // replaced. A one-cell area merges nothing.
    void merge(const CellArea& area, bool check_conflict, bool merge_conflict);
    // Removes every merged area that `area` touches.
    void un_merge(const CellArea& area);
    void remove_within(const CellArea& area);
    void clear() { areas_.clear(); }

    // For the grid's structural edits, which check for overlaps themselves.
    void add_unchecked(const CellArea& area) { areas_.push_back(area); }

private:
    std::vector<CellArea> areas_;
};

}  // namespace engine
