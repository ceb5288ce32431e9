// The test that follows every entry point call. .NET reports its exceptions
// by raising a Python error through the exception callback, and a status
// alone cannot be trusted: a pending error fails the call whatever the
// status says, and a failure status with nothing pending must not reach
// Python as NULL without an exception.
#pragma once

#include <Python.h>

// True when the call failed, with a Python error set: the pending one, or a
// RuntimeError "the .NET call '<operation>' failed without raising an error"
// when succeeded is false and nothing is pending. False: no error pending.
bool fn_clr_call_failed(bool succeeded, const char* operation);

// The same, the operation given as "<type>.<entry point>".
bool fn_clr_call_failed(bool succeeded, const char* type_name, const char* entry_point);

// The form for calls without a status: true (failed) when an error is pending.
inline bool fn_clr_error_pending() { return PyErr_Occurred() != nullptr; }
