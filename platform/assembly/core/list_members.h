// The members of List<T> that a stand-in collection answers from the
// elements it holds, whether the generic store or an engine's list holds
// them: CopyTo, the searches, BinarySearch and Capacity, one set per
// delegate class (Lists), each a work registered with logged<>; and, for
// the collections that add their own elements, their searches with a
// binary search refused in the collection's own words (Family).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "array_copy.h"
#include "behaviour.h"
#include "../adapter/engine_objects.h"
#include "../generic/lists.h"
#include "list_capacity.h"
#include "list_searches.h"
#include "logged.h"

namespace standin {

// The identities of the elements a collection holds, null ones as 0.
inline std::vector<uint64_t> identities(const ElementList& list) {
    std::vector<uint64_t> ids;
    for (int32_t i = 0; i < list.count(); ++i) {
        ClrHandle element = list.handle_at(i);
        ClrObject* object = object_of(element);
        ids.push_back(object ? object->id : 0);
        if (element) free_handle(element);
    }
    return ids;
}

// The same of the collection of that identity and .NET type; none while
// there is no such collection (`list` 0).
inline std::vector<uint64_t> identities(uint64_t list, const char* type) {
    std::unique_ptr<ElementList> elements = list ? element_list_of(list, type) : nullptr;
    return elements ? identities(*elements) : std::vector<uint64_t>{};
}

// The copy, searches and binary search of List<T>, over the collection
// behind `self`; `T` holds the keys of the collection's delegate class. The
// members are works for logged<> (add_to and the others register them so),
// given the collection object once the call is logged and the object found.
template <class T>
struct Lists {
    // The work on the elements the collection holds; a collection that holds
    // none of its own (an engine's) is refused.
    template <class F>
    static auto elements(ClrObject* object, F&& work) {
        using R = decltype(work(std::declval<ElementList&>()));
        return answer(R(), [&] {
            auto list = element_list_of(object);
            if (!list) engine::fail(engine::exception_types::kNotSupported, "The stand-in searches only a collection it holds.");
            return work(*list);
        });
    }
    static int32_t find(ClrObject* c, ClrHandle item, SearchForm form, int32_t index, int32_t count) {
        return elements(c, [&](ElementList& list) { return search_identities(identities(list), item, form, index, count); });
    }
    static void copy(ClrObject* c, const VariantArg* array, int32_t index, int32_t array_index, int32_t count, bool whole) {
        elements(c, [&](ElementList& list) {
            int32_t size = list.count();
            copy_into_array(array, size, whole ? 0 : index, whole ? 0 : array_index, whole ? size : count,
                            [&](int32_t i) { return list.handle_at(i); });
            return true;
        });
    }
    static void copy_000(ClrObject* c, const VariantArg* a) { copy(c, a, 0, 0, 0, true); }
    static void copy_001(ClrObject* c, int32_t i, const VariantArg* a, int32_t ai, int32_t n) { copy(c, a, i, ai, n, false); }
    static int32_t index_of_000(ClrObject* c, ClrHandle item, int32_t i) { return find(c, item, SearchForm::kIndex, i, 0); }
    static int32_t index_of_001(ClrObject* c, ClrHandle item, int32_t i, int32_t n) {
        return find(c, item, SearchForm::kIndexCount, i, n);
    }
    static int32_t last_index_of_000(ClrObject* c, ClrHandle item) { return find(c, item, SearchForm::kNothingBackwards, 0, 0); }
    static int32_t last_index_of_001(ClrObject* c, ClrHandle item, int32_t i) {
        return find(c, item, SearchForm::kIndexBackwards, i, 0);
    }
    static int32_t last_index_of_002(ClrObject* c, ClrHandle item, int32_t i, int32_t n) {
        return find(c, item, SearchForm::kIndexCountBackwards, i, n);
    }
    // Their elements have no order of their own: as List<T> with the default
    // comparer, a search that has to compare two of them fails.
    static int32_t binary_search(ClrObject* c, ClrHandle item) {
        return elements(c, [&](ElementList& list) { return binary_search_identities(identities(list), item); });
    }
    // For the lists whose elements keep the order they were added in: the
    // search finds an element by its identity, and answers the complement
    // of the count when it is absent.
    static int32_t binary_search_by_identity(ClrObject* c, ClrHandle item) {
        return elements(c, [&](ElementList& list) {
            int32_t at = search_identities(identities(list), item, SearchForm::kIndex, 0, 0);
            return at >= 0 ? at : ~list.count();
        });
    }
    static void add_copies_to(std::vector<Behaviour>& entries) {
        entries.insert(entries.end(), {logged<typename T::CopyTo_000, copy_000>(), logged<typename T::CopyTo_001, copy_001>()});
    }
    // The copies and searches, without BinarySearch.
    static void add_searches_to(std::vector<Behaviour>& entries) {
        add_copies_to(entries);
        entries.insert(entries.end(), {
            logged<typename T::IndexOf_000, index_of_000>(),
            logged<typename T::IndexOf_001, index_of_001>(),
            logged<typename T::LastIndexOf_000, last_index_of_000>(),
            logged<typename T::LastIndexOf_001, last_index_of_001>(),
            logged<typename T::LastIndexOf_002, last_index_of_002>(),
        });
    }
    static void add_to(std::vector<Behaviour>& entries) {
        add_searches_to(entries);
        entries.push_back(logged<typename T::BinarySearch_000, binary_search>());
    }
    static void add_with_identity_search_to(std::vector<Behaviour>& entries) {
        add_searches_to(entries);
        entries.push_back(logged<typename T::BinarySearch_000, binary_search_by_identity>());
    }
    // List<T>'s Capacity, by the one rule of every list.
    static int32_t get_capacity(ClrObject* c) {
        return elements(c, [&](ElementList&) { return capacity_read(c, stored_int(c->id, kept<typename T::get_Capacity>)); });
    }
    static void set_capacity(ClrObject* c, int32_t value) {
        elements(c, [&](ElementList&) {
            check_capacity(c, value);
            store_int(c->id, kept<typename T::get_Capacity>, value);
            return true;
        });
    }
    static void add_capacity_to(std::vector<Behaviour>& entries) {
        entries.insert(entries.end(), {
            logged<typename T::get_Capacity, get_capacity>(),
            logged<typename T::set_Capacity, set_capacity>(),
        });
    }
};

namespace list_members {

// The entry points of one collection class; `T` holds its delegate class's
// keys and `Elements` what its elements are called in the refusal of a
// binary search, which needs an order the stand-in does not know.
template <class T, const char* Elements>
struct Family {
    static int32_t binary_search(ElementList&, ClrHandle) {
        engine::fail(engine::exception_types::kInvalidOperation,
                     std::string("The stand-in cannot compare ") + Elements + " for a binary search.");
    }

    static void add_entries(std::vector<Behaviour>& out) {
        Lists<T>::add_searches_to(out);
        out.push_back(logged<typename T::BinarySearch_000, binary_search, -1>());
    }
};

}  // namespace list_members

// A remove member (`Key`) that removes every element of its collection whose
// text property (`Name`, its getter's key) holds `name`.
template <class Key, class Name>
void remove_named(ClrObject* self, const PyStringArg* name) {
    Lists<typename Key::owner>::elements(self, [&](ElementList& list) {
        const std::u16string wanted = to_utf16(text_of(name).value_or(""));
        for (int32_t i = list.count() - 1; i >= 0; --i) {
            ClrHandle element = list.handle_at(i);
            std::u16string text;
            const ClrObject* object = object_of(element);
            const bool named = object && get_text(object, kept<Name>, text) && text == wanted;
            free_handle(element);
            if (named && !list.erase(i)) throw PythonErrorPending{};
        }
        return true;
    });
}

}  // namespace standin
