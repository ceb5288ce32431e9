// The typed enumerators: handing out an array's elements, or any typed
// list's, and refusing to go on once what they
// walk has changed under them.
#include "../binding/binding.h"
#include "enumerators.h"
#include "lists.h"
#include "typed_arrays.h"

namespace standin {

namespace {

int32_t listed_count(ClrObject* collection) {
    auto list = element_list_view(collection);
    return list ? list->count() : 0;
}
ClrHandle listed_item(ClrObject* collection, int32_t index) {
    auto list = element_list_view(collection);
    return list && index < list->count() ? list->handle_at(index) : nullptr;
}
const EnumerableSource kListedSource{listed_count, listed_item};

}  // namespace

int32_t get_enumerator(const GenericElement& e, ClrHandle handle, PyObjectOutArg* out) {
    ClrObject* object = require_object(handle);
    if (!object) return -1;
    TypedEnumerator* enumerator = nullptr;
    if (TypedArray* array = typed_array_of(object, &e)) {
        enumerator = new TypedEnumerator(e, array->data);
    } else {
        // Every typed list is enumerable over what it holds at each step.
        if (!element_list_view(object)) {
            raise(engine::exception_types::kNotSupported, "the stand-in cannot enumerate " + object->type_name);
            return -1;
        }
        int32_t count = kListedSource.count(object);
        if (count < 0) return -1;
        enumerator = new TypedEnumerator(e, copy_handle(handle), kListedSource, count);
    }
    out->handle = new_handle(enumerator);
    out->type_id = type_id_of(enumerator->type_name);
    return 0;
}

int32_t advance(const GenericElement& e, ClrHandle handle, Slot& current) {
    ClrObject* object = require_object(handle);
    if (!object) return 2;
    auto* enumerator = dynamic_cast<TypedEnumerator*>(object);
    if (!enumerator || enumerator->element != &e) {
        raise(engine::exception_types::kInvalidCast, "the object is no enumerator of element " + std::string(e.id));
        return 2;
    }
    const char* modified = "Collection was modified; enumeration operation may not execute.";
    if (enumerator->data) {
        if (enumerator->data->version != enumerator->version) {
            raise(engine::exception_types::kInvalidOperation, modified);
            return 2;
        }
        if (enumerator->next >= enumerator->data->items.size()) return 1;
        current = enumerator->data->items[enumerator->next++];
        return 0;
    }
    ClrObject* collection = require_object(enumerator->collection);
    if (!collection) return 2;
    int32_t count = enumerator->source.count(collection);
    if (count < 0) return 2;
    if (count != enumerator->count) {
        raise(engine::exception_types::kInvalidOperation, modified);
        return 2;
    }
    if (enumerator->next >= static_cast<size_t>(count)) return 1;
    // Inside the counted range every answer is an element; null is a null one.
    current.handle = enumerator->source.item(collection, static_cast<int32_t>(enumerator->next++));
    return 0;
}

int32_t enumerator_cast(const GenericElement& e, const VariantArg* arg, ClrHandle* out, bool raise_failure) {
    if (!arg->value) {
        *out = nullptr;
        return 1;
    }
    auto* enumerator = dynamic_cast<TypedEnumerator*>(object_of(arg->value));
    if (enumerator && enumerator->element == &e) {
        *out = copy_handle(arg->value);
        return 1;
    }
    if (!raise_failure) return 0;
    raise(engine::exception_types::kInvalidCast, "Specified cast is not valid.");
    return -1;
}

int32_t enumerator_is_assignable(const GenericElement& e, const VariantArg* arg) {
    auto* enumerator = dynamic_cast<TypedEnumerator*>(object_of(arg->value));
    return enumerator && enumerator->element == &e ? 1 : 0;
}

}  // namespace standin
