// Objects behind opaque handles, with a live count the tests can read.
#include <mutex>
#include <unordered_set>

#include "standin.h"

namespace standin {

namespace {
// Never destroyed: handles may be released from exit-time destructors.
std::mutex& g_mutex = *new std::mutex;
std::unordered_set<ClrObject*>& live() {
    static auto* objects = new std::unordered_set<ClrObject*>;
    return *objects;
}
uint64_t g_next_id = 1;
}  // namespace

ClrObject::ClrObject(std::string name) : type_name(std::move(name)) {
    std::lock_guard<std::mutex> lock(g_mutex);
    id = g_next_id++;
}

ClrObject::~ClrObject() = default;

bool ClrObject::to_text(std::string& out) const {
    out = type_name;
    return true;
}

int32_t ClrObject::hash_code() const { return static_cast<int32_t>(id * 2654435761u); }

// Two handles may stand for one object (aliases): equality is the object's
// identity, not the handle's address.
bool ClrObject::equals(const ClrObject* other) const { return other && other->id == id; }

ClrHandle new_handle(ClrObject* object) {
    std::lock_guard<std::mutex> lock(g_mutex);
    live().insert(object);
    return object;
}

ClrObject* object_of(ClrHandle handle) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto* object = static_cast<ClrObject*>(handle);
    return live().count(object) ? object : nullptr;
}

ClrObject* require_object(ClrHandle handle) {
    ClrObject* object = require_handle(handle);
    if (object && object->disposed) {
        raise_exception("System.ObjectDisposedException", ("Cannot access a disposed object.\nObject name: '" + object->type_name + "'.").c_str());
        return nullptr;
    }
    return object;
}

ClrObject* require_handle(ClrHandle handle) {
    if (!handle) {
        raise_exception("System.NullReferenceException", "Object reference not set to an instance of an object.");
        return nullptr;
    }
    ClrObject* object = object_of(handle);
    if (!object) raise_exception("System.ObjectDisposedException", "Cannot access a released handle.");
    return object;
}

bool free_handle(ClrHandle handle) {
    auto* object = static_cast<ClrObject*>(handle);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!live().erase(object)) return false;
    }
    delete object;
    return true;
}

int64_t live_handle_count() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<int64_t>(live().size());
}

std::string describe_handle(ClrHandle handle) {
    if (!handle) return "null";
    ClrObject* object = object_of(handle);
    if (!object) return "<invalid handle>";
    return "<" + object->type_name + "#" + std::to_string(object->id) + ">";
}

// A hash of the name: stable for the process, and the module caches wrapper
// types by it, so two names must not share one.
int64_t type_id_of(const std::string& type_name) {
    uint64_t hash = 14695981039346656037u;
    for (unsigned char c : type_name) hash = (hash ^ c) * 1099511628211u;
    int64_t id = static_cast<int64_t>(hash >> 1);
    return id ? id : 1;
}

}  // namespace standin
