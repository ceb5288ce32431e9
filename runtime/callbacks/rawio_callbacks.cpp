// Raw I/O callbacks: each calls one method of the Python stream and turns
// its outcome into the result code .NET expects, the error left pending.
#include "rawio_callbacks.h"

#include <Python.h>

#include <cstring>

#include "../interop/buffer_view.h"
#include "../core/callback_lock.h"
#include "../core/errors.h"
#include "../core/identifiers.h"
#include "../core/method_status.h"
#include "../conversion/number_conversion.h"
#include "../core/stack_room.h"

namespace {

PyObject* py(ClrPyObject object) { return static_cast<PyObject*>(object); }

// The byte count that write or readinto returned for `offered` bytes, or -1
// with the error pending. None from write is "nothing taken now", 0, which
// the writer tries again. None from readinto is a non-blocking stream's "no
// data yet", which must not pass as 0: .NET takes 0 for the end of the
// stream and would quietly keep only what it had read so far. Anything
// outside 0..offered is an OSError, as a count the stream cannot have moved
// must not reach .NET, which would read or copy past the memory it lent.
int32_t count_of(PyObject* result, int32_t offered, const char* method, bool into) {
    if (!result) return -1;
    if (result == Py_None) {
        Py_DECREF(result);
        if (!into) return 0;
        PyErr_SetString(PyExc_OSError, "no bytes are available for reading");
        return -1;
    }
    int32_t count = 0;
    bool converted = fn_conv_py_long_to_clr_int32(result, &count);
    Py_DECREF(result);
    if (!converted) return -1;
    if (count < 0 || count > offered) {
        PyErr_Format(PyExc_OSError, "%s() returned invalid length %d (should have been between 0 and %d)", method,
                     count, offered);
        return -1;
    }
    return count;
}

// One write or readinto on a copy of the .NET memory: the stream sees bytes
// the view owns, and what it read is copied back, so a memoryview it keeps
// stays valid after the memory has gone back to .NET. Keeping one still
// fails the call with BufferError. The count, or -1 with the error pending.
int32_t call_with_view(PyObject* stream, PyObject* method, const char* name, uint8_t* data, int32_t count,
                       bool into) {
    if (count < 0) {
        PyErr_Format(PyExc_ValueError, "a byte count of %d cannot be lent to %s()", count, name);
        return -1;
    }
    // The stream may load or save another workbook through a stream in turn.
    if (!fn_stack_room_left()) return -1;
    PyObject* view = fn_create_owning_shlbuffer_view(into ? nullptr : data, count, into ? 0 : 1);
    if (!view) return -1;
    int32_t done = count_of(PyObject_CallMethodObjArgs(stream, method, view, nullptr), count, name, into);
    if (done > 0 && into) std::memcpy(data, reinterpret_cast<PyShlBufferView*>(view)->owned, static_cast<size_t>(done));
    if (done >= 0) {
        if (fn_release_shlbuffer_view(view) < 0) done = -1;
    } else {
        // The call's own error is the one to report.
        PyObject *type, *value, *traceback;
        PyErr_Fetch(&type, &value, &traceback);
        if (fn_release_shlbuffer_view(view) < 0) PyErr_Clear();
        PyErr_Restore(type, value, traceback);
    }
    Py_DECREF(view);
    return done;
}

int64_t int64_of(PyObject* result) {
    if (!result) return -1;
    int64_t value = 0;
    bool converted = fn_conv_py_long_to_clr_int64(result, &value);
    Py_DECREF(result);
    return converted ? value : -1;
}

// A stream position must not be below zero: .NET would take -1 for a
// failure with no error to report, and any other negative value for a real
// position. Refused as the interpreter's own buffered streams refuse it.
bool refuse_negative_position(int64_t position) {
    if (position >= 0) return false;
    PyErr_Format(PyExc_OSError, "Raw stream returned invalid position %lld", static_cast<long long>(position));
    return true;
}

// The position that seek or tell returned, or -1 with the error pending.
int64_t position_of(PyObject* result) {
    int64_t position = int64_of(result);
    if (position == -1 && PyErr_Occurred()) return -1;
    return refuse_negative_position(position) ? -1 : position;
}

// 1 or 0 for an exact bool, else -1 with a TypeError.
int exact_bool(PyObject* value) {
    if (PyBool_Check(value)) return value == Py_True ? 1 : 0;
    PyErr_Format(PyExc_TypeError, "can't build bool from '%s'", Py_TYPE(value)->tp_name);
    return -1;
}

int is_closed(PyObject* stream) {
    PyObject* closed = PyObject_GetAttr(stream, PyWrpIdRawIo_Closed);
    int state = closed ? exact_bool(closed) : -1;
    Py_XDECREF(closed);
    if (state < 0) PyShlErr_ChainFormat(PyExc_TypeError, "An error occurred while checking if the stream is closed");
    return state;
}

// The closed test, then the method, whose answer must be an exact bool.
int32_t ask_capability(PyObject* stream, PyObject* method) {
    int closed = is_closed(stream);
    if (closed) return closed < 0 ? -1 : 0;
    PyObject* answer = PyObject_CallMethodObjArgs(stream, method, nullptr);
    if (!answer) return -1;
    int state = exact_bool(answer);
    Py_DECREF(answer);
    return state;
}

PyObject* call_seek(PyObject* stream, int64_t offset, int32_t origin) {
    PyObject* position = PyLong_FromLongLong(offset);
    PyObject* whence = position ? PyLong_FromLong(origin) : nullptr;
    PyObject* result = whence ? PyObject_CallMethodObjArgs(stream, PyWrpIdRawIo_Seek, position, whence, nullptr)
                              : nullptr;
    Py_XDECREF(position);
    Py_XDECREF(whence);
    return result;
}

// Steps 2 to 6 of the length: -1 and -2 as documented, the error pending.
int64_t measure(PyObject* stream) {
    PyObject* seekable = PyObject_CallMethodObjArgs(stream, PyWrpIdRawIo_Seekable, nullptr);
    int state = seekable ? exact_bool(seekable) : -1;
    Py_XDECREF(seekable);
    if (state <= 0) return state < 0 ? -1 : -2;
    PyObject* current = call_seek(stream, 0, 1);
    if (!current) return -1;
    // The position goes back to the stream as it gave it, unless it is an
    // integer below zero, which is refused as seek's and tell's answers are.
    int64_t start = 0;
    if (PyLong_Check(current) &&
        (!fn_conv_py_long_to_clr_int64(current, &start) || refuse_negative_position(start))) {
        Py_DECREF(current);
        return -1;
    }
    PyObject* end = call_seek(stream, 0, 2);
    PyObject* restored = end ? PyObject_CallMethodObjArgs(stream, PyWrpIdRawIo_Seek, current, nullptr) : nullptr;
    Py_DECREF(current);
    Py_XDECREF(restored);
    if (!restored) {
        Py_XDECREF(end);
        return -1;
    }
    return position_of(end);
}

}  // namespace

