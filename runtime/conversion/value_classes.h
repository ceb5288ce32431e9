// The standard classes the value converters test for (decimal.DecimalTuple,
// decimal.Decimal, uuid.UUID and the datetime C interface), taken from their
// modules once per interpreter instead of being imported for every value.
//
// Every use checks that sys.modules still holds the module the class came
// from and that the module still binds the name to it: two dictionary
// look-ups. When either moved (a reload, a replaced module, a module not
// imported yet) the class is imported again the ordinary way, with that
// import's errors, so what a converter sees is what a fresh import gives.
#pragma once

#include <Python.h>

enum class PyValueClass : int {
    DecimalTuple,
    Decimal,
    Uuid,
    DateTimeCapsule,  // datetime.datetime_CAPI
    Count,
};

// A new reference to the class (for DateTimeCapsule, the capsule), or null
// with the import's error.
PyObject* fn_value_class(PyValueClass which);

// The datetime C interface (a PyDateTime_CAPI*), or null with the capsule
// import's error.
const void* fn_datetime_interface();

// isinstance(object, class): 1, 0, or -1 with an error.
int fn_is_value_instance(PyObject* object, PyValueClass which);

// The class (borrowed) or the datetime interface as taken before and still
// bound, without importing anything; null, with no error, when it is not.
PyObject* fn_value_class_taken(PyValueClass which);
const void* fn_datetime_interface_taken();

