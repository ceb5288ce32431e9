// Arguments built from wrapped objects: the .NET handle a wrapper holds,
// read through the wrapper layout, so they stand with the objects.
#pragma once

#include <Python.h>

#include "../../abi/records.h"
#include "../conversion/arg_forms.h"

// VariantArg kinds of the handle converters.
enum : int32_t {
    kHandleRefObject = 0,      // a .NET reference object, or null for None
    kHandleValueObject = 1,    // a .NET value-type object
    kHandlePyAccepted = 2,     // a Python object of the accepted kind, handed over unchanged
    kHandlePySequence = 3,     // any other Python sequence (lists and arrays only)
};

// The handle converters refuse without raising: their callers raise their
// own "can't build <T> value from '%s'". They accept a marked object only
// when its type really has the wrapper layout (a static type holding a
// PyClrObject), so a Python class that merely carries the host marker is
// refused.
int fn_conv_py_obj_to_clr_refobj_not_null_handle(PyObject* obj, ClrHandle* out);
int fn_conv_py_obj_to_clr_gen_not_null_handle(PyObject* obj, VariantArg* out);
int fn_conv_py_obj_to_clr_gen_handle(PyObject* obj, VariantArg* out);
