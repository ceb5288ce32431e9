// The typed arrays of the stand-in: the element table, a .NET T[] and its
// handles, and the array facades' members over its elements.
#include <algorithm>
#include <climits>
#include <map>
#include <mutex>

#include "../binding/binding.h"
#include "../adapter/engine_objects.h"
#include "../interop/collections.h"
#include "enumerators.h"
#include "facades.h"
#include "keys/elements.h"
#include "typed_arrays.h"

namespace standin {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, const GenericElement*> elements;
};
// Never destroyed: handles may be released from exit-time destructors.
Registry& registry() {
    static auto* r = new Registry;
    return *r;
}

// What MpSetItems answers; kAssign assigns the slice for real and answers 1.
constexpr int32_t kAssign = INT32_MIN;
int32_t g_set_items_answer = kAssign;

template <typename T>
bool try_copy(ClrObject* object, ClrHandle& out) {
    auto* typed = dynamic_cast<T*>(object);
    if (!typed) return false;
    out = new_handle(new T(*typed));
    return true;
}

}  // namespace

TypedArray* typed_array_of(ClrObject* object, const GenericElement* element) {
    auto* array = dynamic_cast<TypedArray*>(object);
    return array && (!element || array->data->element == element) ? array : nullptr;
}

// The element of the inner arrays of a jagged array.
const GenericElement& inner_element(const GenericElement& e) {
    return *generic_element(e.kind == ElementKind::ObjArray ? api::elements::Object : api::elements::Float32);
}

TypedArray::TypedArray(std::shared_ptr<ArrayData> d) : ClrObject(facade_name(fixed::classes::kArrayFacade, *d->element)), data(std::move(d)) {}

// A new handle is one more holder of the object: nothing more is kept.
ClrHandle copy_handle(ClrHandle handle) {
    ClrObject* object = peek_object(handle);
    if (!object) return nullptr;
    ClrHandle out = nullptr;
    if (try_copy<TypedArray>(object, out) || try_copy<BookObject>(object, out) || try_copy<SheetsObject>(object, out) ||
        try_copy<SheetObject>(object, out) || try_copy<VevadObject>(object, out) || try_copy<CellObject>(object, out) ||
        try_copy<RangeObject>(object, out) || try_copy<RowObject>(object, out) || try_copy<ColumnObject>(object, out) ||
        try_copy<CellAreaObject>(object, out) || try_copy<RowsObject>(object, out) ||
        try_copy<ColumnsObject>(object, out) || try_copy<RangesObject>(object, out) || try_copy<ChartsObject>(object, out) ||
        try_copy<TypedEnumerator>(object, out) || try_copy<InteropCollection>(object, out))
        return out;
    return alias(object);
}

std::string facade_name(const char* prefix, const GenericElement& e) {
    return std::string(prefix) + e.id;
}

const GenericElement* generic_element(const std::string& id) {
    std::lock_guard<std::mutex> lock(registry().mutex);
    auto it = registry().elements.find(id);
    return it == registry().elements.end() ? nullptr : it->second;
}

void add_generic_element(const GenericElement& element, const MemberEntry* members, size_t count) {
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        registry().elements[element.id] = &element;
    }
    register_members(members, count);
}

const GenericElement* generic_element_at(int position) {
    const GenericElement* found = nullptr;
    std::lock_guard<std::mutex> lock(registry().mutex);
    for (auto& entry : registry().elements)
        if (entry.second->position == position) found = entry.second;
    return found;
}

void set_items_answer(int32_t answer) { g_set_items_answer = answer; }

ClrHandle new_array_handle(std::shared_ptr<ArrayData> data) { return new_handle(new TypedArray(std::move(data))); }

ClrHandle new_typed_array(const GenericElement& element, size_t count) {
    auto data = std::make_shared<ArrayData>();
    data->element = &element;
    data->items.resize(count);
    // The elements of a value-type array are values, never null.
    if (element.kind == ElementKind::Value)
        for (Slot& slot : data->items) slot.handle = new_handle(new CellAreaObject());
    return new_array_handle(std::move(data));
}

ClrHandle empty_array(const char* id) {
    const GenericElement* element = generic_element(id);
    if (!element) {
        raise(engine::exception_types::kNotSupported, std::string("the stand-in has no arrays of element ") + id);
        return nullptr;
    }
    return new_typed_array(*element, 0);
}

