// Bytes-like arguments lent to .NET without copying, and the buffer
// callbacks through which .NET borrows the buffer of an object argument.
#pragma once

#include <Python.h>

#include "../../abi/records.h"

// Holds the buffer view of one byte-array argument for the duration of a
// call and releases it afterwards, whatever the outcome.
class PyBytesArgBuilder {
public:
    PyBytesArgBuilder() : m_view{}, m_info{0, -1, nullptr} {}
    ~PyBytesArgBuilder() {
        if (m_info.held) PyBuffer_Release(&m_view);
    }
    PyBytesArgBuilder(const PyBytesArgBuilder&) = delete;
    PyBytesArgBuilder& operator=(const PyBytesArgBuilder&) = delete;

    Py_buffer* get_view() { return &m_view; }
    PyBytesArg* get_info() { return &m_info; }

private:
    Py_buffer m_view;
    PyBytesArg m_info;
};

// The converter of every byte[] parameter: None or a contiguous buffer.
int fn_conv_py_bytes_to_clr_bytes(PyObject* object, PyBytesArgBuilder* builder);
int fn_conv_py_bytes_to_clr_bytes_value(PyObject* object, Py_buffer* view, PyBytesArg* out);
// The same for an object known to export a buffer.
int fn_read_py_buffer(PyObject* object, Py_buffer* view, PyBytesArg* out);

extern "C" {
// Buffer table, in slot order.
int32_t fn_get_sizeof_py_byffer();
void* fn_create_py_byffer(void* memory);
int32_t fn_read_py_buffer_view(ClrPyObject object, void* view, PyBytesArg* out);
void fn_release_py_buffer(void* view);
}
