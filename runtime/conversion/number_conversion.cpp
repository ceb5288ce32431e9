/*
 * Converts integers, floats and booleans between Python objects and fixed-width .NET numbers. The
 * argument converters are strict: integers pass an acceptance test that refuses bool, then a range
 * check, and they return 1, or 0 with an error set. The exported readers are more lenient and rely
 * on Python's own conversions, while the exported writers wrap a native value in a Python object.
 * Since -1 is both a valid number and the C API's failure value, the pending error is what tells
 * them apart.
 */
#include "number_conversion.h"

#include <cfloat>
#include <cmath>

#include "../core/callback_lock.h"
#include "../core/imports.h"

namespace {

// enum.EnumMeta names the enumeration metaclass on every supported
// interpreter (EnumType is only an alias from 3.11 on).
PyObject* enum_meta_name() {
    // Created on first use and kept for the life of the process, so callers must not release it.
    static PyObject* name = PyUnicode_InternFromString("EnumMeta");
    return name;
}

int refuse_integer(PyObject* object) {
    PyErr_Format(PyExc_TypeError, "integer argument expected, got '%s'", Py_TYPE(object)->tp_name);
    return 0;
}

// The acceptance test of every integer converter; raises on refusal.
int accept_integer(PyObject* object) {
    int accepted = PyShLong_Check(object);
    if (accepted == 0) return refuse_integer(object);
    // A failed test (-1) also becomes 0 here, with its own error left in place.
    return accepted > 0;
}

template <typename T>
int narrow_signed(PyObject* object, T* out, long low, long high, const char* message) {
    if (!accept_integer(object)) return 0;
    long value = PyLong_AsLong(object);
    // An integer too large for a long already carries Python's OverflowError; the range test below
    // handles those that fit a long but not the target, such as 200 for int8.
    if (value == -1 && PyErr_Occurred()) return 0;
    if (value < low || value > high) {
        PyErr_Format(PyExc_OverflowError, message, value);
        return 0;
    }
    *out = static_cast<T>(value);
    return 1;
}

template <typename T>
int narrow_unsigned(PyObject* object, T* out, unsigned long high, const char* message) {
    if (!accept_integer(object)) return 0;
    unsigned long value = PyLong_AsUnsignedLong(object);
    // Negative integers end here too, since Python refuses to convert them to an unsigned type.
    if (value == static_cast<unsigned long>(-1) && PyErr_Occurred()) return 0;
    if (value > high) {
        PyErr_Format(PyExc_OverflowError, message, value);
        return 0;
    }
    *out = static_cast<T>(value);
    return 1;
}

}  // namespace

int fn_is_enum_type(PyTypeObject* type) {
    PyObject* name = enum_meta_name();
    if (!name) return -1;
    PyObject* meta = PyShImport_ImportType("enum", name);
    if (!meta) return -1;
    // An enumeration is an instance of its metaclass, so the type itself is tested, not a value of
    // it.
    int found = PyObject_IsInstance(reinterpret_cast<PyObject*>(type), meta);
    Py_DECREF(meta);
    return found;
}

int PyShLong_Check(PyObject* object) {
    if (PyLong_CheckExact(object)) return 1;
    // bool is a subclass of int and has to be excluded explicitly. Of the other subclasses, only
    // enumerations such as IntEnum are accepted; the exact-type test above spares plain integers
    // the import.
    if (PyBool_Check(object) || !PyLong_Check(object)) return 0;
    return fn_is_enum_type(Py_TYPE(object));
}

int fn_conv_py_long_to_clr_int8(PyObject* object, int8_t* out) {
    return narrow_signed(object, out, INT8_MIN, INT8_MAX, "value '%li' is out of the INT8 range");
}

int fn_conv_py_ulong_to_clr_uint8(PyObject* object, uint8_t* out) {
    return narrow_unsigned(object, out, UINT8_MAX, "value '%lu' is out of the UINT8 range");
}

int fn_conv_py_long_to_clr_int16(PyObject* object, int16_t* out) {
    return narrow_signed(object, out, INT16_MIN, INT16_MAX, "value '%li' is out of the INT16 range");
}

int fn_conv_py_ulong_to_clr_uint16(PyObject* object, uint16_t* out) {
    return narrow_unsigned(object, out, UINT16_MAX, "value '%lu' is out of the UINT16 range");
}

int fn_conv_py_long_to_clr_int32(PyObject* object, int32_t* out) {
    return narrow_signed(object, out, INT32_MIN, INT32_MAX, "value '%li' is out of the INT32 range");
}

int fn_conv_py_ulong_to_clr_uint32(PyObject* object, uint32_t* out) {
    return narrow_unsigned(object, out, UINT32_MAX, "value '%lu' is out of the UINT32 range");
}

int fn_conv_py_long_to_clr_int64(PyObject* object, int64_t* out) {
    if (!accept_integer(object)) return 0;
    // The target is as wide as the C type, so Python's own overflow error is the only range check
    // needed.
    long long value = PyLong_AsLongLong(object);
    if (value == -1 && PyErr_Occurred()) return 0;
    *out = static_cast<int64_t>(value);
    return 1;
}

