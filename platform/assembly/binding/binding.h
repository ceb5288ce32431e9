// What every entry point, generated or hand-written, is bound and logged
// through: the described types and their hierarchy, objects and identities
// behind handles, enumeration members, the call log with its decoded
// arguments, the tests' steering, the cast entry points and the registration
// of hand-written behaviour through typed keys.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "standin.h"

// The result records as the host assembly writes them (layouts fixed with
// the module's PyObjectOutArg and PyCollectionArg).
struct ObjectOutRecord {
    void* handle;
    int64_t type_id;
};
struct CollectionOutRecord {
    int32_t kind;
    int32_t reserved;
    ObjectOutRecord result;
};

namespace standin {

// ---- the described types ---------------------------------------------------
struct TypeInfo {
    const char* name;  // .NET full name
    const char* base;  // .NET full name of the wrapped base, or ""
    const char* kind;  // class, static, interface, struct, enum
};
void register_types(const TypeInfo* types, size_t count);
bool is_assignable(const std::string& object_type, const std::string& target);
// Whether the type is a described interface (which has no objects of its own).
bool is_interface(const std::string& type_name);

// ---- objects ------------------------------------------------------------------
ClrHandle construct(const std::string& type_name);
// The same for an object nothing in .NET refers to yet (what a constructor
// or factory hands out): what is set on it lives as long as it does.
ClrHandle construct_owned(const std::string& type_name);
// A new handle to the same object: the module owns and releases each handle.
ClrHandle alias(const ClrObject* object);
// A new handle to an identity as it stands: nothing more is kept of it.
ClrHandle identity_handle(uint64_t id, const std::string& type_name);

// Identities without a handle yet, for objects that .NET keeps in its own
// lists (a workbook's names, a sheet's watches): handle_to makes a new
// handle to one each time it is handed out.
uint64_t new_identity(const std::string& type_name);
ClrHandle handle_to(uint64_t id, const std::string& type_name);
// The same for a handle that .NET keeps itself, inside what the identity is
// tied to (a wrapper in a list of the workbook's): it holds no anchor, so
// that what the workbook keeps does not keep the workbook.
ClrHandle inner_handle_to(uint64_t id, const std::string& type_name);
// A handle to an identity that nothing in .NET keeps (a copy handed out):
// the identity becomes owned, and goes with its last handle.
ClrHandle owned_handle_to(uint64_t id, const std::string& type_name);

// None, through the object callbacks.
ClrPyObject none();
// The UTF-16 units of a string argument that is not null.
std::u16string units_of(const PyStringArg* value);

// ---- enumerations, by member name ----------------------------------------------------
struct EnumMember {
    const char* name;
    int32_t value;
};
void register_enum(const char* enum_type, const EnumMember* members, size_t count);
// The value of a member of a described enumeration; false when it has none.
bool enum_value(const std::string& enum_type, const std::string& name, int32_t& out);
// The first-registered name of a value, or null.
const char* enum_name(const std::string& enum_type, int32_t value);

// ---- the call log ----------------------------------------------------------------
// Each text is empty while no call is watched (call_watched()).
std::string show(const PyStringArg* value);
// A password: "<password>", or None for a null one; never its text.
std::string show_secret(const PyStringArg* value);
std::string show(const VariantArg* value);
std::string show(const ShlColorObject* value);
std::string show_handle(ClrHandle handle);
std::string show_int(int64_t value);
std::string show_double(double value);
std::string show_bool(bool value);
std::string show_char(char16_t value);
// The bytes of a record in memory order, as hexadecimal digits.
std::string show_record(const void* value, size_t size);
// A collection argument (streams, lists, arrays): kind 0 carries a handle,
// kinds 2 and 3 a Python list or sequence.
std::string show_collection(const VariantArg* value);
// b'<hex>' for a byte array, None for a null one.
std::string show(const PyBytesArg* value);
// (1, 2, 3) for a version, None for a null one.
std::string show(const PySysVersionArg* value);

// A collection argument as the log shows it (show_collection), where its
// record alone would read as a plain object.
struct LoggedCollection {
    const VariantArg* value;
};
inline LoggedCollection as_collection(const VariantArg* value) { return {value}; }
// A password argument, which the log shows as present or absent only.
struct LoggedSecret {
    const PyStringArg* value;
};
inline LoggedSecret as_secret(const PyStringArg* value) { return {value}; }

// One argument as the log shows it, chosen by its native type.
template <typename T>
std::string show_value(const T& value) {
    if constexpr (std::is_same_v<T, bool>) return show_bool(value);
    else if constexpr (std::is_same_v<T, char16_t>) return show_char(value);
    else if constexpr (std::is_floating_point_v<T>) return show_double(value);
    else if constexpr (std::is_integral_v<T>) return show_int(value);
    else if constexpr (std::is_same_v<T, ClrHandle>) return show_handle(value);
    else if constexpr (std::is_same_v<T, ClrGuidValue>) return show_record(&value, sizeof value);
    else if constexpr (std::is_same_v<T, const ClrDecimalValue*>) return show_record(value, sizeof *value);
    else if constexpr (std::is_same_v<T, LoggedCollection>) return show_collection(value.value);
    else if constexpr (std::is_same_v<T, LoggedSecret>) return show_secret(value.value);
    else return show(value);  // strings, objects, colours, byte arrays, versions
}

// The hook at the start of every generated entry point: logs the call and
// answers whether it was told to throw now (it has then raised). While
// nobody watches, no argument is shown and nothing is built.
template <typename... Args>
inline bool announce(const char* type_name, const char* member, const Args&... args) {
    if (!call_watched()) return false;
    if constexpr (sizeof...(Args) == 0) return enter(type_name, member);
    else return enter(type_name, member, {show_value(args)...});
}

// ---- steering -----------------------------------------------------------------------
// The one-shot answer the tests gave a member ("delegate class.member"), if
// any; taking it uses it up (standin_answer_next).
bool take_answer(const std::string& key, int32_t& value);
// The same for the member of a key.
template <class Key>
bool take_answer(int32_t& value) {
    return take_answer(std::string(Key::owner::delegate) + "." + Key::member, value);
}

// ---- the cast entry points, shared by every delegate class -------------------------
int32_t cast_type_of(const char* type, ClrHandle* out);
int32_t cast_to(const char* type, const VariantArg* value, ClrHandle* out);
int32_t cast_as(const char* type, ClrHandle object, ClrHandle* out);
int32_t reinterpret(const char* type, ClrHandle object, ClrHandle* out);
int32_t assignable(const char* type, ClrHandle object);

// ---- hand-written behaviour ----------------------------------------------------------
// The replacement of one generated entry point, made only from the entry
// point's typed key (api::<namespace>::<Type>::<key>, generated from the
// descriptions): a key that is gone, or a function of another signature
// than the entry point's, does not compile.
class Behaviour {
public:
    const char* delegate() const { return delegate_; }
    const char* member() const { return member_; }
    void* function() const { return function_; }

private:
    Behaviour(const char* delegate, const char* member, void* function)
        : delegate_(delegate), member_(member), function_(function) {}
    template <class Key>
    friend Behaviour override(typename Key::type* function);
    const char* delegate_;
    const char* member_;
    void* function_;
};

template <class Key>
Behaviour override(typename Key::type* function) {
    return Behaviour(Key::owner::delegate, Key::member, reinterpret_cast<void*>(function));
}

// Behaviours registered here replace the generated entry points of their
// keys, whatever the order of registration. A key registered twice is
// noted (overridden_twice): which one answers would depend on the order in
// which the files' registrations run, and the build fails on it. Each file
// registers its behaviours once, at load, from one list (a registrar's
// constructor: register_behaviour(kEntries), or of a list it builds); the
// entries are copied.
void register_behaviour(const std::vector<Behaviour>& entries);

}  // namespace standin
