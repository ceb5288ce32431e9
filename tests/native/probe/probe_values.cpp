// Probe section: dates and times, decimals and GUIDs.
#include <cstring>

#include "../../../runtime/conversion/datetime_conversion.h"
#include "../../../runtime/conversion/decimal_builders.h"
#include "../../../runtime/conversion/decimal_conversion.h"
#include "../../../runtime/conversion/guid_conversion.h"
#include "probe.h"

namespace {

// A DateTime word as (kind, ticks).
PyObject* split_word(int64_t word) {
    return Py_BuildValue("(iL)", static_cast<int>(static_cast<uint64_t>(word) >> 62),
                         static_cast<long long>(word & ((int64_t(1) << 62) - 1)));
}

// Runs the named date or time converter: "datetime", "datetime_ex", "date",
// "time" give (kind, ticks); "offset", "offset_ex", "time_offset" give
// (ticks, offset); "timespan", "timespan_value" give ticks.
PyObject* probe_datetime_arg(PyObject*, PyObject* args) {
    const char* name;
    PyObject* object;
    if (!PyArg_ParseTuple(args, "sO", &name, &object)) return nullptr;
    ClrDateTimeArg word = 0;
    int (*to_word)(PyObject*, ClrDateTimeArg*) = nullptr;
    if (!std::strcmp(name, "datetime")) to_word = fn_conv_py_datetime_to_clr_datetime;
    if (!std::strcmp(name, "datetime_ex")) to_word = fn_conv_py_datetime_ex_to_clr_datetime;
    if (!std::strcmp(name, "date")) to_word = fn_conv_py_date_to_clr_datetime;
    if (!std::strcmp(name, "time")) to_word = fn_conv_py_time_to_clr_datetime;
    if (to_word) return to_word(object, &word) ? split_word(word) : nullptr;
    ClrDateTimeOffsetValue pair{};
    int (*to_pair)(PyObject*, ClrDateTimeOffsetValue*) = nullptr;
    if (!std::strcmp(name, "offset")) to_pair = fn_conv_py_datetime_to_clr_datetimeoffset;
    if (!std::strcmp(name, "offset_ex")) to_pair = fn_conv_py_datetime_ex_to_clr_datetimeoffset;
    if (!std::strcmp(name, "time_offset")) to_pair = fn_conv_py_time_to_clr_datetimeoffset;
    if (to_pair) {
        if (!to_pair(object, &pair)) return nullptr;
        return Py_BuildValue("(LL)", static_cast<long long>(pair.ticks), static_cast<long long>(pair.offset));
    }
    ClrTimeSpanArg span = 0;
    int (*to_span)(PyObject*, ClrTimeSpanArg*) = nullptr;
    if (!std::strcmp(name, "timespan")) to_span = fn_conv_py_datetimedelta_to_clr_timespan;
    if (!std::strcmp(name, "timespan_value")) to_span = fn_conv_py_datetimedelta_to_clr_timespan_value;
    if (to_span) return to_span(object, &span) ? PyLong_FromLongLong(span) : nullptr;
    PyErr_SetString(PyExc_ValueError, name);
    return nullptr;
}

// (result, kind, ticks, offset) of the date and time read callbacks.
PyObject* probe_datetime_read(PyObject*, PyObject* args) {
    const char* name;
    PyObject* object;
    if (!PyArg_ParseTuple(args, "sO", &name, &object)) return nullptr;
    ClrDateTimeValue value{-1, -1};
    int32_t result = 0;
    if (!std::strcmp(name, "datetime")) {
        result = fn_read_py_vers_datetime(object, &value);
    } else if (!std::strcmp(name, "date")) {
        result = fn_read_py_vers_date(object, &value);
    } else if (!std::strcmp(name, "time")) {
        result = fn_read_py_vers_time(object, &value);
    } else if (!std::strcmp(name, "timespan")) {
        result = fn_read_py_datetimedelta(object, &value.ticks);
        if (!result) return nullptr;
        return Py_BuildValue("(iL)", result, static_cast<long long>(value.ticks));
    } else {
        PyErr_SetString(PyExc_ValueError, name);
        return nullptr;
    }
    if (!result) return nullptr;
    return Py_BuildValue("(iiLL)", result, static_cast<int>(static_cast<uint64_t>(value.ticks) >> 62),
                         static_cast<long long>(value.ticks & ((int64_t(1) << 62) - 1)),
                         static_cast<long long>(value.offset));
}

// Builds a Python value from .NET date and time values through the write
// callbacks: ("datetime", kind, ticks, offset), ("offset", ticks, offset),
// ("timespan", ticks), ("timezone", name or None, offset).
PyObject* probe_datetime_write(PyObject*, PyObject* args) {
    const char* name;
    PyObject* rest;
    if (!PyArg_ParseTuple(args, "sO!", &name, &PyTuple_Type, &rest)) return nullptr;
    if (!std::strcmp(name, "datetime")) {
        int kind;
        long long ticks, offset;
        if (!PyArg_ParseTuple(rest, "iLL", &kind, &ticks, &offset)) return nullptr;
        ClrDateTimeValue value{static_cast<int64_t>(static_cast<uint64_t>(ticks) | (uint64_t(kind) << 62)), offset};
        return static_cast<PyObject*>(fn_write_py_date_time(&value));
    }
    if (!std::strcmp(name, "offset")) {
        long long ticks, offset;
        if (!PyArg_ParseTuple(rest, "LL", &ticks, &offset)) return nullptr;
        ClrDateTimeOffsetValue value{ticks, offset};
        return static_cast<PyObject*>(fn_write_py_date_time_offset(&value));
    }
    if (!std::strcmp(name, "timespan")) {
        long long ticks;
        if (!PyArg_ParseTuple(rest, "L", &ticks)) return nullptr;
        return static_cast<PyObject*>(fn_write_py_datetimedelta(ticks));
    }
    if (!std::strcmp(name, "timezone")) {
        PyObject* zone_name;
        long long offset;
        if (!PyArg_ParseTuple(rest, "OL", &zone_name, &offset)) return nullptr;
        if (zone_name == Py_None) return static_cast<PyObject*>(fn_write_py_timezone(nullptr, -1, offset));
        PyObject* encoded = PyUnicode_AsEncodedString(zone_name, "utf-16-le", "surrogatepass");
        if (!encoded) return nullptr;
        auto* units = reinterpret_cast<const char16_t*>(PyBytes_AS_STRING(encoded));
        auto count = static_cast<int32_t>(PyBytes_GET_SIZE(encoded) / 2);
        PyObject* zone = static_cast<PyObject*>(fn_write_py_timezone(units, count, offset));
        Py_DECREF(encoded);
        return zone;
    }
    PyErr_SetString(PyExc_ValueError, name);
    return nullptr;
}

// The fields of a DateTime word: (kind, year, month, day, hour, minute,
// second, microsecond).
PyObject* probe_datetime_fields(PyObject*, PyObject* arg) {
    unsigned long long word = PyLong_AsUnsignedLongLongMask(arg);
    if (word == static_cast<unsigned long long>(-1) && PyErr_Occurred()) return nullptr;
    DateTimeArgBuilder b(static_cast<int64_t>(word));
    return Py_BuildValue("(iiiiiiii)", b.kind, b.year, b.month, b.day, b.hour, b.minute, b.second, b.microsecond);
}

// The ticks of fields (kind, year, month, day, hour, minute, second,
// microsecond), or None when to_ticks refuses them.
PyObject* probe_datetime_ticks(PyObject*, PyObject* args) {
    DateTimeArgBuilder b;
    if (!PyArg_ParseTuple(args, "iiiiiiii", &b.kind, &b.year, &b.month, &b.day, &b.hour, &b.minute, &b.second,
                          &b.microsecond))
        return nullptr;
    int64_t word = 0;
    if (!b.to_ticks(&word)) Py_RETURN_NONE;
    return split_word(word);
}

// The .NET Decimal record of a value as (lo, mid, hi, flags).
PyObject* probe_decimal_arg(PyObject*, PyObject* args) {
    const char* name;
    PyObject* object;
    if (!PyArg_ParseTuple(args, "sO", &name, &object)) return nullptr;
    ClrDecimalValue value{1, 2, 3, 4};
    int32_t result = 0;
    if (!std::strcmp(name, "decimal"))
        result = fn_conv_py_decimal_to_clr_decimal(object, &value);
    else if (!std::strcmp(name, "tuple"))
        result = fn_conv_py_decimal_tuple_to_clr_decimal(object, &value);
    else if (!std::strcmp(name, "read"))
        result = fn_read_py_decimal(object, &value);
    else if (!std::strcmp(name, "read_tuple"))
        result = fn_read_py_decimal_tuple(object, &value);
    else
        PyErr_SetString(PyExc_ValueError, name);
    if (!result) return nullptr;
    return Py_BuildValue("(IIII)", value.lo, value.mid, value.hi, value.flags);
}

// A Python Decimal from (lo, mid, hi, flags); also tells whether the record
// handed over was left as it was.
PyObject* probe_decimal_write(PyObject*, PyObject* args) {
    ClrDecimalValue value{};
    if (!PyArg_ParseTuple(args, "IIII", &value.lo, &value.mid, &value.hi, &value.flags)) return nullptr;
    ClrDecimalValue before = value;
    PyObject* result = static_cast<PyObject*>(fn_write_py_decimal(&value));
    if (!result) return nullptr;
    bool kept = std::memcmp(&before, &value, sizeof value) == 0;
    return Py_BuildValue("(NO)", result, kept ? Py_True : Py_False);
}

PyObject* probe_ten_pow(PyObject*, PyObject* arg) {
    unsigned long n = PyLong_AsUnsignedLong(arg);
    if (n == static_cast<unsigned long>(-1) && PyErr_Occurred()) return nullptr;
    return PyLong_FromUnsignedLongLong(TenPow::pow(static_cast<uint32_t>(n)));
}

PyObject* probe_guid_arg(PyObject*, PyObject* args) {
    const char* name;
    PyObject* object;
    if (!PyArg_ParseTuple(args, "sO", &name, &object)) return nullptr;
    ClrGuidValue value;
    std::memset(&value, 0x5A, sizeof value);
    if (!std::strcmp(name, "guid")) {
        if (!fn_conv_py_uuid_to_clr_guid(object, &value)) return nullptr;
    } else if (!std::strcmp(name, "read")) {
        fn_read_py_guid(object, &value);
        if (PyErr_Occurred()) {
            // On failure the record must have been cleared.
            for (uint8_t byte : value.bytes)
                if (byte) PyErr_SetString(PyExc_AssertionError, "guid record not cleared");
            return nullptr;
        }
    } else {
        PyErr_SetString(PyExc_ValueError, name);
        return nullptr;
    }
    return PyBytes_FromStringAndSize(reinterpret_cast<const char*>(value.bytes), sizeof value.bytes);
}

PyObject* probe_guid_write(PyObject*, PyObject* arg) {
    char* data;
    Py_ssize_t length;
    if (PyBytes_AsStringAndSize(arg, &data, &length) < 0) return nullptr;
    if (length != 16) {
        PyErr_SetString(PyExc_ValueError, "16 bytes expected");
        return nullptr;
    }
    ClrGuidValue value;
    std::memcpy(value.bytes, data, 16);
    return static_cast<PyObject*>(fn_write_py_guid(&value));
}

PyMethodDef methods[] = {
    {"datetime_arg", probe_datetime_arg, METH_VARARGS, nullptr},
    {"datetime_read", probe_datetime_read, METH_VARARGS, nullptr},
    {"datetime_write", probe_datetime_write, METH_VARARGS, nullptr},
    {"datetime_fields", probe_datetime_fields, METH_O, nullptr},
    {"datetime_ticks", probe_datetime_ticks, METH_VARARGS, nullptr},
    {"decimal_arg", probe_decimal_arg, METH_VARARGS, nullptr},
    {"decimal_write", probe_decimal_write, METH_VARARGS, nullptr},
    {"ten_pow", probe_ten_pow, METH_O, nullptr},
    {"guid_arg", probe_guid_arg, METH_VARARGS, nullptr},
    {"guid_write", probe_guid_write, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr}};

}  // namespace

int probe_add_value_section(PyObject* module) { return probe_add_functions(module, methods); }
