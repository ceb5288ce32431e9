// The members that the .NET generic list gives the collection classes over
// it (CopyTo, IndexOf, LastIndexOf, BinarySearch), answered from the elements
// the collection holds: searches compare by identity, as List<T> compares
// reference objects, and copies fill a .NET array or a Python list.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "array_copy.h"
#include "engine_objects.h"
#include "generic_lists.h"
#include "list_searches.h"

namespace standin {
namespace list_members {

// Logs the call, then runs `operation` on the collection's elements; an
// exception on demand, a null handle or an engine error gives `fallback`.
template <class R, class Args, class F>
R on_elements(const char* delegate, const char* member, ClrHandle self, Args&& args, R fallback, F&& operation) {
    if (entered(delegate, member, self, args)) return fallback;
    std::unique_ptr<ElementList> list = element_list_of(self);
    if (!list) return fallback;
    return answer<R>(fallback, [&] { return operation(*list); });
}

// The identity a search compares by: 0 for the null element.
inline uint64_t identity_of(ClrHandle handle) {
    ClrObject* object = object_of(handle);
    return object ? object->id : 0;
}

inline std::vector<uint64_t> identities(const ElementList& list) {
    std::vector<uint64_t> ids;
    for (int32_t i = 0; i < list.count(); ++i) {
        ClrHandle element = list.handle_at(i);
        ids.push_back(identity_of(element));
        if (element) free_handle(element);
    }
    return ids;
}

// Forward over [index, index + count).
inline int32_t search_forward(const ElementList& list, ClrHandle item, int32_t index, int32_t count) {
    return search_identities(identities(list), item, SearchForm::kIndexCount, index, count);
}

// Backward over the `count` elements that end at `index`.
inline int32_t search_backward(const ElementList& list, ClrHandle item, int32_t index, int32_t count) {
    return search_identities(identities(list), item, SearchForm::kIndexCountBackwards, index, count);
}

// A new element of `type` (its .NET full name) whose properties `fill`
// sets, added at the end of the list; its index.
template <class Fill>
int32_t append_new(ElementList& list, const std::string& type, Fill&& fill) {
    ClrHandle element = construct(type);
    fill(object_of(element));
    int32_t at = list.count();
    bool added = list.insert(at, element);
    free_handle(element);
    if (!added) throw PythonErrorPending{};  // the list has raised
    return at;
}

// The entry points of one collection class; `Delegate` is its delegate
// class and `Elements` what its elements are called in the refusal of a
// binary search, which needs an order the stand-in does not know.
template <const char* Delegate, const char* Elements>
struct Family {
    static void copy_to_000(ClrHandle self, const VariantArg* array) {
        on_elements(Delegate, "call_000_CopyTo", self, [&] { return Shown{show_collection(array)}; }, 0,
                    [&](ElementList& list) {
                        copy_into_array(array, list.count(), 0, 0, list.count(),
                                        [&](int32_t i) { return list.handle_at(i); });
                        return 0;
                    });
    }
    static void copy_to_001(ClrHandle self, int32_t index, const VariantArg* array, int32_t array_index, int32_t count) {
        on_elements(Delegate, "call_001_CopyTo", self,
                    [&] { return Shown{show_int(index), show_collection(array), show_int(array_index), show_int(count)}; },
                    0, [&](ElementList& list) {
                        copy_into_array(array, list.count(), index, array_index, count,
                                        [&](int32_t i) { return list.handle_at(i); });
                        return 0;
                    });
    }
    static int32_t index_of_000(ClrHandle self, ClrHandle item, int32_t index) {
        return on_elements(Delegate, "call_000_IndexOf", self, [&] { return Shown{show_handle(item), show_int(index)}; },
                           -1, [&](ElementList& list) { return search_forward(list, item, index, list.count() - index); });
    }
    static int32_t index_of_001(ClrHandle self, ClrHandle item, int32_t index, int32_t count) {
        return on_elements(Delegate, "call_001_IndexOf", self,
                           [&] { return Shown{show_handle(item), show_int(index), show_int(count)}; }, -1,
                           [&](ElementList& list) { return search_forward(list, item, index, count); });
    }
    static int32_t last_index_of_000(ClrHandle self, ClrHandle item) {
        return on_elements(Delegate, "call_000_LastIndexOf", self, [&] { return Shown{show_handle(item)}; }, -1,
                           [&](ElementList& list) { return search_backward(list, item, list.count() - 1, list.count()); });
    }
    static int32_t last_index_of_001(ClrHandle self, ClrHandle item, int32_t index) {
        return on_elements(Delegate, "call_001_LastIndexOf", self, [&] { return Shown{show_handle(item), show_int(index)}; },
                           -1, [&](ElementList& list) { return search_backward(list, item, index, index + 1); });
    }
    static int32_t last_index_of_002(ClrHandle self, ClrHandle item, int32_t index, int32_t count) {
        return on_elements(Delegate, "call_002_LastIndexOf", self,
                           [&] { return Shown{show_handle(item), show_int(index), show_int(count)}; }, -1,
                           [&](ElementList& list) { return search_backward(list, item, index, count); });
    }
    static int32_t binary_search(ClrHandle self, ClrHandle item) {
        return on_elements(Delegate, "call_000_BinarySearch", self, [&] { return Shown{show_handle(item)}; }, -1,
                           [&](ElementList&) -> int32_t {
                               engine::fail("System.InvalidOperationException",
                                            std::string("The stand-in cannot compare ") + Elements +
                                                " for a binary search.");
                           });
    }

    static void add_entries(std::vector<MemberEntry>& out) {
        auto fn = [](auto f) { return reinterpret_cast<void*>(f); };
        out.insert(out.end(), {{Delegate, "call_000_CopyTo", fn(copy_to_000)},
                               {Delegate, "call_001_CopyTo", fn(copy_to_001)},
                               {Delegate, "call_000_IndexOf", fn(index_of_000)},
                               {Delegate, "call_001_IndexOf", fn(index_of_001)},
                               {Delegate, "call_000_LastIndexOf", fn(last_index_of_000)},
                               {Delegate, "call_001_LastIndexOf", fn(last_index_of_001)},
                               {Delegate, "call_002_LastIndexOf", fn(last_index_of_002)},
                               {Delegate, "call_000_BinarySearch", fn(binary_search)}});
    }
};

}  // namespace list_members
}  // namespace standin
