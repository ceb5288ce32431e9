// What the behaviours of a shape collection share: finding a shape in the
// collection's list, the objects that stand for a shape's identity while
// its properties are read or set, and whether a shape is a group with
// members.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "../binding/standin.h"
#include "../generic/lists.h"

namespace standin {

// PlacementType.MOVE: anchored to the sheet's cells, it moves with them.
constexpr int64_t kMoveWithCells = 1;

// shapes.cpp: the place of the shape with this identity in the list, -1
// when it has none; the refusal of a shape the collection does not hold; the
// list of a collection, refused for none.
int32_t position_of(const ElementList& list, uint64_t id);
[[noreturn]] void not_here();
std::unique_ptr<ElementList> shapes_of(ClrObject* collection);

// shapes.cpp: a new handle of the object with this identity.
ClrHandle handle_of(uint64_t id, const std::string& type_name);

// Runs `f` on a plain object standing for the identity (properties are kept
// by identity).
template <class F>
void with_object(uint64_t id, const std::string& type_name, F&& f) {
    ClrObject object(type_name);
    object.id = id;
    f(object);
}

// shape_groups.cpp: whether the shape is a group that holds members.
bool holds_members(uint64_t group);

}  // namespace standin
