// Reading a .NET stream into bytes objects that grow with what is read.
#pragma once

#include <Python.h>

// Reads to the end of the stream, or until `limit` bytes when limit >= 0.
PyObject* fn_stream_read_bytes_impl(PyObject* stream, Py_ssize_t limit);
// Reads one line (up to and with its newline), at most `limit` bytes when
// limit >= 0, and moves the stream back to just after what it returns.
PyObject* fn_stream_read_line_impl(PyObject* stream, Py_ssize_t limit);
// The TypeError of a line read on a stream that cannot seek; true if passed.
bool fn_check_stream_is_seekable(PyObject* stream);
