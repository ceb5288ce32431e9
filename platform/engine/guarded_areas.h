// The areas a grid guards, found by row and column rather than tried one by
// one: each area is filed under the parts of the sheet it covers (a row by
// a band of columns), so a write asks one hashed lookup however many areas
// there are. The rows that hold a part of one are marked besides, so a write
// in any other row answers by one bit, before the lookup.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cell_area.h"

namespace engine {

// A guarded area and the identity of what asked for it (a table, for its
// header row), so that a guard learns whose cells a write reaches without
// looking at any other.
struct GuardedArea {
    CellArea area;
    uint64_t owner = 0;
};

class GuardedAreas {
public:
    bool empty() const { return areas_.empty(); }
    const std::vector<GuardedArea>& areas() const { return areas_; }
    void assign(std::vector<GuardedArea> areas);
    void add(const GuardedArea& area);
    // The owner's areas are guarded no more, found by their owner, so a
    // table leaving costs its own areas however many others there are; the
    // others keep their order, and the room of removed ones is given back
    // once it is most of it.
    void remove(uint64_t owner);

    // The area that holds the cell, null for none. Only the row's bit is
    // asked inline: every cell write asks it, and the lookup kept out of
    // line leaves the write's own path as short as on a grid guarding none.
    const GuardedArea* at(int32_t row, int32_t column) const {
        return guards_row(row) ? holding(row, column) : nullptr;
    }
    // The areas that have a cell of `area`, each once, in the order they
    // were guarded.
    std::vector<const GuardedArea*> meeting(const CellArea& area) const;

private:
    static constexpr int32_t kBandShift = 6;  // 64 columns a part
    static constexpr int64_t kMostParts = 256;  // a whole row of the sheet
    static uint64_t part(int32_t row, int32_t band) { return (uint64_t(uint32_t(row)) << 32) | uint32_t(band); }
    static int64_t parts_of(const CellArea& area);
    void file(uint32_t k);
    const GuardedArea* holding(int32_t row, int32_t column) const;
    bool guards_row(int32_t row) const {
        const uint32_t word = uint32_t(row) >> 6;
        return word < rows_.size() && (rows_[word] >> (uint32_t(row) & 63) & 1);
    }
    void mark_rows(int32_t first, int32_t last);
    void unfile(uint32_t k);

    std::vector<GuardedArea> areas_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> parts_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> owned_;  // by owner, the areas still guarded
    std::vector<uint32_t> wide_;  // areas over more parts than kMostParts, tried one by one
    std::vector<uint64_t> rows_;  // a bit a row, to the last row guarded
    size_t removed_ = 0;          // areas_ left in place as holding no cell
};

}  // namespace engine
