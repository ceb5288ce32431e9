// The generic behaviour behind every generated delegate class: objects of
// the described types, properties that keep what was set, child objects
// with a stable identity, the type hierarchy for the cast entry points, and
// the decoded arguments of the call log.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "standin.h"

namespace standin {
struct ArrayData;
}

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

struct Element;  // interop/python_objects.h

// ---- the described types ---------------------------------------------------
struct TypeInfo {
    const char* name;  // .NET full name
    const char* base;  // .NET full name of the wrapped base, or ""
    const char* kind;  // class, static, interface, struct, enum
};
void register_types(const TypeInfo* types, size_t count);
bool is_assignable(const std::string& object_type, const std::string& target);

// ---- objects ------------------------------------------------------------------
ClrHandle construct(const std::string& type_name);
// The same for an object nothing in .NET refers to yet (what a constructor
// or factory hands out): what is set on it lives as long as it does.
ClrHandle construct_owned(const std::string& type_name);
// A new handle to the same object: the module owns and releases each handle.
ClrHandle alias(const ClrObject* object);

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
// A new identity whose properties are a copy of those of `id`, children
// copied in turn (each once, however often it is referred to) and held by
// the copy, so that a later change on either side stays on that side: a
// style given to a cell and the style read back from it are copies, as in
// .NET.
uint64_t copy_state(uint64_t id);

// The named properties of `to` become copies of those of `from` (children
// copied in turn); one that `from` never had goes back to its default.
void copy_properties(uint64_t from, uint64_t to, const std::vector<std::string>& properties);

// How many (identity, property) values the stand-in keeps, for the tests of lifetimes.
size_t stored_value_count();

// ---- properties ----------------------------------------------------------------
// The name the value of a property is kept under: its key's member without
// the get_ or set_ before it.
template <class Key>
constexpr const char* property_of() {
    return Key::member + 4;
}
int64_t get_int(const ClrObject* object, const char* property);
void set_int(const ClrObject* object, const char* property, int64_t value);
double get_double(const ClrObject* object, const char* property);
void set_double(const ClrObject* object, const char* property, double value);
// A finished Python str, or None for a null string.
ClrPyObject get_string(const ClrObject* object, const char* property);
void set_string(const ClrObject* object, const char* property, const PyStringArg* value);
// The text a string property holds, as UTF-16 code units, for behaviour
// that reads it; false for a null string.
bool get_text(const ClrObject* object, const char* property, std::u16string& out);
// The text a string property holds, as UTF-16 units; nullopt for a null
// string (and before anything was set).
std::optional<std::u16string> stored_text(uint64_t id, const char* property);
void store_text(uint64_t id, const char* property, const std::u16string& text);
void store_int(uint64_t id, const char* property, int64_t value);
int64_t stored_int(uint64_t id, const char* property);
// A finished Python object (None when never set).
ClrPyObject get_object(const ClrObject* object, const char* property);
void set_object(const ClrObject* object, const char* property, const VariantArg* value);
// What was set, else one child of child_type made on first read (null for
// interfaces): a new handle to the same object each time.
ClrHandle get_child(const ClrObject* object, const char* property, const char* child_type);
// Whether the property holds a child already: one that was set (None
// included), copied, or made by an earlier read.
bool child_kept(const ClrObject* object, const char* property);
void set_child(const ClrObject* object, const char* property, ClrHandle value);
// The identity of the child a property of `id` holds, without making one:
// 0 while none was read or set (or it was set to null).
uint64_t stored_child(uint64_t id, const char* property);
void get_color(const ClrObject* object, const char* property, ShlColorObject* out);
void set_color(const ClrObject* object, const char* property, const ShlColorObject* value);
ClrPyObject none();
// A new empty enumerator or array list as a method's collection result.
void empty_enumerator(CollectionOutRecord* out);
void empty_array_list(CollectionOutRecord* out);
// A new empty .NET array of the element type with this identifier, as a
// typed array result (generic/arrays.cpp).
ClrHandle empty_array(const char* element_id);
// An array property of the element type with this identifier: a list or
// sequence is read through the element readers and checked when it is set,
// so a bad item fails the set and later changes of the list do not reach
// the stored array; a .NET array is copied as well. Null until set; each
// read is a new handle over the stored array.
void set_array(const ClrObject* object, const char* property, const VariantArg* value, const char* element_id);
// The reading and checking behind set_array, for array arguments: a copy of
// the elements, null for a null array; false with a .NET exception raised or
// the reader's error pending.
bool read_typed_array(const VariantArg* value, const char* element_id, std::shared_ptr<ArrayData>& out);
ClrHandle get_array(const ClrObject* object, const char* property);
// A stream property: a Python stream is kept (with a reference) and comes
// back as the same object; a .NET stream is kept by identity.
void set_stream(const ClrObject* object, const char* property, const VariantArg* value);
void get_stream(const ClrObject* object, const char* property, CollectionOutRecord* out);
// A byte array: a finished bytearray through the bytes builder, None for a
// null array (and before anything was set).
ClrPyObject get_bytes(const ClrObject* object, const char* property);
void set_bytes(const ClrObject* object, const char* property, const PyBytesArg* value);
// A fixed-size record kept as its bytes (decimals, GUIDs, versions); reading
// a property never set leaves the caller's record as it started.
void get_record(const ClrObject* object, const char* property, void* out, size_t size);
void set_record(const ClrObject* object, const char* property, const void* value, size_t size);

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

// ---- what the generic behaviour does not do ----------------------------------------
// Raises System.NotSupportedException "The stand-in does not do Vevad.Find."
// for the generated entry point `entry` ("call_000_Find", "get_DataRange")
// of the type (its .NET full name), after the call was logged, and answers
// true: a method of a modelled type that no behaviour answers, or a result
// that would stand for engine state the generic behaviour has none of
// (row_keys.h). False, raising nothing, while a behaviour asks for the
// generic work (generated<Key>()).
bool refuse_undone(const char* type_name, const char* entry);

// While one lives on a thread, the generic answers of that thread do not
// refuse: a behaviour does the generated work and adds to it.
class GenericWork {
public:
    GenericWork();
    ~GenericWork();
    GenericWork(const GenericWork&) = delete;
    GenericWork& operator=(const GenericWork&) = delete;

private:
    bool outer_;
};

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

// The generated entry point of a key, whatever behaviour replaces it, so
// that a behaviour can do the generated work and add to it: the call
// logged, the object found, the generic answer (a new object a factory then
// places), without the refusals of the generic answer.
template <class Key, class Signature = typename Key::type>
struct GeneratedWork;
template <class Key, class R, class... A>
struct GeneratedWork<Key, R(A...)> {
    static R call(A... a) {
        GenericWork generic;
        return reinterpret_cast<R (*)(A...)>(generated_member(Key::owner::delegate, Key::member))(a...);
    }
};
template <class Key>
typename Key::type* generated() {
    return &GeneratedWork<Key>::call;
}

// The generic answer as the key's own behaviour, for a member whose generic
// answer is what .NET does: a factory of a new object with default settings.
template <class Key>
Behaviour generic_answer() {
    return override<Key>(generated<Key>());
}

// Behaviours registered here replace the generated entry points of their
// keys, whatever the order of registration. A key registered twice is
// noted (overridden_twice): which one answers would depend on the order in
// which the files' registrations run, and the build fails on it.
void register_behaviour(const Behaviour* entries, size_t count);
inline void register_behaviour(const std::vector<Behaviour>& entries) {
    register_behaviour(entries.data(), entries.size());
}

}  // namespace standin
