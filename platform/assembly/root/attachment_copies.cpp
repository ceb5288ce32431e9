#include "attachment_copies.h"

#include <utility>

#include "../../engine/listeners.h"

namespace standin {
namespace {

engine::Listeners<AttachmentFamily> g_families;  // filled by static registrars

}  // namespace

void add_attachment_family(AttachmentFamily family) { g_families.add(family); }

void check_attachment_copies(const CellCopy& copy, const char* member) {
    for (const AttachmentFamily& family : g_families)
        if (family.check) family.check(copy, member);
}

AttachmentCopy::AttachmentCopy(CellCopy copy) : copy_(std::move(copy)) {
    for (const AttachmentFamily& family : g_families)
        if (std::unique_ptr<PickedAttachments> picked = family.pick(copy_)) picked_.push_back(std::move(picked));
}

void AttachmentCopy::place() {
    for (const AttachmentFamily& family : g_families)
        if (family.clear) family.clear(copy_);
    for (const std::unique_ptr<PickedAttachments>& picked : picked_) picked->place(copy_);
    picked_.clear();
}

}  // namespace standin
