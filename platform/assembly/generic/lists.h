// The typed list and collection facades of every element id
// (Zorvex.Skeinor.Generic.SiApiCntList_<N>, SiApiCntCollection_<N>): one set
// of entry points over any object that can be seen as a list of elements.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../adapter/engine_objects.h"
#include "../binding/standin.h"
#include "element_index.h"

namespace standin {

// One .NET list of elements as the facades see it. Positions passed in lie
// inside the list; what cannot be done raises a .NET exception and answers
// false.
class ElementList {
public:
    virtual ~ElementList() = default;
    // The element id of the facades that serve this list.
    virtual std::string element_id() const = 0;
    // The .NET type of the collection whose elements the stand-in holds
    // here; empty for a list the engine answers.
    virtual std::string collection_type() const { return {}; }
    virtual int32_t count() const = 0;
    // A new handle of the element at i, null for a null element.
    virtual ClrHandle handle_at(int32_t i) const = 0;
    // The same, released when the holder goes, however the caller leaves.
    HeldHandle held_at(int32_t i) const { return HeldHandle(handle_at(i)); }
    virtual bool put(int32_t i, ClrHandle element) = 0;
    // 0 <= i <= count().
    virtual bool insert(int32_t i, ClrHandle element) = 0;
    virtual bool erase(int32_t i) = 0;
    // The last `count` elements (0 <= count <= count()) go, the last first;
    // a list that holds its elements lets them go in one pass.
    virtual bool erase_last(int32_t count) {
        for (int32_t k = 0; k < count; ++k)
            if (!erase(this->count() - 1)) return false;
        return true;
    }
    // Whether the elements at these positions (valid, in the order they go)
    // may all go: false with the refusal raised, before any has gone, so
    // that removing several never stops half-way.
    virtual bool can_erase(const std::vector<int32_t>& positions) const {
        (void)positions;
        return true;
    }
    // Position k takes the element that stood at order[k].
    virtual bool arrange(const std::vector<int32_t>& order) = 0;
    // What Sort orders by.
    virtual std::string sort_key(int32_t i) const = 0;
    // The first position of the element, -1 where it stands nowhere.
    virtual int32_t position_of(uint64_t element) const {
        for (int32_t i = 0; i < count(); ++i) {
            ClrHandle at = handle_at(i);
            const ClrObject* object = at ? peek_object(at) : nullptr;
            const bool found = object && object->id == element;
            if (at) free_handle(at);
            if (found) return i;
        }
        return -1;
    }
    // The elements under the key, where the list keeps an index of it
    // (elements_keyed); none where it keeps none.
    virtual std::optional<std::vector<uint64_t>> keyed(const KeyIndex& index, const std::string& key) const {
        (void)index;
        (void)key;
        return std::nullopt;
    }
    // The same for free_numbered_key.
    virtual std::optional<int32_t> free_number(const KeyIndex& index, const std::string& prefix, int32_t from) const {
        (void)index;
        (void)prefix;
        (void)from;
        return std::nullopt;
    }
};

// What a family of lists checks before an element comes in, by whatever
// road it comes (the family's add members, the list protocol's stores,
// inserts and bulk appends, a copy): the same check for all of them, so that
// no road can skip it. It refuses by throwing engine::EngineError, before
// anything changed. `list` is the list as it stands, of the collection with
// identity `collection`, `element` the one coming in, with the state it
// brings, `replacing` the position it takes over (-1 for an insert).
using Admission = void (*)(const ElementList& list, uint64_t collection, const ClrObject& element, int32_t replacing);
// The lists of collections of that .NET type (held by the stand-in) admit
// their elements through `check` (null: no check of the family's own), and
// an element stands in one of them only: one that this list or another
// list of an admitting family holds already is refused.
void register_admission(const char* collection_type, Admission check);
// The collection whose admitting list holds the element, or what else holds
// it apart from every list (a group its shapes: admission.h), 0 for none.
uint64_t holder_of(uint64_t element);
// Told once an element has come into a list of collections of that .NET
// type, or has left its last place in one, by whatever road: what a family
// keeps beside its lists (the guarded header rows of a sheet's tables)
// follows every road in and out, since none can skip it. An observer never
// throws.
using Membership = void (*)(uint64_t collection, uint64_t element, bool entered);
void register_membership(const char* collection_type, Membership observer);

// Runs an engine operation through `answer`: true when it raised nothing.
template <class F>
bool done(F&& operation) {
    return answer(false, [&] {
        operation();
        return true;
    });
}

// A view of the object behind a handle as a list, or null when it is none.
using ElementListAdapter = std::unique_ptr<ElementList> (*)(ClrObject*);
void register_element_list_adapter(ElementListAdapter adapter);
// The object seen as a list (an engine collection or one holding its own
// elements), or null when it is none; raises nothing.
std::unique_ptr<ElementList> element_list_view(ClrObject* object);

// The described collection classes that no engine answers: their objects
// hold real elements in the stand-in.
struct GenericCollection {
    const char* type_name;  // .NET full names
    const char* element_id;
    const char* element_type;
};
void register_generic_collections(const GenericCollection* collections, size_t count);
// The elements a collection object holds, for behaviours that add to them or
// take from them; null when the object is no collection of the table.
std::unique_ptr<ElementList> element_list_of(ClrObject* collection);

// The elements a collection object of the table holds itself, past the
// adapters: for an adapter whose list is a view of another collection.
std::unique_ptr<ElementList> plain_list_of(const ClrObject* collection);

// The object behind a handle seen as a list of elements, for the hand-written
// members of a collection class; null with the .NET exception raised when
// it is none.
std::unique_ptr<ElementList> element_list_of(ClrHandle handle);

// Makes a new element of `element_type`, lets `fill` give it its state and
// appends it to the collection behind `self`: its position, or 0 with the
// .NET exception raised (also for an object that holds no elements).
int32_t append_new_element(ClrHandle self, const char* element_type, const std::function<void(ClrObject&)>& fill);
// The core of that: a new element of `type` (its .NET full name) that `fill`
// sets up, inserted at the end of `list`; its position. Throws
// PythonErrorPending when the list refused it (the list has raised).
int32_t append_constructed(ElementList& list, const std::string& type, const std::function<void(ClrObject*)>& fill);

// The elements of the collection with that identity and .NET type, for a
// collection that .NET keeps without a handle (a sheet's, a workbook's); null
// for identity 0 or a type that holds no elements.
std::unique_ptr<ElementList> element_list_of(uint64_t id, const char* type);

// An element that already has an identity (an object .NET keeps in its own
// lists) appended to `list` as a `type`; its position. Throws
// PythonErrorPending when the list refused it (the list has raised).
int32_t append_identity(ElementList& list, uint64_t id, const std::string& type);

// The same for an identity made for the element: refused, it is released
// with what was stored on it.
int32_t append_new_identity(ElementList& list, uint64_t id, const std::string& type);

// Every element out through the list's own door, the last first, so that
// what watches its members is told of each. Throws PythonErrorPending when
// the list refused (it has raised).
void empty_list(ElementList& list);

// Binds the facade members of every element id in the table.
void register_generic_facades(const char* const* element_ids, size_t count);

}  // namespace standin
