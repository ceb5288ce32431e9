// Text across the boundary: str lent to .NET without copying, single
// characters, and .NET text built into new Python objects.
#pragma once

#include <Python.h>

#include "../../abi/records.h"

// The argument converter of every System.String: None or a str.
int fn_conv_py_string_to_clr_string(PyObject* object, PyStringArg* out);
// The same for a file name that must be given: None is refused too, so that
// an overload group passes it on to an overload that can take it.
int fn_conv_py_path_to_clr_string(PyObject* object, PyStringArg* out);
// Fills the record from a str (never None); 1, or 0 with an error.
int fn_conv_py_string_to_clr_string_value(PyObject* text, PyStringArg* out);
// 0 with OverflowError when a str of this length cannot be lent to .NET.
int fn_check_clr_string_length(Py_ssize_t length);
// A string that may also be given as a file-system path or bytes.
int fn_conv_py_strorpath_to_clr_string(PyObject* object, PyEphStrArg* out);

// Holds a PyEphStrArg for one call and releases its temporary afterwards.
class PyEphStrArgBuilder {
public:
    PyEphStrArgBuilder() : m_arg{} {}
    ~PyEphStrArgBuilder() { Py_XDECREF(static_cast<PyObject*>(m_arg.temporary)); }
    PyEphStrArgBuilder(const PyEphStrArgBuilder&) = delete;
    PyEphStrArgBuilder& operator=(const PyEphStrArgBuilder&) = delete;

    PyEphStrArg* get_arg() { return &m_arg; }
    PyStringArg* get_info() { return &m_arg.str; }

private:
    PyEphStrArg m_arg;
};

// The converter of System.Char: a str of one UTF-16 code unit.
int fn_conv_py_string_to_clr_char(PyObject* object, char16_t* out);
// A one-character str (new reference), or null with an error.
PyObject* fn_conv_clr_char_to_py_string(char16_t unit);
// .NET text with a 64-bit count; new reference or null.
PyObject* fn_conv_clr_string_to_py_string_value(const char16_t* units, int64_t count);

extern "C" {
ShlU16String* fn_create_u16_buffer(const char16_t* units, int32_t count);
ClrPyObject fn_conv_clr_string_to_py_string(const char16_t* units, int32_t count);
ClrPyObject fn_conv_clr_string_to_py_unraisable(const char16_t* units, int32_t count);
ClrPyObject fn_conv_clr_bytes_to_py_bytes(const uint8_t* bytes, int32_t count);

// Read table: a str handed over as an object.
int32_t fn_read_py_string(ClrPyObject text, PyStringArg* out);
// Write table: System.Char.
ClrPyObject fn_write_py_char(char16_t unit);
// Untyped collection table: the UTF-16 units of a str.
int32_t fn_clbk_ucol_get_unicode_bytes(ClrPyObject text, ClrPyObject* owner, int32_t* count,
                                        const char16_t** units);
}

// Releases a UTF-16 copy made by fn_create_u16_buffer.
void fn_free_u16_buffer(ShlU16String* text);
