// System.Object arguments: any Python value classified once into a tagged
// VariantArg that .NET reads through the read, buffer and list callbacks.
#pragma once

#include <Python.h>

#include "../../abi/records.h"

// Variant kinds of System.Object arguments, as the host assembly reads them.
enum ClrVariantKind : int32_t {
    kVariantNone = 0,
    kVariantRefObject = 1,
    kVariantValueObject = 2,
    kVariantString = 3,
    kVariantBytes = 4,
    kVariantBool = 5,
    kVariantInteger = 6,
    kVariantFloat = 7,
    kVariantDecimal = 8,
    kVariantDecimalTuple = 9,
    kVariantDateTime = 10,
    kVariantDate = 11,
    kVariantTime = 12,
    kVariantTimeSpan = 13,
    kVariantGuid = 14,
    kVariantList = 15,
    kVariantTuple = 16,
};

// The converter of every System.Object parameter; 1, or 0 with an error.
int fn_conv_py_variant_to_clr_variant(PyObject* object, VariantArg* out);
