// The store behind every property that keeps what was set: one value per
// (identity, property), shared by the files that read, copy and release it.
// Only the store's own files include this; behaviour reaches values through
// behaviour.h.
#pragma once

#include "behaviour.h"

#include "../generic/facades.h"
#include "../interop/collections.h"
#include "../interop/python_objects.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace standin {

namespace store {

struct Stored {
    int64_t integer = 0;
    double real = 0.0;
    bool numbered = false;  // a number was set: no initial value is read any more
    bool null_text = true;
    std::u16string text;
    ClrPyObject object = nullptr;  // a Python object .NET keeps
    ClrHandle net_object = nullptr;  // or a .NET object, by a handle of its own
    // That object points into the workbook of the value's owner and does not
    // keep it (inner_value): it is handed out again while that workbook lives.
    bool inner = false;
    std::weak_ptr<const void> root;
    uint64_t child = 0;            // identity of a child object
    std::string child_type;
    bool owns_child = false;       // the child is owned, and this is one of its holders
    bool given_child = false;      // the child was set, not made on a first read
    ShlColorObject color{};
    std::string record;  // bytes of a fixed-size record, empty until set
    bool null_bytes = true;
    std::string bytes;
    std::shared_ptr<ArrayData> array;  // null: a null array
};

struct World {
    std::mutex mutex;
    std::map<std::pair<uint64_t, std::string>, Stored> values;
};

// Never destroyed: freeing what a value holds frees handles, whose last one
// comes back here to release its identity's values, also at exit.
World& world();

// The value of the property, made on first use; under the lock.
Stored& slot(const ClrObject* object, const char* property);

// What a read finds: a property never set reads as its default and keeps
// nothing, so that reading the properties of objects made afresh on every
// read (a cell, a sheet's collection) leaves no value behind.
const Stored& found(uint64_t id, const char* property);
const Stored& found(const ClrObject* object, const char* property);

// A handle of the value's own to the .NET object it keeps; an inner one holds
// nothing of the workbook it points into.
ClrHandle kept_handle(ClrHandle value, bool inner);

// What a released identity held, let go outside the lock: Python references,
// handles of .NET objects, the children it owned, arrays.
struct Held {
    std::vector<ClrPyObject> objects;
    std::vector<ClrHandle> handles;
    std::vector<uint64_t> children;
    std::vector<std::shared_ptr<ArrayData>> arrays;

    void take(Stored& stored) {
        if (stored.object) objects.push_back(std::exchange(stored.object, nullptr));
        if (stored.net_object) handles.push_back(std::exchange(stored.net_object, nullptr));
        take_child(stored);
        if (stored.array) arrays.push_back(std::move(stored.array));
    }
    // An owned child that the property stops holding.
    void take_child(Stored& stored) {
        if (stored.owns_child && stored.child && stored.child != UINT64_MAX) children.push_back(stored.child);
        stored.owns_child = false;
    }
    void let_go() {
        for (ClrPyObject object : objects) python().obj_api->xdec_ref(object);
        for (ClrHandle handle : handles) free_handle(handle);
        for (uint64_t child : children) drop_holder(child);
        arrays.clear();
    }
};

struct Named {
    uint64_t id = 0;
    std::string type;
    bool held = false;  // the property is one holder of an owned object
};

// The object behind `value` as a property of `owner` names it: it stays at
// least as long as the owner. An owned object gets the property as one more
// holder, since its own handles hold it too; any other is tied to the owner.
Named named_by(const ClrObject* owner, ClrHandle value);

}  // namespace store

}  // namespace standin
