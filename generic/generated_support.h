// What the generated wrappers share beyond the runtime proper: the overload
// group's message list, the finishing steps after an entry point call, and
// the validity gate's error. Generated code includes only this header.
#pragma once

#include <Python.h>

#include <string>

#include "typed_list.h"
#include "../host/fault_injection.h"
#include "velto_generic.h"
#include "../abi/records.h"
#include "../runtime/conversion/bytes_conversion.h"
#include "../runtime/core/call_check.h"
#include "../runtime/core/capsules.h"
#include "../runtime/objects/disposed_objects.h"
#include "../runtime/conversion/color_args.h"
#include "../runtime/conversion/datetime_conversion.h"
#include "../runtime/conversion/decimal_conversion.h"
#include "../runtime/objects/descriptors.h"
#include "../runtime/core/errors.h"
#include "../runtime/conversion/guid_conversion.h"
#include "../runtime/objects/handle_args.h"
#include "../runtime/objects/host_class.h"
#include "../runtime/core/identifiers.h"
#include "../runtime/core/imports.h"
#include "../runtime/core/interpreter_objects.h"
#include "../runtime/interop/interop_types.h"
#include "../runtime/interop/interop_validity.h"
#include "../runtime/protocol/list_wrappers.h"
#include "../runtime/core/markers.h"
#include "../runtime/core/root_module.h"
#include "../runtime/conversion/number_conversion.h"
#include "../runtime/objects/object_args.h"
#include "../runtime/objects/object_base.h"
#include "../runtime/objects/overload_groups.h"
#include "../runtime/objects/result_wrapping.h"
#include "../runtime/conversion/string_conversion.h"
#include "type_templates.h"

// Stores the handle a constructor returned. On failure the object keeps the
// handle it had; an earlier handle is released only after success. -1 or 0.
int fn_store_constructed(PyObject* self, ClrHandle handle, const char* operation, bool value_type);

// The end of a call whose result is a Python object .NET built: never null
// without an exception, never a value with one pending.
PyObject* fn_take_finished_result(ClrPyObject result, const char* operation);
// The outgoing value of a by-reference parameter of such a kind, after a
// call without error: None when .NET left it unset.
PyObject* fn_take_finished_out(ClrPyObject value);

// Releases what an entry point returned alongside a pending error.
void fn_discard_out_record(const PyObjectOutArg& record);
void fn_discard_collection_record(const PyCollectionArg& record);


// True when the type's dictionary holds the static property's descriptor
// from an earlier start, in this interpreter or another: the descriptor
// stays, as the type's markers do (runtime/core/markers.cpp).
bool fn_has_static_field(PyTypeObject* type, PyGetSetDef* property);

// TypeError for deleting a property.
int fn_refuse_property_delete(const char* property, const char* type_name);

// The member of an enumeration class for a value (a temporary int, the class
// called with it, the temporary released).
PyObject* fn_enum_member_of(PyObject* enum_class, PyObject* value);

// Builds an enumeration class: base from enum, members in order, castable
// marker, the eight helper descriptors, __module__. A new reference or null.
struct PyEnumMemberDef {
    const char* name;
    long long value;
};
PyObject* fn_build_enum_class(const char* name, const char* module_name, bool flag, bool unsigned_values,
                              const PyEnumMemberDef* members, Py_ssize_t count, PyMethodDef* helpers);

// Adds a child module to its parent and enters it in sys.modules under its
// full name; false with an error pending (the child is released).
bool fn_add_child_module(PyObject* parent, PyObject* child, const char* attribute);

// Registers one type object of a module (registry entry, markers, module
// attribute); false with the module-init's numbered error pending.
struct PyTypeRegistration {
    PyTypeObject* type;
    const char* name;          // simple name
    const char* registry_key;  // .NET full name, ASCII
    bool value_type;
    int interface_count;
    PyTypeObject* interfaces[4];
};
bool fn_register_type(PyObject* module, const char* module_name, const PyTypeRegistration& entry);
// Readies a type object; false with -1015 raised.
bool fn_ready_type(PyTypeObject* type);
// Adds an enumeration built by its builder (null: -1013 raised).
bool fn_add_enum(PyObject* module, const char* module_name, const char* dotted_name, const char* name,
                 PyObject* enum_class);
// __package__ and, for packages, __path__; false with -1022 raised.
bool fn_finish_module(PyObject* module, const char* module_name, const char* package, bool is_package);
