// Array properties and the empty collection results of methods.
#include "value_store.h"

namespace standin {

using namespace store;

// Each call makes its own handle, so two results never share an enumerator.
void empty_enumerator(CollectionOutRecord* out) {
    *out = CollectionOutRecord{0, 0, {new_handle(new InteropEnumerator({})), 0}};
}
void empty_array_list(CollectionOutRecord* out) {
    *out = CollectionOutRecord{0, 0, {new_handle(new_collection("arraylist", {})), 0}};
}

// A null `out` alone does not tell failure from a null array: only the returned bool does, so
// callers test it first.
bool read_typed_array(const VariantArg* value, const char* element_id, std::shared_ptr<ArrayData>& out,
                      bool (*takes)(const PyStringArg* text)) {
    out.reset();
    const GenericElement* element = generic_element(element_id);
    if (!element) {
        raise_exception(engine::exception_types::kNotSupported,
                        (std::string("the stand-in has no arrays of element ") + element_id).c_str());
        return false;
    }
    std::vector<Slot> items;
    bool is_null = false;
    if (!read_array_argument(*element, value, items, is_null, takes)) return false;
    // `out` is still null from the reset above, so setting a null array succeeds and replaces what
    // was stored.
    if (is_null) return true;
    out = std::make_shared<ArrayData>();
    out->element = element;
    out->items = std::move(items);
    return true;
}

void set_array(const ClrObject* object, const char* property, const VariantArg* value, const char* element_id) {
    std::shared_ptr<ArrayData> data;
    // A failed read leaves the old array in place. The reading is finished before keep_array takes
    // the store's lock.
    if (read_typed_array(value, element_id, data)) keep_array(object, property, std::move(data));
}

void keep_array(const ClrObject* object, const char* property, std::shared_ptr<ArrayData> data) {
    // Declared outside the block so that it outlives the lock: the mutex is not recursive, and a
    // last handle let go here can come back to the store.
    std::shared_ptr<ArrayData> old;
    {
        std::lock_guard<std::mutex> lock(world().mutex);
        old = std::exchange(slot(object, property).array, std::move(data));
    }
    // The old elements may release handles and Python references: outside the lock.
}

ClrHandle get_array(const ClrObject* object, const char* property) {
    std::shared_ptr<ArrayData> data;
    {
        std::lock_guard<std::mutex> lock(world().mutex);
        // The copied shared_ptr keeps the array alive after the lock goes, even if another thread
        // then replaces the property.
        data = found(object, property).array;
    }
    return data ? new_array_handle(std::move(data)) : nullptr;
}
}  // namespace standin
