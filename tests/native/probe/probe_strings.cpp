// Probe section: text, characters, bytes, buffers and buffer views.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../../../runtime/interop/buffer_view.h"
#include "../../../runtime/conversion/bytes_conversion.h"
#include "../../../runtime/conversion/string_conversion.h"
#include "../../../runtime/conversion/utf8_units.h"
#include "probe.h"

namespace {

// (length, kind, code units as bytes, data borrowed from the str itself)
PyObject* string_record(PyObject* object, const PyStringArg& record) {
    if (record.length < 0) return Py_BuildValue("(iiOO)", record.length, record.kind, Py_None, Py_False);
    PyObject* units = PyBytes_FromStringAndSize(static_cast<const char*>(record.data),
                                                static_cast<Py_ssize_t>(record.length) * record.kind);
    bool borrowed = PyUnicode_Check(object) && record.data == PyUnicode_DATA(object);
    return Py_BuildValue("(iiNO)", record.length, record.kind, units, borrowed ? Py_True : Py_False);
}

PyObject* probe_string_arg(PyObject*, PyObject* object) {
    PyStringArg record{-1, 0, nullptr};
    if (!fn_conv_py_string_to_clr_string(object, &record)) return nullptr;
    return string_record(object, record);
}

PyObject* probe_read_string(PyObject*, PyObject* object) {
    PyStringArg record{};
    if (!fn_read_py_string(object, &record)) return nullptr;
    return string_record(object, record);
}

// (length, kind, text rebuilt from the record, held a temporary)
PyObject* probe_strorpath_arg(PyObject*, PyObject* object) {
    PyEphStrArgBuilder builder;
    if (!fn_conv_py_strorpath_to_clr_string(object, builder.get_arg())) return nullptr;
    const PyStringArg& record = *builder.get_info();
    PyObject* text = Py_None;
    Py_INCREF(text);
    if (record.length >= 0) {
        Py_DECREF(text);
        text = PyUnicode_FromKindAndData(record.kind, record.data, record.length);
        if (!text) return nullptr;
    }
    PyObject* held = builder.get_arg()->temporary ? Py_True : Py_False;
    return Py_BuildValue("(iiNO)", record.length, record.kind, text, held);
}

PyObject* probe_string_length_check(PyObject*, PyObject* arg) {
    Py_ssize_t length = PyLong_AsSsize_t(arg);
    if (length == -1 && PyErr_Occurred()) return nullptr;
    if (!fn_check_clr_string_length(length)) return nullptr;
    Py_RETURN_NONE;
}

PyObject* probe_char_arg(PyObject*, PyObject* object) {
    char16_t unit = 0;
    if (!fn_conv_py_string_to_clr_char(object, &unit)) return nullptr;
    return PyLong_FromLong(unit);
}

bool read_units(PyObject* list, std::vector<char16_t>& units) {
    PyObject* fast = PySequence_Fast(list, "units must be a sequence");
    if (!fast) return false;
    for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(fast); ++i) {
        long unit = PyLong_AsLong(PySequence_Fast_GET_ITEM(fast, i));
        if (unit == -1 && PyErr_Occurred()) {
            Py_DECREF(fast);
            return false;
        }
        units.push_back(static_cast<char16_t>(unit));
    }
    Py_DECREF(fast);
    return true;
}

// Builds a str from .NET text: how is "plain", "unraisable", "value" or "char".
PyObject* probe_clr_string(PyObject*, PyObject* args) {
    const char* how;
    PyObject* list;
    if (!PyArg_ParseTuple(args, "sO", &how, &list)) return nullptr;
    std::vector<char16_t> units;
    if (!read_units(list, units)) return nullptr;
    units.push_back(0);  // keeps data() valid for an empty text
    int32_t count = static_cast<int32_t>(units.size() - 1);
    PyObject* text = nullptr;
    if (!std::strcmp(how, "plain")) {
        text = static_cast<PyObject*>(fn_conv_clr_string_to_py_string(units.data(), count));
    } else if (!std::strcmp(how, "unraisable")) {
        text = static_cast<PyObject*>(fn_conv_clr_string_to_py_unraisable(units.data(), count));
        if (!text && !PyErr_Occurred()) Py_RETURN_NONE;
    } else if (!std::strcmp(how, "value")) {
        text = fn_conv_clr_string_to_py_string_value(units.data(), count);
    } else if (!std::strcmp(how, "char")) {
        text = fn_conv_clr_char_to_py_string(units[0]);
    } else if (!std::strcmp(how, "write_char")) {
        text = static_cast<PyObject*>(fn_write_py_char(units[0]));
    } else {
        PyErr_SetString(PyExc_ValueError, how);
    }
    return text;
}

