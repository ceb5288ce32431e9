#include "binding.h"

#include "../../engine/utf8_text.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace standin {

namespace {

// What the descriptions tell of the types, registered once at load.
struct Described {
    std::mutex mutex;
    std::map<std::string, TypeInfo> types;
    std::map<std::string, std::vector<EnumMember>> enums;
};

Described& described() {
    static Described* d = new Described;  // never destroyed: handles are released at exit too
    return *d;
}


}  // namespace

ClrHandle identity_handle(uint64_t id, const std::string& type_name) {
    auto* object = new ClrObject(type_name);
    object->id = id;
    return new_handle(object);
}

bool is_interface(const std::string& type_name) {
    std::lock_guard<std::mutex> lock(described().mutex);
    auto it = described().types.find(type_name);
    return it != described().types.end() && std::string(it->second.kind) == "interface";
}

void register_types(const TypeInfo* types, size_t count) {
    std::lock_guard<std::mutex> lock(described().mutex);
    for (size_t i = 0; i < count; ++i) described().types[types[i].name] = types[i];
}

bool is_assignable(const std::string& object_type, const std::string& target) {
    std::lock_guard<std::mutex> lock(described().mutex);
    std::string current = object_type;
    while (!current.empty()) {
        if (current == target) return true;
        auto it = described().types.find(current);
        if (it == described().types.end()) return false;
        current = it->second.base;
    }
    return false;
}

ClrHandle construct(const std::string& type_name) { return new_handle(new ClrObject(type_name)); }

ClrHandle construct_owned(const std::string& type_name) { return owned_handle(new ClrObject(type_name)); }

ClrHandle alias(const ClrObject* object) { return identity_handle(object->id, object->type_name); }

uint64_t new_identity(const std::string& type_name) {
    ClrObject object(type_name);
    return object.id;
}

// .NET kept the identity somewhere to hand it out from there again.
ClrHandle handle_to(uint64_t id, const std::string& type_name) {
    keep_identity(id);
    return identity_handle(id, type_name);
}

ClrHandle owned_handle_to(uint64_t id, const std::string& type_name) {
    auto* object = new ClrObject(type_name);
    object->id = id;
    return owned_handle(object);
}

ClrHandle inner_handle_to(uint64_t id, const std::string& type_name) {
    ClrHandle handle = handle_to(id, type_name);
    ClrObject* object = peek_object(handle);
    object->anchor.reset();  // the caller holds the workbook meanwhile
    object->inner = true;
    return handle;
}

ClrPyObject none() { return python().obj_api ? python().obj_api->get_none() : nullptr; }

std::u16string units_of(const PyStringArg* value) {
    std::u16string out;
    for (int32_t i = 0; i < value->length; ++i) {
        const uint32_t c = value->kind == 1   ? static_cast<const uint8_t*>(value->data)[i]
                     : value->kind == 2 ? static_cast<const uint16_t*>(value->data)[i]
                                        : static_cast<const uint32_t*>(value->data)[i];
        engine::append_utf16(out, c);
    }
    return out;
}

void register_enum(const char* enum_type, const EnumMember* members, size_t count) {
    std::lock_guard<std::mutex> lock(described().mutex);
    described().enums[enum_type].assign(members, members + count);
}

bool enum_value(const std::string& enum_type, const std::string& name, int32_t& out) {
    std::lock_guard<std::mutex> lock(described().mutex);
    for (const EnumMember& m : described().enums[enum_type])
        if (name == m.name) return out = m.value, true;
    return false;
}

const char* enum_name(const std::string& enum_type, int32_t value) {
    std::lock_guard<std::mutex> lock(described().mutex);
    for (const EnumMember& m : described().enums[enum_type])
        if (m.value == value) return m.name;
    return nullptr;
}

int32_t cast_type_of(const char* type, ClrHandle* out) {
    *out = construct("System.Type:" + std::string(type));
    return 1;
}

int32_t cast_to(const char* type, const VariantArg* value, ClrHandle* out) {
    if (!value || !value->value) return 1;  // null casts to null
    ClrObject* object = object_of(value->value);
    if (object && is_assignable(object->type_name, type)) {
        *out = alias(object);
        return 1;
    }
    raise_exception(engine::exception_types::kInvalidCast, "Specified cast is not valid.");
    return -1;
}

int32_t cast_as(const char* type, ClrHandle handle, ClrHandle* out) {
    int32_t steered = 0;
    if (take_answer(std::string(type) + "." + fixed::casts::Class::CastAs::member, steered)) return steered;
    ClrObject* object = object_of(handle);
    if (!object || !is_assignable(object->type_name, type)) return 0;
    *out = alias(object);
    return 1;
}

int32_t reinterpret(const char* type, ClrHandle handle, ClrHandle* out) {
    ClrObject* object = object_of(handle);
    if (object && is_assignable(object->type_name, type)) {
        *out = alias(object);
        return 1;
    }
    raise_exception(engine::exception_types::kInvalidCast, "Specified cast is not valid.");
    return 0;
}

int32_t assignable(const char* type, ClrHandle handle) {
    ClrObject* object = object_of(handle);
    return object && is_assignable(object->type_name, type) ? 1 : 0;
}

}  // namespace standin
