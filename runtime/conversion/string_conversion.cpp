#include "string_conversion.h"

#include <cstdlib>
#include <cstring>

#include "../core/callback_lock.h"
#include "../core/identifiers.h"
#include "../core/int32_range.h"

namespace {

int make_ready(PyObject* text) {
#if PY_VERSION_HEX < 0x030C0000
    if (PyUnicode_READY(text) < 0) {
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError, "unicode object is not ready");
        return 0;
    }
#else
    (void)text;
#endif
    return 1;
}

// .NET text may hold lone surrogates; they must survive the trip both ways.
PyObject* decode_utf16(const char16_t* units, Py_ssize_t count) {
    int byteorder = -1;  // little-endian, a leading U+FEFF stays in the text
    return PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(units), 2 * count, "surrogatepass", &byteorder);
}

// The UTF-16 units of a str, without a byte-order mark, as a new bytes
// object; the refusals of the character converter.
PyObject* encode_utf16(PyObject* object) {
    if (!PyUnicode_Check(object)) {
        PyErr_Format(PyExc_TypeError, "can't build Char from '%s'", Py_TYPE(object)->tp_name);
        return nullptr;
    }
    if (!make_ready(object)) return nullptr;
    PyObject* encoded = PyUnicode_AsEncodedString(object, "utf-16-le", "surrogatepass");
    if (!encoded) {
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_TypeError, "cannot convert unicode object to byte string");
        return nullptr;
    }
    if (!PyBytes_Check(encoded)) {
        PyErr_Format(PyExc_TypeError, "converted string must be bytes-like object, not '%s'",
                     Py_TYPE(encoded)->tp_name);
        Py_DECREF(encoded);
        return nullptr;
    }
    return encoded;
}

}  // namespace

int fn_check_clr_string_length(Py_ssize_t length) { return fn_check_int32(length, "the string length") ? 1 : 0; }

int fn_conv_py_string_to_clr_string_value(PyObject* text, PyStringArg* out) {
    if (!make_ready(text)) return 0;
    Py_ssize_t length = PyUnicode_GET_LENGTH(text);
    if (!fn_check_clr_string_length(length)) return 0;
    int kind = static_cast<int>(PyUnicode_KIND(text));
    if (kind != 1 && kind != 2 && kind != 4) {
        PyErr_Format(PyExc_TypeError, "unknown unicode encoding '%i'", kind);
        return 0;
    }
    out->length = static_cast<int32_t>(length);
    out->kind = kind;
    out->data = PyUnicode_DATA(text);
    return 1;
}

int fn_conv_py_string_to_clr_string(PyObject* object, PyStringArg* out) {
    if (object == Py_None) {
        out->length = -1;
        return 1;
    }
    if (PyUnicode_Check(object)) return fn_conv_py_string_to_clr_string_value(object, out);
    PyErr_Format(PyExc_TypeError, "can't build String from '%s'", Py_TYPE(object)->tp_name);
    return 0;
}

int fn_conv_py_path_to_clr_string(PyObject* object, PyStringArg* out) {
    if (object == Py_None) {
        PyErr_Format(PyExc_TypeError, "can't build String from '%s'", Py_TYPE(object)->tp_name);
        return 0;
    }
    return fn_conv_py_string_to_clr_string(object, out);
}

int fn_conv_py_strorpath_to_clr_string(PyObject* object, PyEphStrArg* out) {
    out->temporary = nullptr;
    if (object == Py_None) {
        out->str.length = -1;
        return 1;
    }
    if (PyUnicode_Check(object)) return fn_conv_py_string_to_clr_string_value(object, &out->str);
    PyObject* decoded = nullptr;
    if (!PyUnicode_FSDecoder(object, &decoded)) return 0;
    if (!fn_conv_py_string_to_clr_string_value(decoded, &out->str)) {
        Py_DECREF(decoded);
        return 0;
    }
    out->temporary = decoded;
    return 1;
}

extern "C" int32_t fn_read_py_string(ClrPyObject text, PyStringArg* out) {
    PyCallbackLock lock;
    *out = PyStringArg{-1, 0, nullptr};
    return fn_conv_py_string_to_clr_string_value(static_cast<PyObject*>(text), out);
}

int fn_conv_py_string_to_clr_char(PyObject* object, char16_t* out) {
    PyObject* encoded = encode_utf16(object);
    if (!encoded) return 0;
    int done = PyBytes_GET_SIZE(encoded) == 2;
    if (done)
        std::memcpy(out, PyBytes_AS_STRING(encoded), sizeof(char16_t));
    else
        PyErr_SetString(PyExc_TypeError, "string must contain one UTF-16 code unit");
    Py_DECREF(encoded);
    return done;
}

extern "C" int32_t fn_clbk_ucol_get_unicode_bytes(ClrPyObject text, ClrPyObject* owner, int32_t* count,
                                                   const char16_t** units) {
    PyCallbackLock lock;
    *owner = nullptr;
    *count = 0;
    *units = nullptr;
    PyObject* encoded = encode_utf16(static_cast<PyObject*>(text));
    if (!encoded) return 0;
    Py_ssize_t length = PyBytes_GET_SIZE(encoded) / 2;
    if (!fn_check_clr_string_length(length)) {
        Py_DECREF(encoded);
        return 0;
    }
    *owner = encoded;
    *count = static_cast<int32_t>(length);
    *units = reinterpret_cast<const char16_t*>(PyBytes_AS_STRING(encoded));
    return 1;
}

PyObject* fn_conv_clr_string_to_py_string_value(const char16_t* units, int64_t count) {
    return decode_utf16(units, static_cast<Py_ssize_t>(count));
}

PyObject* fn_conv_clr_char_to_py_string(char16_t unit) { return decode_utf16(&unit, 1); }

extern "C" ClrPyObject fn_write_py_char(char16_t unit) {
    PyCallbackLock lock;
    return fn_conv_clr_char_to_py_string(unit);
}

extern "C" ShlU16String* fn_create_u16_buffer(const char16_t* units, int32_t count) {
    size_t bytes = sizeof(ShlU16String) + sizeof(char16_t) * static_cast<size_t>(count);
    auto* text = static_cast<ShlU16String*>(std::malloc(bytes));
    if (!text) return nullptr;
    text->length = count;
    if (count > 0) std::memcpy(text->units, units, sizeof(char16_t) * static_cast<size_t>(count));
    text->units[count] = 0;
    return text;
}

void fn_free_u16_buffer(ShlU16String* text) { std::free(text); }

extern "C" ClrPyObject fn_conv_clr_string_to_py_string(const char16_t* units, int32_t count) {
    PyCallbackLock lock;
    return decode_utf16(units, count);
}

extern "C" ClrPyObject fn_conv_clr_string_to_py_unraisable(const char16_t* units, int32_t count) {
    PyCallbackLock lock;
    PyObject* text = decode_utf16(units, count);
    if (!text && PyErr_Occurred()) PyErr_WriteUnraisable(PyWrpIdTraceBack_FormatExceptionWarning);
    return text;
}

extern "C" ClrPyObject fn_conv_clr_bytes_to_py_bytes(const uint8_t* bytes, int32_t count) {
    PyCallbackLock lock;
    return PyByteArray_FromStringAndSize(reinterpret_cast<const char*>(bytes), count);
}