// The native UTF-16 copy: (length, units, terminated by a zero unit).
PyObject* probe_u16_buffer(PyObject*, PyObject* list) {
    std::vector<char16_t> units;
    if (!read_units(list, units)) return nullptr;
    units.push_back(0);
    ShlU16String* copy = fn_create_u16_buffer(units.data(), static_cast<int32_t>(units.size() - 1));
    if (!copy) return PyErr_NoMemory();
    PyObject* items = PyList_New(copy->length);
    for (int32_t i = 0; items && i < copy->length; ++i) PyList_SET_ITEM(items, i, PyLong_FromLong(copy->units[i]));
    PyObject* result = items ? Py_BuildValue("(iNO)", copy->length, items, copy->units[copy->length] == 0 ? Py_True : Py_False) : nullptr;
    fn_free_u16_buffer(copy);
    return result;
}

// The UTF-16 view for the collection callbacks: (count, units, owner type).
PyObject* probe_ucol_unicode(PyObject*, PyObject* object) {
    ClrPyObject owner = nullptr;
    int32_t count = -1;
    const char16_t* units = nullptr;
    if (!fn_clbk_ucol_get_unicode_bytes(object, &owner, &count, &units)) {
        if (owner || count != 0 || units) PyErr_SetString(PyExc_AssertionError, "out values set on failure");
        return nullptr;
    }
    auto* owned = static_cast<PyObject*>(owner);
    PyObject* items = PyList_New(count);
    for (int32_t i = 0; items && i < count; ++i) PyList_SET_ITEM(items, i, PyLong_FromLong(units[i]));
    bool inside = PyBytes_Check(owned) && reinterpret_cast<const char*>(units) >= PyBytes_AS_STRING(owned) &&
                  reinterpret_cast<const char*>(units + count) <= PyBytes_AS_STRING(owned) + PyBytes_GET_SIZE(owned);
    PyObject* result = items ? Py_BuildValue("(iNO)", count, items, inside ? Py_True : Py_False) : nullptr;
    Py_DECREF(owned);  // what .NET does once it has copied the units
    return result;
}

PyObject* probe_clr_bytes(PyObject*, PyObject* object) {
    char* data;
    Py_ssize_t length;
    if (PyBytes_AsStringAndSize(object, &data, &length) < 0) return nullptr;
    return static_cast<PyObject*>(fn_conv_clr_bytes_to_py_bytes(reinterpret_cast<const uint8_t*>(data),
                                                                static_cast<int32_t>(length)));
}

// (held, length, bytes) from the byte-array converter; the builder is gone
// by the time this returns, so the buffer must have been released.
PyObject* probe_bytes_arg(PyObject*, PyObject* object) {
    PyBytesArgBuilder builder;
    if (!fn_conv_py_bytes_to_clr_bytes(object, &builder)) return nullptr;
    const PyBytesArg& info = *builder.get_info();
    if (info.length < 0) return Py_BuildValue("(iiO)", info.held, info.length, Py_None);
    return Py_BuildValue("(iiN)", info.held, info.length,
                         PyBytes_FromStringAndSize(static_cast<const char*>(info.data), info.length));
}

// Drives the buffer table as .NET does: size, zero, fill, release.
// (size, zeroed, result, held, length, bytes or None)
PyObject* probe_buffer_callbacks(PyObject*, PyObject* object) {
    int32_t size = fn_get_sizeof_py_byffer();
    std::vector<unsigned char> memory(static_cast<size_t>(size), 0xAB);
    void* view = fn_create_py_byffer(memory.data());
    bool zeroed = view == memory.data();
    for (unsigned char byte : memory) zeroed = zeroed && byte == 0;
    PyBytesArg info{7, 7, nullptr};
    int32_t result = fn_read_py_buffer_view(object, view, &info);
    PyObject* data = nullptr;
    if (result && info.length >= 0)
        data = PyBytes_FromStringAndSize(static_cast<const char*>(info.data), info.length);
    PyObject *type, *value, *trace;
    PyErr_Fetch(&type, &value, &trace);
    if (info.held) fn_release_py_buffer(view);
    PyErr_Restore(type, value, trace);
    if (!result) return nullptr;
    return Py_BuildValue("(iOiiiN)", size, zeroed ? Py_True : Py_False, result, info.held, info.length, data);
}

