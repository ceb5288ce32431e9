// The one door into the lists of the admitting families: which collection
// types check what comes in, and which collection holds each element they
// admitted, so that an element stands in one such list only.
#pragma once

#include <cstdint>
#include <string>

#include "lists.h"

namespace standin {

// Whether the lists of that collection type admit their elements; `check`
// is then the family's own check (null: none).
bool admission_of(const std::string& collection_type, Admission& check);
bool admits(const std::string& collection_type);

// The element is held by that collection from now on.
void hold(uint64_t element, uint64_t collection);
// The element no longer goes with that collection; one held by another
// stays held.
void release_hold(uint64_t element, uint64_t collection);
// The element is gone and is held by none.
void forget_holder(uint64_t element);

// Refuses (engine::EngineError) an element that cannot come into the list of
// `collection`: one it holds already (`stands_here`: at a position other
// than the one it takes over), one another admitting list holds, or one the
// family's `check` refuses.
void admit(const ElementList& list, uint64_t collection, const ClrObject& element, int32_t replacing,
           bool stands_here, Admission check);

}  // namespace standin
