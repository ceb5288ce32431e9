// decimal.Decimal and DecimalTuple to and from .NET Decimal.
#pragma once

#include <Python.h>

#include "../../abi/records.h"

int fn_conv_py_decimal_to_clr_decimal(PyObject* object, ClrDecimalValue* out);
int fn_conv_py_decimal_obj_to_clr_decimal(PyObject* decimal, ClrDecimalValue* out);
int fn_conv_py_decimal_tuple_to_clr_decimal(PyObject* tuple, ClrDecimalValue* out);
// True, with the error set, when the exponent stops the conversion.
bool is_non_convertable_py_decimal(PyObject* exponent, const char* name);
// The number formed by digits[first, end); -1 with an error for an item
// that is not a decimal digit.
int64_t get_mantissa_group(PyObject* digits, Py_ssize_t first, Py_ssize_t end);
// The object kind of a decimal value (8 Decimal, 9 DecimalTuple), 0 for
// anything else, -1 with an error.
int fn_py_decimal_variant_kind(PyObject* object);

PyObject* fn_conv_clr_decimal_to_py_decimal(const ClrDecimalValue* value);

extern "C" {
// Read table.
int32_t fn_read_py_decimal(ClrPyObject object, ClrDecimalValue* out);
int32_t fn_read_py_decimal_tuple(ClrPyObject object, ClrDecimalValue* out);
// Write table.
ClrPyObject fn_write_py_decimal(const ClrDecimalValue* value);
}
