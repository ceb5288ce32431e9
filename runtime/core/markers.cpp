/*
 * Keeps markers as entries in a wrapper type's own dictionary and answers questions about them.
 * Setters go through set_marker and return false with the error pending; the checkers read through
 * quiet_marker, drop lookup errors and answer false. Because bases are not searched, a subclass
 * without its own entry is not recognised by its parent's. Host markers are the singletons None
 * and Ellipsis, compared by identity, while interface markers are Python sets of type objects.
 */
#include "markers.h"

#include <cstdarg>
#include <vector>

#include "identifiers.h"

namespace {

// The types are shared by every interpreter, and a start in another one
// finds the markers an earlier start set: an equal marker stays. Replaced,
// the earlier interpreter's set would be freed in this one, after that
// interpreter may have ended, and 3.12 frees an object its collector
// tracked only within the interpreter that made it.
bool set_marker(PyTypeObject* type, PyObject* name, PyObject* value) {
    // The reference is borrowed, and null means either a missing key or a failed lookup, so the
    // pending error has to tell them apart.
    PyObject* present = PyDict_GetItemWithError(type->tp_dict, name);
    if (!present && PyErr_Occurred()) return false;
    // 1 is an equal marker, 0 a missing or different one, -1 a comparison that raised. Two sets
    // built separately from the same interface types compare equal, so the older one stays.
    int same = !present ? 0 : present == value ? 1 : PyObject_RichCompareBool(present, value, Py_EQ);
    if (same) return same > 0;
    if (PyDict_SetItem(type->tp_dict, name, value) < 0) return false;
    // Writing to tp_dict directly bypasses the type's attribute cache, which could otherwise go on
    // serving the old value.
    PyType_Modified(type);
    return true;
}

// Markers are read from the type's own dictionary, never through its bases.
PyObject* own_marker(PyTypeObject* type, PyObject* name) {
    // A type that is not ready yet may have no dictionary; this null comes without an error.
    if (!type->tp_dict) return nullptr;
    return PyDict_GetItemWithError(type->tp_dict, name);
}

PyObject* quiet_marker(PyTypeObject* type, PyObject* name) {
    PyObject* value = own_marker(type, name);
    if (!value && PyErr_Occurred()) PyErr_Clear();
    return value;
}

bool set_contains(PyTypeObject* type, PyObject* name, PyTypeObject* member) {
    PyObject* set = quiet_marker(type, name);
    // PyAnySet_Check keeps other objects away from PySet_Contains, which raises SystemError for
    // them.
    if (!set || !PyAnySet_Check(set)) return false;
    int found = PySet_Contains(set, reinterpret_cast<PyObject*>(member));
    if (found < 0) {
        PyErr_Clear();
        return false;
    }
    return found == 1;
}

bool set_interfaces_va(PyTypeObject* type, PyObject* name, int32_t count, va_list args) {
    // A negative count becomes an empty vector: no variadic argument is read and an empty set is
    // stored.
    std::vector<PyTypeObject*> interfaces(count > 0 ? count : 0);
    for (auto& ifc : interfaces) ifc = va_arg(args, PyTypeObject*);
    return fn_set_any_ifcs_markattr(type, name, static_cast<int>(interfaces.size()), interfaces.data());
}

}  // namespace

bool fn_set_obj_type_host_markattr(PyTypeObject* type) {
    return set_marker(type, PyWrpIdMarkattr_ZorvexClrHost, Py_None);
}

bool fn_set_stc_type_host_markattr(PyTypeObject* type) {
    return set_marker(type, PyWrpIdMarkattr_ZorvexClrHost, Py_Ellipsis);
}

bool fn_set_external_ancestor_markattr(PyTypeObject* type, PyTypeObject* ancestor) {
    return set_marker(type, PyWrpIdMarkattr_ExternalAncestor, reinterpret_cast<PyObject*>(ancestor));
}

bool fn_set_any_ifcs_markattr(PyTypeObject* type, PyObject* name, int count, PyTypeObject* const* interfaces) {
    PyObject* set = PySet_New(nullptr);
    if (!set) return false;
    for (int i = 0; i < count; ++i) {
        // The set takes its own reference to each type, and a repeated interface collapses into
        // one entry.
        if (PySet_Add(set, reinterpret_cast<PyObject*>(interfaces[i])) < 0) {
            Py_DECREF(set);
            return false;
        }
    }
    bool ok = set_marker(type, name, set);
    // The dictionary now holds its own reference. If an equal set was already there, this drops
    // the new one.
    Py_DECREF(set);
    return ok;
}

bool fn_set_additional_ifcs_markattr(PyTypeObject* type, int32_t count, ...) {
    va_list args;
    va_start(args, count);
    bool ok = set_interfaces_va(type, PyWrpIdMarkattr_AdditionalInterfaces, count, args);
    va_end(args);
    return ok;
}

bool fn_set_implicit_ifcs_markattr(PyTypeObject* type, int32_t count, ...) {
    va_list args;
    va_start(args, count);
    bool ok = set_interfaces_va(type, PyWrpIdMarkattr_ImplicitInterfaces, count, args);
    va_end(args);
    return ok;
}

bool fn_set_castable_type_markattr(PyTypeObject* type, PyObject* value) {
    return set_marker(type, PyWrpIdMarkattr_ZorvexClrCastableObj, value);
}

bool fn_is_refobj_has_host_markattr(PyObject* object) {
    // A missing marker reads as null and a value type's as Ellipsis, so both give false.
    return quiet_marker(Py_TYPE(object), PyWrpIdMarkattr_ZorvexClrHost) == Py_None;
}

bool fn_is_instance_has_host_markattr(PyObject* object, int32_t* kind) {
    PyObject* marker = quiet_marker(Py_TYPE(object), PyWrpIdMarkattr_ZorvexClrHost);
    if (marker == Py_None) {
        *kind = 0;
        return true;
    }
    if (marker == Py_Ellipsis) {
        *kind = 1;
        return true;
    }
    return false;
}

bool fn_has_external_ancestor_markattr(PyObject* object, PyTypeObject* ancestor) {
    return quiet_marker(Py_TYPE(object), PyWrpIdMarkattr_ExternalAncestor) ==
           reinterpret_cast<PyObject*>(ancestor);
}

bool fn_contains_additional_ifc_markattr(PyObject* object, PyTypeObject* interface_type) {
    return set_contains(Py_TYPE(object), PyWrpIdMarkattr_AdditionalInterfaces, interface_type);
}

bool fn_contains_implicit_ifc_markattr(PyTypeObject* type, PyTypeObject* interface_type) {
    return set_contains(type, PyWrpIdMarkattr_ImplicitInterfaces, interface_type);
}

bool fn_contains_any_ifc_markattr(PyTypeObject* type, PyObject* name, PyTypeObject* interface_type) {
    return set_contains(type, name, interface_type);
}
