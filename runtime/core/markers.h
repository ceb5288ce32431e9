// Marker attributes in a wrapper type's own dictionary: how any Python
// object is recognised as a wrapped .NET object or value.
#pragma once

#include <Python.h>

bool fn_set_obj_type_host_markattr(PyTypeObject* type);
bool fn_set_stc_type_host_markattr(PyTypeObject* type);
bool fn_set_external_ancestor_markattr(PyTypeObject* type, PyTypeObject* ancestor);
bool fn_set_any_ifcs_markattr(PyTypeObject* type, PyObject* name, int count, PyTypeObject* const* interfaces);
bool fn_set_additional_ifcs_markattr(PyTypeObject* type, int32_t count, ...);
bool fn_set_implicit_ifcs_markattr(PyTypeObject* type, int32_t count, ...);
bool fn_set_castable_type_markattr(PyTypeObject* type, PyObject* value);

bool fn_is_refobj_has_host_markattr(PyObject* object);
// kind: 0 reference object, 1 value type; untouched when false.
bool fn_is_instance_has_host_markattr(PyObject* object, int32_t* kind);
bool fn_has_external_ancestor_markattr(PyObject* object, PyTypeObject* ancestor);
bool fn_contains_additional_ifc_markattr(PyObject* object, PyTypeObject* interface_type);
bool fn_contains_implicit_ifc_markattr(PyTypeObject* type, PyTypeObject* interface_type);
bool fn_contains_any_ifc_markattr(PyTypeObject* type, PyObject* name, PyTypeObject* interface_type);
