// The elements that collections without an engine behind them hold in the
// stand-in, by the identity of the collection object.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "held_indexes.h"
#include "lists.h"

namespace standin {

// The element id and element type of a described collection class.
struct CollectionKind {
    std::string element_id;
    std::string element_type;
    std::string collection_type;
};

struct PlainElement {
    uint64_t id = 0;  // 0: null
    std::string type_name;
};

struct PlainStore {
    CollectionKind kind;
    // Taken from either end without moving the others: an element taken out
    // first, as a script that empties a list from its front does, costs no
    // more than the last.
    std::deque<PlainElement> items;
    HeldIndexes index;  // of `items`, kept by every change of them
};

// The store of a collection object of a described kind, made empty on first
// use; null for an object of no described kind.
PlainStore* store_of(const ClrObject* object);

}  // namespace standin
