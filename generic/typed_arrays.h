// Typed arrays (T[]) of the generated members.
//
// For now every element type shares one argument converter and one result
// wrapper over the interop _ArrayWrapper. The generic module will replace
// them with the typed _ArrayWrapper_<N> classes and their converters, one
// per element type; the generated code names these two functions only, so
// that change stays here.
#pragma once

#include <Python.h>

#include "../runtime/abi/records.h"

// O& converter into a VariantArg: None (a null array), an _ArrayWrapper or
// another .NET array .NET accepts (kind 0, its handle), a list (kind 2) or
// another sized sequence (kind 3), handed over without reading its
// elements. Anything else: TypeError "can't build Array value from '%s'".
int wrpPygn_conv_py_to_clr_array(PyObject* object, void* out);

// The array a member returned, as an _ArrayWrapper owning the handle; None
// for a null array. Takes over the handle, also on failure.
PyObject* wrpPygn_conv_clr_to_py_array(ClrHandle handle);
