// The one door into the lists whose elements the stand-in holds: which
// collection types keep an element in one place, the family's own checks
// and the declared keys, and which collection holds each element, so that
// an element stands in one such list only.
#pragma once

#include <cstdint>
#include <string>

#include "list_rules.h"
#include "lists.h"

namespace standin {

// Whether the lists of that collection type keep each element in one place
// (all of them but those declared to keep .NET's own rule); `check` is then
// the family's own check (null: none).
bool admission_of(const std::string& collection_type, Admission& check);
bool admits(const std::string& collection_type);

// The observer of the lists of that collection type, null for none.
Membership membership_of(const std::string& collection_type);

// The element is held by that collection, of that .NET type, from now on.
void hold(uint64_t element, uint64_t collection, const std::string& collection_type);
// The element is held by what is no list (a group holds its shapes), of
// that .NET type, from now on: it stands in no list, and every road into
// one refuses it until what holds it lets it go (release_hold).
void hold_apart(uint64_t element, uint64_t holder, const std::string& holder_type);
// The element no longer goes with that collection; one held by another
// stays held.
void release_hold(uint64_t element, uint64_t collection);
// The element is gone and is held by none.
void forget_holder(uint64_t element);
// The .NET type of the collection, or of what else, that holds the
// element, empty for none.
std::string holder_type(uint64_t element);
// What holds the element where it is of that .NET type, 0 otherwise.
uint64_t holder_of_type(uint64_t element, const std::string& type);

// Refuses (engine::EngineError) a member through which an element writes
// into what holds its list, once the element has left that list by
// whatever road (a removal, a clear, a copy over its sheet) and stands in
// none: what it kept of its place is no longer its own. An element that
// never stood in such a list, or one put back, passes.
void check_still_placed(uint64_t element);

// The check of a declared key: refuses (engine::EngineError) an element
// whose key another element of `list` has, but the one at `replacing`.
using KeyCheck = void (*)(const ListRule& rule, const ElementList& list, const ClrObject& element, int32_t replacing);
void set_key_check(KeyCheck check);

// Refuses (engine::EngineError) an element that cannot come into the list of
// `collection`: one it holds already (`stands_here`: at a position other
// than the one it takes over), one another admitting list holds, one the
// family's `check` refuses, or one whose declared key is taken.
void admit(const ElementList& list, uint64_t collection, const std::string& collection_type, const ClrObject& element,
           int32_t replacing, bool stands_here, Admission check);

// The same checks for an element that `giver`, which holds it apart, would
// give back to the end of the list of `collection`: run before the giver
// lets anything go, so that a refusal changes nothing.
void check_given_back(const ElementList& list, uint64_t collection, const ClrObject& element, uint64_t giver);

}  // namespace standin
