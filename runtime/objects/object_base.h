// The Python object that wraps one .NET object or value, and the type slots
// that every wrapper type shares.
#pragma once

#include <Python.h>

#include "../../abi/records.h"

// Object header and the one .NET handle the object owns.
struct PyClrObject {
    PyObject_HEAD
    ClrHandle handle;
};

// Stream wrappers also carry a state word (the closed flag).
struct PyShStreamObject {
    PyObject_HEAD
    ClrHandle handle;
    int32_t state;
};

inline ClrHandle fn_handle_of(PyObject* object) { return reinterpret_cast<PyClrObject*>(object)->handle; }
inline void fn_set_handle_of(PyObject* object, ClrHandle handle) {
    reinterpret_cast<PyClrObject*>(object)->handle = handle;
}

// Slots of wrappers of .NET reference types. They take PyObject* so that
// static type objects can name them without casts.
void wrapClrObject_tp_dealloc(PyObject* self);
Py_hash_t wrapClrObject_hash(PyObject* self);
PyObject* wrapClrObject_tp_richcompare(PyObject* self, PyObject* other, int op);
PyObject* wrapClrObject_str(PyObject* self);
// tp_init of every type without a public constructor: always TypeError.
int wrapClrObject_tp_init_fault(PyObject* self, PyObject* args, PyObject* kwargs);

// The same slots for wrappers of .NET value types.
void wrapClrStruct_tp_dealloc(PyObject* self);
Py_hash_t wrapClrStruct_hash(PyObject* self);
PyObject* wrapClrStruct_tp_richcompare(PyObject* self, PyObject* other, int op);
PyObject* wrapClrStruct_str(PyObject* self);

// The get_type method of wrapped objects (METH_NOARGS): the sibling's
// wrapper of the object's runtime System.Type.
PyObject* wrapClrObject_get_type(PyObject* self, PyObject* ignored);
PyObject* wrapClrStruct_get_type(PyObject* self, PyObject* ignored);

// 1 when obj is a wrapper made by this module (its type's deallocator is one
// of the two above), with kind 0 for a reference object and 1 for a value;
// 0 otherwise, kind untouched.
int fn_is_this_module_clr_instance(PyObject* obj, int* kind);
// 1 only for this module's wrappers of reference objects.
int fn_is_this_module_clr_object(PyObject* obj);

// Releases a handle through ExchangeHost without disturbing the caller's
// error state: an error raised by the release itself is reported as
// unraisable. Null handles are ignored. value_type picks free_struct.
void fn_release_clr_handle(ClrHandle handle, bool value_type = false);
