/*
 * Keeps the merged areas as a plain list and finds them by scanning it. Merging first settles what
 * the new area overlaps, by refusing, absorbing or replacing, and only then swaps in a rebuilt
 * list, so a refusal leaves the old one as it was. Removal filters the list in place.
 */
#include "merged_areas.h"

#include <algorithm>

#include "errors.h"

namespace engine {

// The first hit is the only one, as long as no two areas overlap.
std::optional<CellArea> MergedAreas::containing(int32_t row, int32_t column) const {
    for (const CellArea& a : areas_)
        if (a.contains(row, column)) return a;
    return std::nullopt;
}

std::vector<CellArea> MergedAreas::intersecting(const CellArea& area) const {
    std::vector<CellArea> out;
    for (const CellArea& a : areas_)
        if (a.intersects(area)) out.push_back(a);
    return out;
}

void MergedAreas::merge(const CellArea& area, bool check_conflict, bool merge_conflict) {
    validate_area(area);
    if (area.single_cell()) return;
    CellArea merged = area;
    std::vector<CellArea> overlapped = intersecting(merged);
    if (!overlapped.empty() && check_conflict && !merge_conflict)
        fail(exception_types::kInvalidOperation,
             "Cannot merge " + area_name(area) + ": it overlaps the merged area " + area_name(overlapped.front()));
    if (merge_conflict) {
        // Growing the area can reach further merged areas; absorb until stable.
        for (size_t seen = 0; seen != overlapped.size();) {
            // A grown area still meets all it met before, so an equal count means an equal set.
            // Merging A1:B2 over B2:C3 and C3:D4 finds one area, grows to A1:C3, finds two, grows
            // to A1:D4, finds two again and stops.
            seen = overlapped.size();
            for (const CellArea& a : overlapped) {
                merged.start_row = std::min(merged.start_row, a.start_row);
                merged.start_column = std::min(merged.start_column, a.start_column);
                merged.end_row = std::max(merged.end_row, a.end_row);
                merged.end_column = std::max(merged.end_column, a.end_column);
            }
            overlapped = intersecting(merged);
        }
    }
    // With neither flag set, `merged` is still the area asked for, and whatever it touches is
    // dropped here without widening it.
    std::vector<CellArea> kept;
    kept.reserve(areas_.size() + 1);
    for (const CellArea& a : areas_)
        if (!a.intersects(merged)) kept.push_back(a);
    kept.push_back(merged);
    areas_.swap(kept);
}

void MergedAreas::un_merge(const CellArea& area) {
    validate_area(area);
    areas_.erase(std::remove_if(areas_.begin(), areas_.end(), [&](const CellArea& a) { return a.intersects(area); }),
                 areas_.end());
}

void MergedAreas::remove_within(const CellArea& area) {
    // An area that lies only partly inside stays, whereas un_merge takes it at a single shared
    // cell.
    areas_.erase(std::remove_if(areas_.begin(), areas_.end(), [&](const CellArea& a) { return area.contains(a); }),
                 areas_.end());
}

}  // namespace engine
