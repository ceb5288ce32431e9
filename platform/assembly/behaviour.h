// The generic behaviour behind every generated delegate class: objects of
// the described types, properties that keep what was set, child objects
// with a stable identity, the type hierarchy for the cast entry points, and
// the decoded arguments of the call log.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include <string>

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

struct Element;  // interop_python.h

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
// A new handle to the same object: the module owns and releases each handle.
ClrHandle alias(const ClrObject* object);

// ---- properties ----------------------------------------------------------------
int64_t get_int(const ClrObject* object, const char* property);
void set_int(const ClrObject* object, const char* property, int64_t value);
double get_double(const ClrObject* object, const char* property);
void set_double(const ClrObject* object, const char* property, double value);
// A finished Python str, or None for a null string.
ClrPyObject get_string(const ClrObject* object, const char* property);
void set_string(const ClrObject* object, const char* property, const PyStringArg* value);
// The same string as its UTF-16 code units, for behaviour that reads it.
std::optional<std::u16string> get_units(const ClrObject* object, const char* property);
// A finished Python object (None when never set).
ClrPyObject get_object(const ClrObject* object, const char* property);
void set_object(const ClrObject* object, const char* property, const VariantArg* value);
// What was set, else one child of child_type made on first read (null for
// interfaces): a new handle to the same object each time.
ClrHandle get_child(const ClrObject* object, const char* property, const char* child_type);
void set_child(const ClrObject* object, const char* property, ClrHandle value);
void get_color(const ClrObject* object, const char* property, ShlColorObject* out);
void set_color(const ClrObject* object, const char* property, const ShlColorObject* value);
ClrPyObject none();
// A new empty enumerator or array list as a method's collection result.
void empty_enumerator(CollectionOutRecord* out);
void empty_array_list(CollectionOutRecord* out);
// A new empty .NET array, as a typed array result.
ClrHandle empty_array();
// An array property: what a list or sequence holds is read and checked
// against the element type when it is set ("int", "string", "bool",
// "double", "object" or a described type's .NET name), so a bad item fails
// the set and later changes of the list do not reach the stored array. A
// .NET array is kept as it is. Null until set; each read is a new handle
// over the stored elements.
void set_array(const ClrObject* object, const char* property, const VariantArg* value, const char* element);
// The reading and checking behind set_array, for array arguments: null for a
// null array; false with the error raised (or left pending) on failure.
bool read_array(const VariantArg* value, const char* element, std::shared_ptr<std::vector<Element>>& out);
// A new .NET array handle over the elements.
ClrHandle array_handle(std::shared_ptr<std::vector<Element>> items);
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

// ---- the cast entry points, shared by every delegate class -------------------------
int32_t cast_type_of(const char* type, ClrHandle* out);
int32_t cast_to(const char* type, const VariantArg* value, ClrHandle* out);
int32_t cast_as(const char* type, ClrHandle object, ClrHandle* out);
int32_t reinterpret(const char* type, ClrHandle object, ClrHandle* out);
int32_t assignable(const char* type, ClrHandle object);

// ---- hand-written behaviour ----------------------------------------------------------
// Entry points registered here replace the generated ones of the same
// "delegate class.member" name, whatever the order of registration.
void register_behaviour(const MemberEntry* entries, size_t count);
void* behaviour_of(const std::string& key);

}  // namespace standin
