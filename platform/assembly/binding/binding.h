// What every entry point, generated or hand-written, is bound and logged
// through: the described types and their hierarchy, objects and identities
// behind handles, enumeration members and the cast entry points here; the
// binding by name and the registration of hand-written behaviour through
// typed keys (registry.h), the call log with its decoded arguments
// (call_log.h) and the tests' steering (steering.h) beside them.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "call_log.h"
#include "registry.h"
#include "standin.h"
#include "steering.h"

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

// ---- the cast entry points, shared by every delegate class -------------------------
int32_t cast_type_of(const char* type, ClrHandle* out);
int32_t cast_to(const char* type, const VariantArg* value, ClrHandle* out);
int32_t cast_as(const char* type, ClrHandle object, ClrHandle* out);
int32_t reinterpret(const char* type, ClrHandle object, ClrHandle* out);
int32_t assignable(const char* type, ClrHandle object);

}  // namespace standin
