// Integers, floats and booleans: strict argument converters and the read
// and write callbacks through which .NET handles numbers inside objects.
#pragma once

#include <Python.h>

#include <cstdint>

// 1 when the object is an int for .NET (an exact int or a member of an
// integer-valued enumeration), 0 when it is not, -1 with an error.
int PyShLong_Check(PyObject* object);
// 1 when the type is an enumeration class, 0 when not, -1 with an error.
int fn_is_enum_type(PyTypeObject* type);

int fn_conv_py_long_to_clr_int8(PyObject* object, int8_t* out);
int fn_conv_py_ulong_to_clr_uint8(PyObject* object, uint8_t* out);
int fn_conv_py_long_to_clr_int16(PyObject* object, int16_t* out);
int fn_conv_py_ulong_to_clr_uint16(PyObject* object, uint16_t* out);
int fn_conv_py_long_to_clr_int32(PyObject* object, int32_t* out);
int fn_conv_py_ulong_to_clr_uint32(PyObject* object, uint32_t* out);
int fn_conv_py_long_to_clr_int64(PyObject* object, int64_t* out);
int fn_conv_py_ulong_to_clr_uint64(PyObject* object, uint64_t* out);

int fn_conv_py_float_to_clr_double(PyObject* object, double* out);
int fn_conv_py_float_to_clr_float(PyObject* object, float* out);
int fn_conv_py_bool_to_clr_bool(PyObject* object, uint8_t* out);

extern "C" {
// Read table.
int32_t fn_read_py_bool(void* object);
int32_t fn_read_py_vers_long(void* object, int64_t* out);
int32_t fn_read_py_double(void* object, double* out);

// Write table.
void* fn_write_py_bool(uint32_t value);
void* fn_write_py_long(int32_t value);
void* fn_write_py_ulong(uint32_t value);
void* fn_write_py_longlong(int64_t value);
void* fn_write_py_ulonglong(uint64_t value);
void* fn_write_py_double(double value);
}
