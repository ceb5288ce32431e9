// _StreamWrapper: a Python binary I/O object over a .NET stream handle.
#include <Python.h>

#include <algorithm>

#include "../../host/exchange_host.h"
#include "../core/arg_count.h"
#include "../core/identifiers.h"
#include "interop_type_setup.h"
#include "../conversion/number_conversion.h"
#include "../objects/object_base.h"
#include "stream_reading.h"

namespace {

constexpr Py_ssize_t kChunkLimit = INT32_MAX;
// Reads up to this size take one buffer of the asked size and one .NET
// call; larger ones grow with the data instead of reserving it all first.
constexpr Py_ssize_t kSingleReadLimit = 65536;

PyShStreamObject* me(PyObject* self) { return reinterpret_cast<PyShStreamObject*>(self); }
const PyInteropStreamMembers& members() { return PyHost_ph_Stream().stream; }
ClrHandle handle(PyObject* self) { return me(self)->handle; }

bool closed_check(PyObject* self) {
    if (!me(self)->state) return true;
    PyErr_SetString(PyExc_ValueError, "I/O operation on closed stream");
    return false;
}

PyObject* none_unless_error() {
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
}

PyObject* bool_unless_error(int32_t value) {
    if (PyErr_Occurred()) return nullptr;
    return PyBool_FromLong(value != 0);
}

PyObject* int64_unless_error(int64_t value) {
    if (PyErr_Occurred()) return nullptr;
    return PyLong_FromLongLong(value);
}

// An optional size argument: -1 when absent or None.
bool optional_size(PyObject* args, const char* name, Py_ssize_t* size) {
    *size = -1;
    Py_ssize_t given = PyTuple_GET_SIZE(args);
    if (fn_check_args_count_out_of_range(given, name, 0, 1)) return false;
    return given == 0 || fn_conv_py_optional_to_ssize_t(args, size);
}

PyObject* stream_close(PyObject* self, PyObject*) {
    if (me(self)->state) Py_RETURN_NONE;
    members().close(handle(self));
    me(self)->state = 1;
    return none_unless_error();
}

PyObject* stream_flush(PyObject* self, PyObject*) {
    if (!closed_check(self)) return nullptr;
    members().flush(handle(self));
    return none_unless_error();
}

PyObject* stream_readable(PyObject* self, PyObject*) {
    return closed_check(self) ? bool_unless_error(members().can_read(handle(self))) : nullptr;
}

PyObject* stream_seekable(PyObject* self, PyObject*) {
    return closed_check(self) ? bool_unless_error(members().can_seek(handle(self)) & 1) : nullptr;
}

PyObject* stream_writable(PyObject* self, PyObject*) {
    return closed_check(self) ? bool_unless_error(members().can_write(handle(self))) : nullptr;
}

PyObject* stream_tell(PyObject* self, PyObject*) {
    return closed_check(self) ? int64_unless_error(members().position(handle(self))) : nullptr;
}

PyObject* stream_seek(PyObject* self, PyObject* args) {
    int64_t offset = 0;
    int whence = 0;
    if (!PyArg_ParseTuple(args, "O&|i:seek", fn_conv_py_long_to_clr_int64, &offset, &whence)) return nullptr;
    if (whence < 0 || whence > 2) {
        PyErr_Format(PyExc_ValueError, "invalid whence (%i, should be 0, 1 or 2)", whence);
        return nullptr;
    }
    if (whence == 0 && offset < 0) {
        PyErr_Format(PyExc_ValueError, "negative seek value %zd", static_cast<Py_ssize_t>(offset));
        return nullptr;
    }
    if (!closed_check(self)) return nullptr;
    return int64_unless_error(members().seek(handle(self), offset, whence));
}

PyObject* stream_truncate(PyObject* self, PyObject* args) {
    Py_ssize_t given = PyTuple_GET_SIZE(args);
    if (fn_check_args_count_out_of_range(given, "truncate", 0, 1)) return nullptr;
    int64_t size = 0;
    bool at_position = given == 0 || PyTuple_GET_ITEM(args, 0) == Py_None;
    if (!at_position && !fn_conv_py_long_to_clr_int64(PyTuple_GET_ITEM(args, 0), &size)) return nullptr;
    if (!closed_check(self)) return nullptr;
    return int64_unless_error(members().set_length(handle(self), at_position ? 1 : 0, size));
}

// The buffer of a write argument, or false with the documented TypeError.
bool write_buffer(PyObject* data, Py_buffer* view) {
    // With strides the exporter grants non-contiguous memory as well, which
    // is then refused with its own text.
    if (PyObject_GetBuffer(data, view, PyBUF_STRIDES) < 0) {
        PyErr_Clear();
        PyErr_Format(PyExc_TypeError, "write argument must be bytes-like object, not '%s'",
                     data == Py_None ? "None" : Py_TYPE(data)->tp_name);
        return false;
    }
    if (!PyBuffer_IsContiguous(view, 'C')) {
        PyBuffer_Release(view);
        PyErr_Format(PyExc_TypeError, "write argument must be contiguous buffer, not '%s'", Py_TYPE(data)->tp_name);
        return false;
    }
    return true;
}

PyObject* write_all(PyObject* self, PyObject* data) {
    Py_buffer view;
    if (!write_buffer(data, &view)) return nullptr;
    const uint8_t* bytes = static_cast<const uint8_t*>(view.buf);
    Py_ssize_t done = 0;
    do {
        int32_t chunk = static_cast<int32_t>(std::min(view.len - done, kChunkLimit));
        members().write(handle(self), bytes + done, chunk);
        if (PyErr_Occurred()) {
            PyBuffer_Release(&view);
            return nullptr;
        }
        done += chunk;
    } while (done < view.len);
    Py_ssize_t length = view.len;
    PyBuffer_Release(&view);
    return PyLong_FromSsize_t(length);
}

PyObject* stream_write(PyObject* self, PyObject* data) {
    return closed_check(self) ? write_all(self, data) : nullptr;
}

PyObject* stream_writelines(PyObject* self, PyObject* lines) {
    if (!closed_check(self)) return nullptr;
    PyObject* iterator = PyObject_GetIter(lines);
    if (!iterator) return nullptr;
    PyObject* line;
    while ((line = PyIter_Next(iterator))) {
        PyObject* count = write_all(self, line);
        Py_DECREF(line);
        if (!count) break;
        Py_DECREF(count);
    }
    Py_DECREF(iterator);
    return none_unless_error();
}

PyObject* stream_readline(PyObject* self, PyObject* args) {
    Py_ssize_t size;
    if (!optional_size(args, "readline", &size)) return nullptr;
    if (!closed_check(self) || !fn_check_stream_is_seekable(self)) return nullptr;
    return fn_stream_read_line_impl(self, size);
}

PyObject* stream_readlines(PyObject* self, PyObject* args) {
    Py_ssize_t hint;
    if (!optional_size(args, "readlines", &hint)) return nullptr;
    if (!closed_check(self) || !fn_check_stream_is_seekable(self)) return nullptr;
    PyObject* lines = PyList_New(0);
    if (!lines) return nullptr;
    if (hint <= 0) {
        PyObject* done = PyObject_CallMethodObjArgs(lines, PyWrpIdList_Extend, self, nullptr);
        if (!done) Py_CLEAR(lines);
        Py_XDECREF(done);
        return lines;
    }
    Py_ssize_t total = 0;
    while (total < hint) {
        PyObject* line = fn_stream_read_line_impl(self, -1);
        if (!line) {
            Py_DECREF(lines);
            return nullptr;
        }
        Py_ssize_t length = PyBytes_GET_SIZE(line);
        int status = length ? PyList_Append(lines, line) : 0;
        Py_DECREF(line);
        if (status < 0) {
            Py_DECREF(lines);
            return nullptr;
        }
        if (!length) break;
        total += length;
    }
    return lines;
}

PyObject* stream_readinto(PyObject* self, PyObject* target) {
    if (!closed_check(self)) return nullptr;
    Py_buffer view;
    if (PyObject_GetBuffer(target, &view, PyBUF_WRITABLE | PyBUF_STRIDES) < 0) {
        PyErr_Clear();
        PyErr_Format(PyExc_TypeError, "readinto argument must be read-write bytes-like object, not '%s'",
                     Py_TYPE(target)->tp_name);
        return nullptr;
    }
    if (!PyBuffer_IsContiguous(&view, 'C')) {
        PyBuffer_Release(&view);
        PyErr_Format(PyExc_TypeError, "readinto argument must be read-write contiguous buffer, not '%s'",
                     Py_TYPE(target)->tp_name);
        return nullptr;
    }
    uint8_t* bytes = static_cast<uint8_t*>(view.buf);
    Py_ssize_t done = 0;
    int32_t chunk, count;
    do {
        chunk = static_cast<int32_t>(std::min(view.len - done, kChunkLimit));
        count = members().read(handle(self), bytes + done, chunk);
        if (PyErr_Occurred()) {
            PyBuffer_Release(&view);
            return nullptr;
        }
        if (count < 0 || count > chunk) break;
        done += count;
    } while (count >= chunk && done < view.len);
    PyBuffer_Release(&view);
    if (count < 0 || count > chunk) {
        PyErr_Format(PyExc_SystemError, "the stream reported %d bytes read for %d requested", count, chunk);
        return nullptr;
    }
    return PyLong_FromSsize_t(done);
}

PyObject* read_once(PyObject* self, Py_ssize_t size) {
    PyObject* bytes = PyBytes_FromStringAndSize(nullptr, size);
    if (!bytes) return nullptr;
    int32_t count = members().read(handle(self), reinterpret_cast<uint8_t*>(PyBytes_AS_STRING(bytes)),
                                   static_cast<int32_t>(size));
    if (PyErr_Occurred() || count < 0 || count > size) {
        Py_DECREF(bytes);
        if (!PyErr_Occurred()) PyErr_Format(PyExc_SystemError, "the stream reported %d bytes read", count);
        return nullptr;
    }
    if (count != size && _PyBytes_Resize(&bytes, count) < 0) return nullptr;
    return bytes;
}

PyObject* stream_read(PyObject* self, PyObject* args) {
    Py_ssize_t size;
    if (!optional_size(args, "read", &size)) return nullptr;
    if (!closed_check(self)) return nullptr;
    if (size < 0) return fn_stream_read_bytes_impl(self, -1);
    if (size > kSingleReadLimit) return fn_stream_read_bytes_impl(self, size);
    return read_once(self, size);
}

PyObject* stream_readall(PyObject* self, PyObject*) {
    return closed_check(self) ? fn_stream_read_bytes_impl(self, -1) : nullptr;
}

PyObject* stream_fileno(PyObject*, PyObject*) {
    PyErr_SetString(PyExc_ValueError, "fileno method is not supported");
    return nullptr;
}

PyObject* stream_isatty(PyObject* self, PyObject*) {
    if (!closed_check(self)) return nullptr;
    Py_RETURN_FALSE;
}

PyObject* stream_exit(PyObject* self, PyObject*) {
    ObjectHost::get_instance().dispose(handle(self));
    me(self)->state = 1;
    return none_unless_error();
}

PyObject* stream_iter(PyObject* self) {
    if (!closed_check(self) || !fn_check_stream_is_seekable(self)) return nullptr;
    Py_INCREF(self);
    return self;
}

PyObject* stream_iternext(PyObject* self) {
    PyObject* line = fn_stream_read_line_impl(self, -1);
    if (line && PyBytes_GET_SIZE(line) == 0) Py_CLEAR(line);
    return line;
}

PyObject* stream_closed(PyObject* self, void*) { return PyBool_FromLong(me(self)->state != 0); }

PyObject* stream_new(PyTypeObject* t, PyObject*, PyObject*) { return fn_interop_tp_new(t, PyInteropHost::Stream); }

const PyMethodDef kStreamOwn[] = {
    {"close", stream_close, METH_NOARGS, nullptr},
    {"flush", stream_flush, METH_NOARGS, nullptr},
    {"readable", stream_readable, METH_NOARGS, nullptr},
    {"seekable", stream_seekable, METH_NOARGS, nullptr},
    {"writable", stream_writable, METH_NOARGS, nullptr},
    {"tell", stream_tell, METH_NOARGS, nullptr},
    {"seek", stream_seek, METH_VARARGS, nullptr},
    {"truncate", stream_truncate, METH_VARARGS, nullptr},
    {"write", stream_write, METH_O, nullptr},
    {"writelines", stream_writelines, METH_O, nullptr},
    {"readline", stream_readline, METH_VARARGS, nullptr},
    {"readlines", stream_readlines, METH_VARARGS, nullptr},
    {"readinto", stream_readinto, METH_O, nullptr},
    {"read", stream_read, METH_VARARGS, nullptr},
    {"readall", stream_readall, METH_NOARGS, nullptr},
    {"fileno", stream_fileno, METH_NOARGS, nullptr},
    {"isatty", stream_isatty, METH_NOARGS, nullptr},
    {"__enter__", wrpPye_bltp_idisposable_enter, METH_NOARGS, nullptr},
    {"__exit__", stream_exit, METH_VARARGS, nullptr},
};
PyInteropMethodTable<19> g_stream_methods(kStreamOwn, PyInteropHost::Stream);

PyGetSetDef g_stream_getset[] = {{"closed", stream_closed, nullptr, nullptr, nullptr},
                                 {nullptr, nullptr, nullptr, nullptr, nullptr}};

}  // namespace

PyTypeObject wrpPye_tyds_stream = [] {
    PyTypeObject type = fn_interop_type_base("zorvex.velto._skeinor._interop._StreamWrapper", sizeof(PyShStreamObject));
    type.tp_new = stream_new;
    type.tp_iter = stream_iter;
    type.tp_iternext = stream_iternext;
    type.tp_methods = g_stream_methods.defs;
    type.tp_getset = g_stream_getset;
    return type;
}();
