// Text and bytes across the boundary: str lent to .NET without copying,
// .NET text and bytes built into new Python objects.
#pragma once

#include <Python.h>

#include "abi/records.h"

// Fills the record from a str (never None); 1, or 0 with an error.
int fn_conv_py_string_to_clr_string_value(PyObject* text, PyStringArg* out);

extern "C" {
ShlU16String* fn_create_u16_buffer(const char16_t* units, int32_t count);
ClrPyObject fn_conv_clr_string_to_py_string(const char16_t* units, int32_t count);
ClrPyObject fn_conv_clr_string_to_py_unraisable(const char16_t* units, int32_t count);
ClrPyObject fn_conv_clr_bytes_to_py_bytes(const uint8_t* bytes, int32_t count);
}

// Releases a UTF-16 copy made by fn_create_u16_buffer.
void fn_free_u16_buffer(ShlU16String* text);
