// A Python method that .NET calls for its effect alone, as a result code.
#pragma once

#include <Python.h>

#include <cstdint>

// Calls `object.method()` and drops its result: 0 done, -1 with the error
// pending.
int32_t fn_call_method_for_status(PyObject* object, PyObject* method);