// ---- the entry points' shared steps ----------------------------------------------
ArrayData* enter_array(const GenericElement& e, const char* member, ClrHandle handle, std::vector<std::string> args) {
    if (call_watched()) {
        args.insert(args.begin(), describe_handle(handle));
        if (enter(facade_name(fixed::classes::kArrayFacade, e).c_str(), member, std::move(args))) return nullptr;
    }
    ClrObject* object = require_object(handle);
    if (!object) return nullptr;
    TypedArray* array = typed_array_of(object, &e);
    if (!array) {
        raise(engine::exception_types::kInvalidCast, "the object is no array of element " + std::string(e.id));
        return nullptr;
    }
    return array->data.get();
}

bool index_in_range(const ArrayData& data, int64_t index) {
    return index >= 0 && index < static_cast<int64_t>(data.items.size());
}

bool raise_index_out_of_range() {
    raise(engine::exception_types::kIndexOutOfRange, "Index was outside the bounds of the array.");
    return false;
}

int32_t type_object(ClrHandle* out) {
    *out = new_handle(new ClrObject("System.Type"));
    return 1;
}

int32_t array_is_assignable(const GenericElement& e, ClrHandle handle) {
    return typed_array_of(object_of(handle), &e) ? 1 : 0;
}

int32_t array_cast(const GenericElement& e, ClrHandle handle, ClrHandle* out, bool raise_failure, int32_t failed) {
    if (!handle) {
        *out = nullptr;
        return 1;
    }
    if (TypedArray* array = typed_array_of(object_of(handle), &e)) {
        *out = new_array_handle(array->data);
        return 1;
    }
    if (!raise_failure) return 0;
    raise(engine::exception_types::kInvalidCast, "Specified cast is not valid.");
    return failed;
}

int32_t array_set_items(const GenericElement& e, const char* member, ClrHandle handle, const VariantArg* source,
                        int32_t start, int32_t count, int32_t step) {
    ArrayData* data = enter_array(e, member, handle,
                                  {describe_handle(source->value), std::to_string(start), std::to_string(count),
                                   std::to_string(step)});
    if (!data) return 0;
    if (g_set_items_answer != kAssign) return g_set_items_answer;
    TypedArray* from = typed_array_of(object_of(source->value), &e);
    if (!from || from->data->items.size() < static_cast<size_t>(count)) return 0;
    // The source may be this very array: copy it first.
    std::vector<Slot> items(from->data->items.begin(), from->data->items.begin() + count);
    for (int32_t k = 0; k < count; ++k) data->items[static_cast<size_t>(start + static_cast<int64_t>(k) * step)] = items[k];
    ++data->version;
    return 1;
}

int32_t array_index_of(const GenericElement& e, const char* member, ClrHandle handle, int32_t has_start, int32_t start,
                       int32_t has_stop, int32_t stop, Slot& value, bool count_only) {
    ArrayData* data = enter_array(e, member, handle, {show_slot(e, value)});
    if (!data) return count_only ? 0 : -1;
    int64_t size = static_cast<int64_t>(data->items.size());
    int64_t begin = has_start ? start : 0;
    int64_t end = has_stop ? stop : size;
    if (begin < 0 || begin > size || end < begin || end > size) {
        raise(engine::exception_types::kArgumentOutOfRange,
              "Index was out of range. Must be non-negative and less than the size of the collection.");
        return count_only ? 0 : -1;
    }
    int32_t found = 0;
    for (int64_t i = begin; i < end; ++i) {
        bool equal = false;
        if (!slots_equal(e, data->items[static_cast<size_t>(i)], value, equal)) return count_only ? 0 : -1;
        if (!equal) continue;
        if (!count_only) return static_cast<int32_t>(i);
        ++found;
    }
    return count_only ? found : -1;
}

void array_reorder(const GenericElement& e, const char* member, ClrHandle handle, bool sort, bool reverse) {
    ArrayData* data = enter_array(e, member, handle, sort ? std::vector<std::string>{show_bool(reverse)}
                                                                            : std::vector<std::string>{});
    if (!data) return;
    if (sort) {
        if (!sort_slots(e, data->items, reverse)) return;
    } else {
        std::reverse(data->items.begin(), data->items.end());
    }
    ++data->version;
}

}  // namespace standin
