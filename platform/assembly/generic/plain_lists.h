// The elements that collections without an engine behind them hold in the
// stand-in, by the identity of the collection object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    std::vector<PlainElement> items;
    HeldIndexes index;  // of `items`, kept by every change of them
};

// The store of a collection object of a described kind, made empty on first
// use; null for an object of no described kind.
PlainStore* store_of(const ClrObject* object);

}  // namespace standin
