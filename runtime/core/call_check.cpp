#include "call_check.h"

bool fn_clr_call_failed(bool succeeded, const char* operation) {
    if (PyErr_Occurred()) return true;
    if (succeeded) return false;
    PyErr_Format(PyExc_RuntimeError, "the .NET call '%s' failed without raising an error", operation);
    return true;
}

bool fn_clr_call_failed(bool succeeded, const char* type_name, const char* entry_point) {
    if (PyErr_Occurred()) return true;
    if (succeeded) return false;
    PyErr_Format(PyExc_RuntimeError, "the .NET call '%s.%s' failed without raising an error", type_name, entry_point);
    return true;
}
