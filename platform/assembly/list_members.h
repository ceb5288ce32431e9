// The members of List<T> that a stand-in collection holding its own
// elements answers from them: the copies, the searches by identity and the
// binary search, for every collection class whose delegate names them in
// the usual numbering.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "array_copy.h"
#include "generic_lists.h"
#include "list_searches.h"

namespace standin {

// The identities of the elements a collection holds, null ones as 0.
inline std::vector<uint64_t> identities(ElementList& list) {
    std::vector<uint64_t> ids;
    for (int32_t i = 0; i < list.count(); ++i) {
        ClrHandle element = list.handle_at(i);
        ClrObject* object = object_of(element);
        ids.push_back(object ? object->id : 0);
        free_handle(element);
    }
    return ids;
}

// The copy, searches and binary search of List<T>, over the collection
// behind `self`; `Delegate` is the collection's delegate class.
template <const char* Delegate>
struct Lists {
    template <class F, class... Args>
    static auto over(const char* member, ClrHandle self, F&& work, const Args&... shown) {
        using R = decltype(work(std::declval<ElementList&>()));
        if (announce(Delegate, member, self, shown...)) return R();
        ClrObject* object = require_object(self);
        if (!object) return R();
        return answer(R(), [&] {
            auto list = element_list_of(object);
            if (!list) engine::fail("System.NotSupportedException", "The stand-in searches only a collection it holds.");
            return work(*list);
        });
    }
    template <class... Shown>
    static int32_t search(const char* member, ClrHandle self, ClrHandle item, SearchForm form, int32_t index,
                          int32_t count, const Shown&... shown) {
        return over(member, self, [&](ElementList& list) { return search_identities(identities(list), item, form, index, count); },
                    item, shown...);
    }
    template <class... Shown>
    static void copy(const char* member, ClrHandle self, const VariantArg* array, int32_t index, int32_t array_index,
                     int32_t count, bool whole, const Shown&... shown) {
        over(member, self, [&](ElementList& list) {
            int32_t size = list.count();
            copy_into_array(array, size, whole ? 0 : index, whole ? 0 : array_index, whole ? size : count,
                            [&](int32_t i) { return list.handle_at(i); });
            return true;
        }, shown...);
    }
    static void copy_000(ClrHandle s, const VariantArg* a) { copy("call_000_CopyTo", s, a, 0, 0, 0, true, as_collection(a)); }
    static void copy_001(ClrHandle s, int32_t i, const VariantArg* a, int32_t ai, int32_t n) {
        copy("call_001_CopyTo", s, a, i, ai, n, false, i, as_collection(a), ai, n);
    }
    static int32_t index_of_000(ClrHandle s, ClrHandle item, int32_t i) {
        return search("call_000_IndexOf", s, item, SearchForm::kIndex, i, 0, i);
    }
    static int32_t index_of_001(ClrHandle s, ClrHandle item, int32_t i, int32_t n) {
        return search("call_001_IndexOf", s, item, SearchForm::kIndexCount, i, n, i, n);
    }
    static int32_t last_index_of_000(ClrHandle s, ClrHandle item) {
        return search("call_000_LastIndexOf", s, item, SearchForm::kNothingBackwards, 0, 0);
    }
    static int32_t last_index_of_001(ClrHandle s, ClrHandle item, int32_t i) {
        return search("call_001_LastIndexOf", s, item, SearchForm::kIndexBackwards, i, 0, i);
    }
    static int32_t last_index_of_002(ClrHandle s, ClrHandle item, int32_t i, int32_t n) {
        return search("call_002_LastIndexOf", s, item, SearchForm::kIndexCountBackwards, i, n, i, n);
    }
    // Their elements have no order of their own: as List<T> with the default
    // comparer, a search that has to compare fails.
    static int32_t binary_search(ClrHandle s, ClrHandle item) {
        return over("call_000_BinarySearch", s, [&](ElementList& list) -> int32_t {
            if (list.count() == 0) return ~0;
            engine::fail(engine::exception_types::kInvalidOperation, "Failed to compare two elements in the array.");
        }, item);
    }
    static void add_to(std::vector<MemberEntry>& entries) {
        entries.insert(entries.end(), {
            {Delegate, "call_000_CopyTo", reinterpret_cast<void*>(copy_000)},
            {Delegate, "call_001_CopyTo", reinterpret_cast<void*>(copy_001)},
            {Delegate, "call_000_IndexOf", reinterpret_cast<void*>(index_of_000)},
            {Delegate, "call_001_IndexOf", reinterpret_cast<void*>(index_of_001)},
            {Delegate, "call_000_LastIndexOf", reinterpret_cast<void*>(last_index_of_000)},
            {Delegate, "call_001_LastIndexOf", reinterpret_cast<void*>(last_index_of_001)},
            {Delegate, "call_002_LastIndexOf", reinterpret_cast<void*>(last_index_of_002)},
            {Delegate, "call_000_BinarySearch", reinterpret_cast<void*>(binary_search)},
        });
    }
};

}  // namespace standin
