// Whole-stream and line reads. The buffer starts small and grows with the
// bytes actually read, so a large limit costs nothing until data arrives.
#include "stream_reading.h"

#include <algorithm>

#include "../core/errors.h"
#include "interop_hosts.h"
#include "../objects/object_base.h"

namespace {

constexpr Py_ssize_t kInitialCapacity = 1024;
constexpr Py_ssize_t kChunkLimit = INT32_MAX;

const PyInteropStreamMembers& members() { return PyHost_ph_Stream().stream; }

// The next capacity after `filled` bytes filled the buffer; 0 with an
// OverflowError when no larger bytes object can exist.
Py_ssize_t grown(Py_ssize_t filled, Py_ssize_t limit) {
    if (filled == PY_SSIZE_T_MAX) {
        PyErr_SetString(PyExc_OverflowError,
                        "unbounded read returned more bytes than a Python bytes buffer can hold");
        return 0;
    }
    Py_ssize_t increment = filled <= 8192 ? 4096 : filled <= 65536 ? filled : std::max<Py_ssize_t>(filled / 8, 65536);
    Py_ssize_t capacity = filled > PY_SSIZE_T_MAX - increment ? PY_SSIZE_T_MAX : filled + increment;
    return limit >= 0 ? std::min(capacity, limit) : capacity;
}

uint8_t* data_of(PyObject* bytes) { return reinterpret_cast<uint8_t*>(PyBytes_AS_STRING(bytes)); }

// One Read into the buffer at `filled`; the count, or -1 with an error.
Py_ssize_t read_chunk(PyObject* stream, PyObject* buffer, Py_ssize_t filled, Py_ssize_t capacity) {
    int32_t chunk = static_cast<int32_t>(std::min(capacity - filled, kChunkLimit));
    int32_t count = members().read(fn_handle_of(stream), data_of(buffer) + filled, chunk);
    if (PyErr_Occurred()) return -1;
    if (count < 0 || count > chunk) {
        PyErr_Format(PyExc_SystemError, "the stream reported %d bytes read for %d requested", count, chunk);
        return -1;
    }
    return count;
}

Py_ssize_t initial_capacity(Py_ssize_t limit) {
    return limit >= 0 && limit < kInitialCapacity ? limit : kInitialCapacity;
}

PyObject* finish(PyObject* buffer, Py_ssize_t length) {
    if (PyBytes_GET_SIZE(buffer) != length && _PyBytes_Resize(&buffer, length) < 0) return nullptr;
    return buffer;
}

bool resize(PyObject** buffer, Py_ssize_t capacity) {
    if (_PyBytes_Resize(buffer, capacity) == 0) return true;
    *buffer = nullptr;
    return false;
}

// A full buffer made larger; false with the buffer released and the error
// set when it cannot grow.
bool grow(PyObject** buffer, Py_ssize_t filled, Py_ssize_t limit, Py_ssize_t& capacity) {
    capacity = grown(filled, limit);
    if (capacity == 0) {
        Py_CLEAR(*buffer);
        return false;
    }
    return resize(buffer, capacity);
}

}  // namespace

PyObject* fn_stream_read_bytes_impl(PyObject* stream, Py_ssize_t limit) {
    Py_ssize_t capacity = initial_capacity(limit);
    PyObject* buffer = PyBytes_FromStringAndSize(nullptr, capacity);
    if (!buffer) return nullptr;
    Py_ssize_t filled = 0;
    for (;;) {
        Py_ssize_t count = read_chunk(stream, buffer, filled, capacity);
        if (count < 0) {
            Py_DECREF(buffer);
            return nullptr;
        }
        if (count == 0) break;
        filled += count;
        if (limit >= 0 && filled >= limit) break;
        if (filled == capacity && !grow(&buffer, filled, limit, capacity)) return nullptr;
    }
    return finish(buffer, filled);
}

PyObject* fn_stream_read_line_impl(PyObject* stream, Py_ssize_t limit) {
    Py_ssize_t capacity = initial_capacity(limit);
    PyObject* buffer = PyBytes_FromStringAndSize(nullptr, capacity);
    if (!buffer) return nullptr;
    Py_ssize_t filled = 0, keep = 0;
    for (;;) {
        Py_ssize_t count = read_chunk(stream, buffer, filled, capacity);
        if (count < 0) {
            Py_DECREF(buffer);
            return nullptr;
        }
        if (count == 0) {
            keep = filled;
            break;
        }
        const uint8_t* start = data_of(buffer) + filled;
        const uint8_t* newline = static_cast<const uint8_t*>(memchr(start, '\n', static_cast<size_t>(count)));
        if (newline) {
            keep = filled + (newline - start) + 1;
            filled += count;
            break;
        }
        filled += count;
        if (filled == limit) {
            keep = filled;
            break;
        }
        if (filled == capacity && !grow(&buffer, filled, limit, capacity)) return nullptr;
    }
    if (keep < filled) {
        members().seek(fn_handle_of(stream), static_cast<int64_t>(keep - filled), 1);
        if (PyErr_Occurred()) {
            Py_DECREF(buffer);
            return nullptr;
        }
    }
    return finish(buffer, keep);
}

bool fn_check_stream_is_seekable(PyObject* stream) {
    int32_t can_seek = members().can_seek(fn_handle_of(stream));
    if (PyErr_Occurred()) {
        PyShlErr_ChainFormat(PyExc_TypeError,
                             "the operation supported only for seekable inner streams. an exception was thrown during "
                             "'CanSeek' check");
        return false;
    }
    if (!(can_seek & 1)) {
        PyErr_SetString(PyExc_TypeError,
                        "the operation supported only for seekable inner streams. the inner stream is not seekable");
        return false;
    }
    return true;
}