// A view over the memory of a bytearray, standing in for .NET memory.
PyObject* probe_shl_view(PyObject*, PyObject* args) {
    PyObject* source;
    int read_only;
    if (!PyArg_ParseTuple(args, "Yp", &source, &read_only)) return nullptr;
    return fn_create_shlbuffer_view(PyByteArray_AS_STRING(source), PyByteArray_GET_SIZE(source), read_only);
}

PyObject* probe_shl_release(PyObject*, PyObject* view) {
    if (Py_TYPE(view) != &PyShlBufferView_Type) {
        PyErr_SetString(PyExc_TypeError, "not a buffer view");
        return nullptr;
    }
    if (fn_release_shlbuffer_view(view) < 0) return nullptr;
    Py_RETURN_NONE;
}

// Lends `size` bytes of native memory to a callable the way a stream call
// does, then takes the memory back. (result, bytes the callable left)
PyObject* probe_lend_native(PyObject*, PyObject* args) {
    PyObject* callable;
    Py_ssize_t size;
    int read_only;
    if (!PyArg_ParseTuple(args, "Onp", &callable, &size, &read_only)) return nullptr;
    auto* memory = static_cast<char*>(std::calloc(static_cast<size_t>(size ? size : 1), 1));
    if (!memory) return PyErr_NoMemory();
    for (Py_ssize_t i = 0; i < size; ++i) memory[i] = static_cast<char>('a' + i % 26);
    PyObject* view = fn_create_shlbuffer_view(memory, size, read_only);
    PyObject* result = view ? PyObject_CallFunctionObjArgs(callable, view, nullptr) : nullptr;
    if (view && fn_release_shlbuffer_view(view) < 0) Py_CLEAR(result);
    Py_XDECREF(view);
    PyObject* left = result ? PyBytes_FromStringAndSize(memory, size) : nullptr;
    std::memset(memory, 0xEE, static_cast<size_t>(size));  // what freed memory may hold
    std::free(memory);
    if (!left) {
        Py_XDECREF(result);
        return nullptr;
    }
    return Py_BuildValue("(NN)", result, left);
}

// The UTF-16 code units of UTF-8 bytes, as the module reads .NET's names.
PyObject* probe_utf16_of_utf8(PyObject*, PyObject* bytes) {
    char* data;
    Py_ssize_t size;
    if (PyBytes_AsStringAndSize(bytes, &data, &size) < 0) return nullptr;
    const std::u16string units = fn_utf16_of_utf8(std::string_view(data, static_cast<size_t>(size)));
    PyObject* out = PyList_New(static_cast<Py_ssize_t>(units.size()));
    for (size_t i = 0; out && i < units.size(); ++i) {
        PyObject* unit = PyLong_FromLong(units[i]);
        if (!unit) {
            Py_CLEAR(out);
            break;
        }
        PyList_SET_ITEM(out, static_cast<Py_ssize_t>(i), unit);
    }
    return out;
}

PyMethodDef methods[] = {
    {"string_arg", probe_string_arg, METH_O, nullptr},
    {"utf16_of_utf8", probe_utf16_of_utf8, METH_O, nullptr},
    {"read_string", probe_read_string, METH_O, nullptr},
    {"strorpath_arg", probe_strorpath_arg, METH_O, nullptr},
    {"string_length_check", probe_string_length_check, METH_O, nullptr},
    {"char_arg", probe_char_arg, METH_O, nullptr},
    {"clr_string", probe_clr_string, METH_VARARGS, nullptr},
    {"u16_buffer", probe_u16_buffer, METH_O, nullptr},
    {"ucol_unicode", probe_ucol_unicode, METH_O, nullptr},
    {"clr_bytes", probe_clr_bytes, METH_O, nullptr},
    {"bytes_arg", probe_bytes_arg, METH_O, nullptr},
    {"buffer_callbacks", probe_buffer_callbacks, METH_O, nullptr},
    {"shl_view", probe_shl_view, METH_VARARGS, nullptr},
    {"shl_release", probe_shl_release, METH_O, nullptr},
    {"lend_native", probe_lend_native, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

}  // namespace

int probe_add_string_section(PyObject* module) { return probe_add_functions(module, methods); }