int fn_conv_py_ulong_to_clr_uint64(PyObject* object, uint64_t* out) {
    if (!accept_integer(object)) return 0;
    unsigned long long value = PyLong_AsUnsignedLongLong(object);
    if (value == static_cast<unsigned long long>(-1) && PyErr_Occurred()) return 0;
    *out = static_cast<uint64_t>(value);
    return 1;
}

int fn_conv_py_float_to_clr_double(PyObject* object, double* out) {
    // Subclasses of float pass, but integers are refused, unlike in fn_read_py_double.
    if (!PyFloat_Check(object)) {
        PyErr_Format(PyExc_TypeError, "numeric argument expected, got '%s'", Py_TYPE(object)->tp_name);
        return 0;
    }
    double value = PyFloat_AsDouble(object);
    if (value == -1.0 && PyErr_Occurred()) return 0;
    *out = value;
    return 1;
}

int fn_conv_py_float_to_clr_float(PyObject* object, float* out) {
    double value = 0.0;
    if (!fn_conv_py_float_to_clr_double(object, &value)) return 0;
    // A finite value beyond the single range would become infinity (and the
    // narrowing itself is undefined); infinities and NaN pass as they are.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
        PyErr_Format(PyExc_OverflowError, "value '%R' is out of the SINGLE range", object);
        return 0;
    }
    *out = static_cast<float>(value);
    return 1;
}

int fn_conv_py_bool_to_clr_bool(PyObject* object, uint8_t* out) {
    if (!PyBool_Check(object)) {
        PyErr_Format(PyExc_TypeError, "can't build bool from '%s'", Py_TYPE(object)->tp_name);
        return 0;
    }
    *out = object == Py_True ? 1 : 0;
    return 1;
}

extern "C" int32_t fn_read_py_bool(void* object) {
    PyCallbackLock lock;
    // Uses truthiness, so an empty list gives 0 and a non-empty string 1; -1 means that the test
    // itself raised.
    return PyObject_IsTrue(static_cast<PyObject*>(object));
}

// Tells .NET the narrowest of Int32, Int64 and UInt64 that holds the value.
extern "C" int32_t fn_read_py_vers_long(void* object, int64_t* out) {
    PyCallbackLock lock;
    *out = 0;
    auto* value = static_cast<PyObject*>(object);
    long narrow = PyLong_AsLong(value);
    // The bounds matter where long has 64 bits: 3000000000 converts without error but must be
    // reported as Int64.
    if (!(narrow == -1 && PyErr_Occurred()) && narrow >= INT32_MIN && narrow <= INT32_MAX) {
        *out = narrow;
        return 1;
    }
    // A leftover error would make a genuine -1 from the next attempt look like a failure.
    PyErr_Clear();
    long long wide = PyLong_AsLongLong(value);
    if (!(wide == -1 && PyErr_Occurred())) {
        *out = wide;
        return 2;
    }
    PyErr_Clear();
    // Reached by values above the Int64 range. 2^63 returns 3 with its bits stored in the signed
    // slot, so the caller must reinterpret them as unsigned; 2^64 fails this attempt as well.
    unsigned long long unsigned_wide = PyLong_AsUnsignedLongLong(value);
    if (!(unsigned_wide == static_cast<unsigned long long>(-1) && PyErr_Occurred())) {
        *out = static_cast<int64_t>(unsigned_wide);
        return 3;
    }
    PyErr_Clear();
    PyErr_Format(PyExc_TypeError, "can't build integer value from '%s'", Py_TYPE(value)->tp_name);
    return 0;
}

extern "C" int32_t fn_read_py_double(void* object, double* out) {
    PyCallbackLock lock;
    *out = 0.0;
    // Integers and objects that define __float__ are converted too, and an integer too large for a
    // double raises an error.
    double value = PyFloat_AsDouble(static_cast<PyObject*>(object));
    if (value == -1.0 && PyErr_Occurred()) return 0;
    *out = value;
    return 1;
}

extern "C" void* fn_write_py_bool(uint32_t value) {
    PyCallbackLock lock;
    // Any non-zero value becomes True, not just 1.
    return PyBool_FromLong(value != 0);
}
extern "C" void* fn_write_py_long(int32_t value) {
    PyCallbackLock lock;
    return PyLong_FromLong(value);
}
extern "C" void* fn_write_py_ulong(uint32_t value) {
    PyCallbackLock lock;
    // The unsigned call keeps values with the top bit set positive: 0xFFFFFFFF becomes 4294967295,
    // not -1.
    return PyLong_FromUnsignedLong(value);
}
extern "C" void* fn_write_py_longlong(int64_t value) {
    PyCallbackLock lock;
    return PyLong_FromLongLong(value);
}
extern "C" void* fn_write_py_ulonglong(uint64_t value) {
    PyCallbackLock lock;
    return PyLong_FromUnsignedLongLong(value);
}
extern "C" void* fn_write_py_double(double value) {
    PyCallbackLock lock;
    return PyFloat_FromDouble(value);
}
