// System.Object arguments: any Python value classified once into a tagged
// VariantArg that .NET reads through the read, buffer and list callbacks.
#pragma once

#include <Python.h>

#include "../../abi/records.h"

// The converter of every System.Object parameter; 1, or 0 with an error.
int fn_conv_py_variant_to_clr_variant(PyObject* object, VariantArg* out);
