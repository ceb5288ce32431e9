#include "guarded_areas.h"

#include <algorithm>

namespace engine {

int64_t GuardedAreas::parts_of(const CellArea& area) {
    const int64_t bands = int64_t(area.end_column >> kBandShift) - (area.start_column >> kBandShift) + 1;
    return (int64_t(area.end_row) - area.start_row + 1) * bands;
}

// A whole word at a time where the rows fill it, so that an area down the
// whole sheet marks it in a few thousand steps.
void GuardedAreas::mark_rows(int32_t first, int32_t last) {
    first = std::max(first, 0);
    if (last < first) return;
    if (rows_.size() <= size_t(last >> 6)) rows_.resize(size_t(last >> 6) + 1, 0);
    for (int32_t row = first; row <= last;) {
        const int32_t word = row >> 6, bit = row & 63, bits = std::min(64 - bit, last - row + 1);
        rows_[size_t(word)] |= (bits == 64 ? ~uint64_t(0) : ((uint64_t(1) << bits) - 1)) << bit;
        row += bits;
    }
}

void GuardedAreas::file(uint32_t k) {
    const CellArea& area = areas_[k].area;
    owned_[areas_[k].owner].push_back(k);
    mark_rows(area.start_row, area.end_row);
    if (parts_of(area) > kMostParts) return wide_.push_back(k);
    for (int32_t r = area.start_row; r <= area.end_row; ++r)
        for (int32_t b = area.start_column >> kBandShift; b <= area.end_column >> kBandShift; ++b)
            parts_[part(r, b)].push_back(k);
}

void GuardedAreas::unfile(uint32_t k) {
    auto drop = [k](std::vector<uint32_t>& filed) { filed.erase(std::find(filed.begin(), filed.end(), k)); };
    const CellArea& area = areas_[k].area;
    if (parts_of(area) > kMostParts) return drop(wide_);
    for (int32_t r = area.start_row; r <= area.end_row; ++r)
        for (int32_t b = area.start_column >> kBandShift; b <= area.end_column >> kBandShift; ++b) {
            auto filed = parts_.find(part(r, b));
            drop(filed->second);
            if (filed->second.empty()) parts_.erase(filed);
        }
}

void GuardedAreas::assign(std::vector<GuardedArea> areas) {
    areas_ = std::move(areas);
    parts_.clear();
    owned_.clear();
    wide_.clear();
    rows_.clear();
    removed_ = 0;
    for (uint32_t k = 0; k < areas_.size(); ++k) file(k);
}

void GuardedAreas::add(const GuardedArea& area) {
    areas_.push_back(area);
    file(uint32_t(areas_.size() - 1));
}

// A removed area stays in its place as one that holds no cell, so that the
// indexes filed stay good; once most areas are removed the rest are filed
// again, and a grid left guarding nothing is empty again.
void GuardedAreas::remove(uint64_t owner) {
    constexpr CellArea kNoCell{0, 0, -1, -1};
    auto owned = owned_.find(owner);
    if (owned == owned_.end()) return;
    for (uint32_t k : owned->second) {
        unfile(k);
        areas_[k].area = kNoCell;
        ++removed_;
    }
    owned_.erase(owned);
    if (2 * removed_ < areas_.size()) return;
    std::vector<GuardedArea> kept;
    for (const GuardedArea& area : areas_)
        if (area.area != kNoCell) kept.push_back(area);
    assign(std::move(kept));
}

const GuardedArea* GuardedAreas::holding(int32_t row, int32_t column) const {
    for (uint32_t k : wide_)
        if (areas_[k].area.contains(row, column)) return &areas_[k];
    auto found = parts_.find(part(row, column >> kBandShift));
    if (found == parts_.end()) return nullptr;
    for (uint32_t k : found->second)
        if (areas_[k].area.contains(row, column)) return &areas_[k];
    return nullptr;
}

// An area of fewer parts than there are guarded areas is looked up part by
// part; a larger one tries every guarded area, which costs no more.
std::vector<const GuardedArea*> GuardedAreas::meeting(const CellArea& area) const {
    std::vector<uint32_t> found;
    if (parts_of(area) > int64_t(areas_.size())) {
        for (uint32_t k = 0; k < areas_.size(); ++k)
            if (areas_[k].area.intersects(area)) found.push_back(k);
    } else {
        for (uint32_t k : wide_)
            if (areas_[k].area.intersects(area)) found.push_back(k);
        for (int32_t r = area.start_row; r <= area.end_row; ++r)
            for (int32_t b = area.start_column >> kBandShift; b <= area.end_column >> kBandShift; ++b) {
                auto listed = parts_.find(part(r, b));
                if (listed == parts_.end()) continue;
                for (uint32_t k : listed->second)
                    if (areas_[k].area.intersects(area)) found.push_back(k);
            }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
    }
    std::vector<const GuardedArea*> out;
    out.reserve(found.size());
    for (uint32_t k : found) out.push_back(&areas_[k]);
    return out;
}

}  // namespace engine
