// _ShlBufferView: lends memory that Python does not own (a .NET buffer
// during one stream call) to Python code without copying.
#pragma once

#include <Python.h>

#include <cstdint>

struct PyShlBufferView {
    PyObject_HEAD
    void* data;
    Py_ssize_t length;
    int32_t read_only;
    // Buffers handed out and not yet released, and whether the memory is
    // still there: the creator invalidates the view when it takes the memory
    // back, so a view kept by Python code can never reach freed memory.
    int32_t exports;
    int32_t released;
};

extern PyTypeObject PyShlBufferView_Type;

// A new view over (data, length), or null with the interpreter's error.
PyObject* fn_create_shlbuffer_view(void* data, Py_ssize_t length, int32_t read_only);
// Detaches the view from its memory before the memory goes; every later
// buffer request fails. -1 with BufferError when Python code still holds a
// buffer of the view (the call that lent the memory must then fail).
int fn_release_shlbuffer_view(PyObject* view);

int wrpPye_blpt_shl_buffer_getbuffer(PyObject* view, Py_buffer* buffer, int flags);
