// What stands on a sheet's cells beside their contents (notes, links,
// shapes, charts) goes with a copy of those cells. Each family of such
// attachments says whether it can copy what stands in an area, picks it,
// takes away what the copy covers and places what it picked; a copy runs
// every family's pick before any family's clear, so that a copy over its
// own cells, in any direction, carries what they held before it.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "../../engine/cell_area.h"
#include "../../engine/workbook.h"
#include "../binding/standin.h"

namespace standin {

// `area` of `source` copied `rows` down and `columns` across onto `target`,
// which may be the source.
struct CellCopy {
    const engine::Worksheet& source;
    engine::CellArea area;
    const engine::Worksheet& target;
    int32_t rows;
    int32_t columns;

    engine::CellArea destination() const { return area.offset(rows, columns); }
};

// What one family picked from a copy's source: copies of their state as it
// was when picked. What is not placed goes with this.
class PickedAttachments {
public:
    virtual ~PickedAttachments() = default;
    virtual void place(const CellCopy& copy) = 0;
};

// Copies of state a family picked, each with where it goes (`Place`): a
// copy never placed is released with them.
template <class Place>
class PickedCopies : public PickedAttachments {
public:
    ~PickedCopies() override {
        for (const auto& [id, at] : copies_)
            if (id) release_identity(id);
    }
    bool empty() const { return copies_.empty(); }
    // `copy` makes the copy; room for it is taken first, so that none is
    // made that nothing would release.
    template <class Copy>
    void add(Copy&& copy, Place at) {
        copies_.emplace_back(0, std::move(at));
        copies_.back().first = copy();
    }

protected:
    // Each copy goes to `keep`, which holds it from then on.
    template <class Keep>
    void hand_over(Keep&& keep) {
        for (auto& [id, at] : copies_) keep(std::exchange(id, 0), at);
    }

private:
    std::vector<std::pair<uint64_t, Place>> copies_;
};

struct AttachmentFamily {
    // Refuses, as `member`, a copy it cannot make; returns when it can.
    // Null when it makes every one.
    void (*check)(const CellCopy& copy, const char* member);
    // Copies of what stands in the copy's area of its source, made now.
    std::unique_ptr<PickedAttachments> (*pick)(const CellCopy& copy);
    // Takes away what the destination held of the family; null when what
    // stands there stays beside the copies (shapes and charts overlap).
    void (*clear)(const CellCopy& copy);
};
void add_attachment_family(AttachmentFamily family);

// A copy of cells asks every family before it changes anything.
void check_attachment_copies(const CellCopy& copy, const char* member);

// Every family's attachments of a copy's source, picked at once, before the
// cells or anything under the destination change.
class AttachmentCopy {
public:
    explicit AttachmentCopy(CellCopy copy);
    // Once the cells are copied: every family clears the destination, then
    // places what it picked.
    void place();

private:
    CellCopy copy_;
    std::vector<std::unique_ptr<PickedAttachments>> picked_;
};

}  // namespace standin
