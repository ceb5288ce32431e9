/*
 * Lends the memory of a Python buffer to .NET as a pointer and a length, without copying. The
 * argument converters and the .NET callback meet in one reader, which fills the view and the
 * record together. The record's held flag tells the owner whether the view must be released, even
 * after a refusal.
 */
#include "bytes_conversion.h"

#include <cstring>

#include "../core/callback_lock.h"

int fn_read_py_buffer(PyObject* object, Py_buffer* view, PyBytesArg* out) {
    // Asked with strides, an exporter hands over non-contiguous memory too,
    // so that such a buffer is refused for what it is below.
    if (PyObject_GetBuffer(object, view, PyBUF_STRIDES) < 0) {
        PyErr_Clear();
        PyErr_SetString(PyExc_BufferError, "can't get internal buffer");
        return 0;
    }
    // From here on the view is held: whoever owns the record releases it.
    out->held = 1;
    if (!PyBuffer_IsContiguous(view, 'C')) {
        PyErr_SetString(PyExc_BufferError, "buffer is not contiguous");
        return 0;
    }
    // The view counts in Py_ssize_t but the record in 32 bits; without this test the cast below
    // would cut a larger size.
    if (view->len > INT32_MAX) {
        PyErr_SetString(PyExc_BufferError, "buffer is too long");
        return 0;
    }
    out->length = static_cast<int32_t>(view->len);
    out->data = view->buf;
    return 1;
}

int fn_conv_py_bytes_to_clr_bytes_value(PyObject* object, Py_buffer* view, PyBytesArg* out) {
    if (object == Py_None) {
        // Length -1 keeps None apart from an empty buffer, whose length is 0; no view is taken.
        out->length = -1;
        return 1;
    }
    if (!PyObject_CheckBuffer(object)) {
        PyErr_Format(PyExc_TypeError, "can't build byte[] from '%s'", Py_TYPE(object)->tp_name);
        return 0;
    }
    return fn_read_py_buffer(object, view, out);
}

int fn_conv_py_bytes_to_clr_bytes(PyObject* object, PyBytesArgBuilder* builder) {
    return fn_conv_py_bytes_to_clr_bytes_value(object, builder->get_view(), builder->get_info());
}

extern "C" int32_t fn_get_sizeof_py_byffer() { return static_cast<int32_t>(sizeof(Py_buffer)); }

extern "C" void* fn_create_py_byffer(void* memory) {
    // A zeroed view names no exporter, so PyBuffer_Release does nothing on it if no read filled
    // it.
    std::memset(memory, 0, sizeof(Py_buffer));
    return memory;
}

extern "C" int32_t fn_read_py_buffer_view(ClrPyObject object, void* view, PyBytesArg* out) {
    PyCallbackLock lock;
    *out = PyBytesArg{0, -1, nullptr};
    return fn_read_py_buffer(static_cast<PyObject*>(object), static_cast<Py_buffer*>(view), out);
}

extern "C" void fn_release_py_buffer(void* view) {
    PyCallbackLock lock;
    PyBuffer_Release(static_cast<Py_buffer*>(view));
}
