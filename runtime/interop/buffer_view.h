// _ShlBufferView: lends memory that Python does not own to Python code
// through the buffer protocol.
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
    // back, so no new buffer can be taken from the view afterwards.
    int32_t exports;
    int32_t released;
    // Memory of the view's own, freed with the view, or null when the view
    // points at its creator's memory.
    void* owned;
};

extern PyTypeObject PyShlBufferView_Type;

// A new view over (data, length), or null with the interpreter's error. The
// memory must outlive every buffer taken from the view.
PyObject* fn_create_shlbuffer_view(void* data, Py_ssize_t length, int32_t read_only);
// A new view over a copy of (data, length) that the view owns; null data
// gives zeroed memory. A buffer that Python code keeps past the lending
// therefore reads (and writes) the view's own bytes, never memory that has
// gone back to its owner.
PyObject* fn_create_owning_shlbuffer_view(const void* data, Py_ssize_t length, int32_t read_only);
// Detaches the view from its memory before the memory goes; every later
// buffer request fails. -1 with BufferError when Python code still holds a
// buffer of the view (the call that lent the memory must then fail).
int fn_release_shlbuffer_view(PyObject* view);

int wrpPye_blpt_shl_buffer_getbuffer(PyObject* view, Py_buffer* buffer, int flags);