extern "C" int32_t fn_clbk_rawio_write(ClrPyObject stream, const uint8_t* data, int32_t count) {
    PyCallbackLock lock;
    return call_with_view(py(stream), PyWrpIdRawIo_Write, "write", const_cast<uint8_t*>(data), count, false);
}

extern "C" int32_t fn_clbk_rawio_write_byte(ClrPyObject stream, int32_t value) {
    PyCallbackLock lock;
    uint8_t byte = static_cast<uint8_t>(value & 0xff);
    return fn_clbk_rawio_write(stream, &byte, 1);
}

extern "C" int32_t fn_clbk_rawio_read(ClrPyObject stream, uint8_t* data, int32_t count) {
    PyCallbackLock lock;
    return call_with_view(py(stream), PyWrpIdRawIo_ReadInto, "readinto", data, count, true);
}

extern "C" int32_t fn_clbk_rawio_readbyte(ClrPyObject stream) {
    PyCallbackLock lock;
    uint8_t byte = 0;
    int32_t count = call_with_view(py(stream), PyWrpIdRawIo_ReadInto, "readinto", &byte, 1, true);
    if (count < 0) return -2;
    return count == 0 ? -1 : byte;
}

extern "C" int64_t fn_clbk_rawio_seek(ClrPyObject stream, int64_t offset, int32_t origin) {
    PyCallbackLock lock;
    return position_of(call_seek(py(stream), offset, origin));
}

// Cutting the stream below its position leaves the position at the new end;
// a failure of that fix-up is not the truncation's failure.
extern "C" int32_t fn_clbk_rawio_truncate(ClrPyObject stream, int64_t size) {
    PyCallbackLock lock;
    PyObject* length = PyLong_FromLongLong(size);
    PyObject* result = length ? PyObject_CallMethodObjArgs(py(stream), PyWrpIdRawIo_Truncate, length, nullptr)
                              : nullptr;
    Py_XDECREF(length);
    if (!result) return -1;
    Py_DECREF(result);
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    int64_t position = int64_of(PyObject_CallMethodObjArgs(py(stream), PyWrpIdRawIo_Tell, nullptr));
    if (position > size && size >= 0) Py_XDECREF(call_seek(py(stream), size, 0));
    PyErr_Clear();
    PyErr_Restore(type, value, traceback);
    return 0;
}

extern "C" int32_t fn_clbk_rawio_flush(ClrPyObject stream) {
    PyCallbackLock lock;
    return fn_call_method_for_status(py(stream), PyWrpIdRawIo_Flush);
}

extern "C" void fn_clbk_rawio_close(ClrPyObject stream) {
    PyCallbackLock lock;
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyObject* result = PyObject_CallMethodObjArgs(py(stream), PyWrpIdRawIo_Close, nullptr);
    if (result) Py_DECREF(result);
    else PyErr_WriteUnraisable(py(stream));
    PyErr_Restore(type, value, traceback);
}

extern "C" int32_t fn_clbk_rawio_readable(ClrPyObject stream) {
    PyCallbackLock lock;
    return ask_capability(py(stream), PyWrpIdRawIo_Readable);
}

extern "C" int32_t fn_clbk_rawio_writable(ClrPyObject stream) {
    PyCallbackLock lock;
    return ask_capability(py(stream), PyWrpIdRawIo_Writable);
}

extern "C" int32_t fn_clbk_rawio_seekable(ClrPyObject stream) {
    PyCallbackLock lock;
    return ask_capability(py(stream), PyWrpIdRawIo_Seekable);
}

extern "C" int64_t fn_clbk_rawio_tell(ClrPyObject stream) {
    PyCallbackLock lock;
    return position_of(PyObject_CallMethodObjArgs(py(stream), PyWrpIdRawIo_Tell, nullptr));
}

extern "C" int64_t fn_clbk_rawio_length(ClrPyObject stream) {
    PyCallbackLock lock;
    int closed = is_closed(py(stream));
    if (closed) return closed < 0 ? -1 : -3;
    int64_t length = measure(py(stream));
    if (length == -1 && PyErr_Occurred())
        PyShlErr_ChainFormat(PyExc_TypeError, "While calculating the length of the stream, an error occurred.");
    return length;
}
