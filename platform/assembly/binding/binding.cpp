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

// One-shot answers of a member ("Type.Member"), given without doing anything.
std::mutex& answers_mutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::map<std::string, int32_t>& answers() {
    static auto* a = new std::map<std::string, int32_t>;
    return *a;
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

bool take_answer(const std::string& key, int32_t& value) {
    std::lock_guard<std::mutex> lock(answers_mutex());
    auto it = answers().find(key);
    if (it == answers().end()) return false;
    value = it->second;
    answers().erase(it);
    return true;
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

// While nobody watches calls the log drops every argument, so each text
// is empty at once: callers that build their arguments before announcing
// the call then pay for no formatting.
static bool quiet() { return !call_watched(); }

std::string show_record(const void* value, size_t size) {
    if (quiet()) return {};
    if (!value) return "null";
    std::string out;
    char buf[4];
    for (size_t i = 0; i < size; ++i) {
        snprintf(buf, sizeof buf, "%02x", static_cast<const unsigned char*>(value)[i]);
        out += buf;
    }
    return out;
}
std::string show_collection(const VariantArg* value) {
    if (quiet()) return {};
    if (!value || value->kind == 0 || value->kind == 1) return show(value);
    return "variant(" + std::to_string(value->kind) + ",<python object>)";
}
std::string show(const PyBytesArg* value) {
    if (quiet()) return {};
    if (!value || value->length < 0) return "None";
    return "b'" + show_record(value->data, static_cast<size_t>(value->length)) + "'";
}
std::string show(const PySysVersionArg* value) {
    if (quiet()) return {};
    if (!value || value->count < 0) return "None";
    std::string out = "(";
    for (int32_t i = 0; i < value->count && i < 4; ++i) out += (i ? ", " : "") + std::to_string(value->parts[i]);
    return out + ")";
}

std::string show_secret(const PyStringArg* value) {
    if (quiet()) return {};
    return !value || value->length < 0 ? "None" : "<password>";
}

std::string show(const PyStringArg* value) {
    if (quiet()) return {};
    if (!value || value->length < 0) return "None";
    std::u16string units = units_of(value);
    std::string out = "'";
    for (char16_t c : units) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out + "'";
}
std::string show(const VariantArg* value) {
    if (quiet()) return {};
    if (!value) return "null";
    if (value->kind < 3) return "variant(" + std::to_string(value->kind) + "," + describe_handle(value->value) + ")";
    return "variant(" + std::to_string(value->kind) + ",<python object>)";
}
std::string show(const ShlColorObject* value) {
    if (quiet()) return {};
    char buf[16];
    snprintf(buf, sizeof buf, "#%08X", value ? value->argb : 0u);
    return buf;
}
std::string show_handle(ClrHandle handle) { return quiet() ? std::string() : describe_handle(handle); }
std::string show_int(int64_t value) { return quiet() ? std::string() : std::to_string(value); }
std::string show_double(double value) {
    if (quiet()) return {};
    char buf[32];
    snprintf(buf, sizeof buf, "%.17g", value);
    return buf;
}
std::string show_bool(bool value) { return quiet() ? "" : value ? "True" : "False"; }
std::string show_char(char16_t value) {
    if (quiet()) return {};
    return "char(" + std::to_string(static_cast<int>(value)) + ")";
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

// The next call of "Type.Member" (a facade member with a 32-bit answer, an
// item slot or a class's cast) answers `value` and does nothing else.
extern "C" __attribute__((visibility("default"))) void standin_answer_next(const char* member, int32_t value) {
    std::lock_guard<std::mutex> lock(answers_mutex());
    answers()[member] = value;
}

}  // namespace standin
