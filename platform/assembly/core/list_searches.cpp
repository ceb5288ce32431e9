#include "list_searches.h"

#include <string>

#include "../adapter/engine_objects.h"

namespace standin {

int32_t search_identities(const std::vector<uint64_t>& ids, ClrHandle item, SearchForm form, int32_t index,
                          int32_t count) {
    // In 64 bits: the counts an overload works out from the caller's index
    // (the size less it, or it plus one) leave 32 bits at either extreme.
    const int64_t size = static_cast<int64_t>(ids.size());
    int64_t at = index, span = count;
    bool backwards = form >= SearchForm::kNothingBackwards;
    if (form == SearchForm::kIndex) span = size - at;
    if (form == SearchForm::kNothingBackwards) at = size - 1, span = size;
    if (form == SearchForm::kIndexBackwards) span = at + 1;
    if (backwards) {
        if (size == 0) return -1;
        if (at < 0 || at >= size) fail_out_of_range("index");
        if (span < 0 || at - span + 1 < 0) fail_out_of_range("count");
    } else {
        if (at < 0 || at > size) fail_out_of_range("index");
        if (span < 0 || at > size - span) fail_out_of_range("count");
    }
    index = static_cast<int32_t>(at), count = static_cast<int32_t>(span);
    // A null item finds the null elements (identity 0), as List<T> finds them.
    ClrObject* wanted = object_of(item);
    uint64_t id = wanted ? wanted->id : 0;
    for (int32_t n = 0; n < count; ++n) {
        int32_t i = backwards ? index - n : index + n;
        if (ids[i] == id) return i;
    }
    return -1;
}

int32_t binary_search_identities(const std::vector<uint64_t>& ids, ClrHandle item) {
    ClrObject* wanted = object_of(item);
    uint64_t id = wanted ? wanted->id : 0;
    int32_t low = 0, high = static_cast<int32_t>(ids.size()) - 1;
    while (low <= high) {
        int32_t middle = low + (high - low) / 2;
        if (ids[middle] == id) return middle;
        // The same reference is equal and null comes first; two other
        // objects need an order they do not have.
        if (ids[middle] == 0) low = middle + 1;
        else if (id == 0) high = middle - 1;
        else engine::fail(engine::exception_types::kInvalidOperation, "Failed to compare two elements in the array.");
    }
    return ~low;
}

}  // namespace standin
