// Objects the tests create directly, to be wrapped by the module's runtime.
// Two handles may stand for one .NET object (an alias), as when .NET returns
// the same object twice; hash and text can be steered per object.
#include <memory>

#include "behaviour.h"
#include "../binding/standin.h"

namespace {

using namespace standin;

// What all handles of one test object share.
struct Identity {
    uint64_t key;
    bool has_hash = false;
    int32_t hash = 0;
    bool has_text = true;
    std::string text;
};

struct TestObject : ClrObject {
    TestObject(std::string name, std::shared_ptr<Identity> shared) : ClrObject(std::move(name)), identity(shared) {}

    bool to_text(std::string& out) const override {
        if (!identity->has_text) return false;
        out = identity->text.empty() ? type_name : identity->text;
        return true;
    }
    int32_t hash_code() const override {
        return identity->has_hash ? identity->hash : static_cast<int32_t>(identity->key * 2654435761u);
    }
    bool equals(const ClrObject* other) const override {
        auto* test = dynamic_cast<const TestObject*>(other);
        return test && test->identity == identity;
    }

    std::shared_ptr<Identity> identity;
};

TestObject* test_object(ClrHandle handle) { return dynamic_cast<TestObject*>(object_of(handle)); }

}  // namespace

extern "C" __attribute__((visibility("default"))) ClrHandle standin_new_object(const char* type_name) {
    auto identity = std::make_shared<Identity>();
    auto* object = new TestObject(type_name, identity);
    identity->key = object->id;
    return owned_handle(object);  // as a constructor's object: what is set on it goes with its last handle
}

// A second handle of the same object; null for a handle that is no test object.
extern "C" __attribute__((visibility("default"))) ClrHandle standin_new_alias(ClrHandle handle) {
    TestObject* object = test_object(handle);
    return object ? new_handle(new TestObject(object->type_name, object->identity)) : nullptr;
}

extern "C" __attribute__((visibility("default"))) int32_t standin_set_hash(ClrHandle handle, int32_t hash) {
    TestObject* object = test_object(handle);
    if (!object) return 0;
    object->identity->has_hash = true;
    object->identity->hash = hash;
    return 1;
}

// A null text makes ToString report that it has none.
extern "C" __attribute__((visibility("default"))) int32_t standin_set_text(ClrHandle handle, const char* text) {
    TestObject* object = test_object(handle);
    if (!object) return 0;
    object->identity->has_text = text != nullptr;
    object->identity->text = text ? text : "";
    return 1;
}

// Stores an integer property as a setter would, also a value that no setter
// of an enumeration could pass: what .NET may hold beyond the members.
extern "C" __attribute__((visibility("default"))) int32_t standin_set_int_property(ClrHandle handle, const char* name,
                                                                                   int64_t value) {
    ClrObject* object = object_of(handle);
    if (!object) return 0;
    set_int(object, name, value);
    return 1;
}

extern "C" __attribute__((visibility("default"))) int32_t standin_is_live(ClrHandle handle) {
    return object_of(handle) ? 1 : 0;
}

