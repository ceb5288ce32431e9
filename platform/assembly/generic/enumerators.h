// The typed enumerators: over a typed array, or over a collection of a
// registered source, or any typed list.
#pragma once

#include <memory>

#include "facades.h"

namespace standin {

struct TypedEnumerator : ClrObject {
    TypedEnumerator(const GenericElement& e, std::shared_ptr<ArrayData> d)
        : ClrObject(facade_name(fixed::classes::kEnumeratorFacade, e)), element(&e), data(std::move(d)), version(data->version) {}
    TypedEnumerator(const GenericElement& e, ClrHandle c, EnumerableSource s, int32_t n)
        : ClrObject(facade_name(fixed::classes::kEnumeratorFacade, e)), element(&e), collection(c), source(s), count(n) {}
    TypedEnumerator(const TypedEnumerator& other)
        : ClrObject(other), element(other.element), data(other.data), version(other.version),
          collection(copy_handle(other.collection)), source(other.source), count(other.count), next(other.next) {}
    ~TypedEnumerator() override {
        if (collection) free_handle(collection);
    }
    const GenericElement* element;
    std::shared_ptr<ArrayData> data;  // over an array
    uint64_t version = 0;
    ClrHandle collection = nullptr;   // over a collection of a registered source
    EnumerableSource source{};
    int32_t count = 0;
    size_t next = 0;
};

}  // namespace standin
