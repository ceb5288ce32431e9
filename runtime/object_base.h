// The Python object that wraps one .NET object or value.
#pragma once

#include <Python.h>

#include "abi/records.h"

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
