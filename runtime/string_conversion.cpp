#include "string_conversion.h"

#include <cstdlib>
#include <cstring>

#include "identifiers.h"

int fn_conv_py_string_to_clr_string_value(PyObject* text, PyStringArg* out) {
#if PY_VERSION_HEX < 0x030C0000
    if (PyUnicode_READY(text) < 0) {
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, "unicode object is not ready");
        return 0;
    }
#endif
    Py_ssize_t length = PyUnicode_GET_LENGTH(text);
    if (length > INT32_MAX) {
        PyErr_Format(PyExc_OverflowError, "the string length (%zd) is out of the INT32 range", length);
        return 0;
    }
    out->length = static_cast<int32_t>(length);
    out->kind = static_cast<int32_t>(PyUnicode_KIND(text));
    out->data = PyUnicode_DATA(text);
    return 1;
}

namespace {
// .NET text may hold lone surrogates; they must survive the trip.
PyObject* decode_utf16(const char16_t* units, int32_t count) {
    int byteorder = -1;  // little-endian, a leading U+FEFF stays in the text
    return PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(units), 2 * static_cast<Py_ssize_t>(count),
                                 "surrogatepass", &byteorder);
}
}  // namespace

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
    return decode_utf16(units, count);
}

extern "C" ClrPyObject fn_conv_clr_string_to_py_unraisable(const char16_t* units, int32_t count) {
    PyObject* text = decode_utf16(units, count);
    if (!text && PyErr_Occurred()) PyErr_WriteUnraisable(PyWrpIdTraceBack_FormatExceptionWarning);
    return text;
}

extern "C" ClrPyObject fn_conv_clr_bytes_to_py_bytes(const uint8_t* bytes, int32_t count) {
    return PyByteArray_FromStringAndSize(reinterpret_cast<const char*>(bytes), count);
}
