// System.Version values as tuples of two to four integers.
#include "arg_forms.h"

namespace {

constexpr Py_ssize_t kMaxVersionParts = 4;

// One part: a non-negative int that fits the record's signed 32-bit field.
bool read_part(PyObject* item, int32_t* part) {
    if (!PyLong_Check(item)) {
        PyErr_Format(PyExc_ValueError, "an element of a version number tuple must be integer, not %.200s",
                     Py_TYPE(item)->tp_name);
        return false;
    }
    long long value = PyLong_AsLongLong(item);
    if (value == -1 && PyErr_Occurred()) return false;
    if (value < 0) {
        PyErr_Format(PyExc_ValueError, "an element of a version number tuple must be greater or equal zero, not %zd",
                     static_cast<Py_ssize_t>(value));
        return false;
    }
    if (value > INT32_MAX) {
        PyErr_Format(PyExc_OverflowError,
                     "an element of a version number tuple must be less or equal %d, not %lld", INT32_MAX, value);
        return false;
    }
    *part = static_cast<int32_t>(value);
    return true;
}

}  // namespace

int fn_conv_py_tuple_to_clr_version(PyObject* obj, void* data) {
    auto* version = static_cast<PySysVersionArg*>(data);
    if (obj == Py_None) {
        version->count = -1;
        return 1;
    }
    if (!PyTuple_Check(obj)) {
        PyErr_Format(PyExc_TypeError, "a tuple or None is required, not '%.200s'", Py_TYPE(obj)->tp_name);
        return 0;
    }
    Py_ssize_t count = PyTuple_GET_SIZE(obj);
    if (count < 2 || count > kMaxVersionParts) {
        PyErr_Format(PyExc_ValueError,
                     "a version number tuple must contains at least 2 and at most %zd elements (%zd given)",
                     kMaxVersionParts, count);
        return 0;
    }
    // Written only when every part is good, so a refusal leaves the record as it was.
    int32_t parts[kMaxVersionParts] = {};
    for (Py_ssize_t i = 0; i < count; ++i)
        if (!read_part(PyTuple_GET_ITEM(obj, i), &parts[i])) return 0;
    version->count = static_cast<int32_t>(count);
    for (Py_ssize_t i = 0; i < kMaxVersionParts; ++i) version->parts[i] = parts[i];
    return 1;
}

PyObject* fn_conv_clr_version_to_py_tuple(const PySysVersionArg* version) {
    if (version->count == -1) Py_RETURN_NONE;
    if (version->count < 0 || version->count > kMaxVersionParts) {
        PyErr_Format(PyExc_RuntimeError, "a System.Version result with %d parts", version->count);
        return nullptr;
    }
    PyObject* tuple = PyTuple_New(version->count);
    if (!tuple) return nullptr;
    for (int32_t i = 0; i < version->count; ++i) {
        PyObject* part = PyLong_FromLong(version->parts[i]);
        if (!part) {
            Py_DECREF(tuple);
            return nullptr;
        }
        PyTuple_SET_ITEM(tuple, i, part);
    }
    return tuple;
}
