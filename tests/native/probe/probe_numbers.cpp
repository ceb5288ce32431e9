// Probe section: integer, float and boolean converters and callbacks.
#include <cstring>

#include "../../../runtime/conversion/number_conversion.h"
#include "probe.h"

namespace {

template <typename T, typename F>
PyObject* run_signed(F converter, PyObject* object) {
    T value = 0;
    if (!converter(object, &value)) return nullptr;
    return PyLong_FromLongLong(value);
}

template <typename T, typename F>
PyObject* run_unsigned(F converter, PyObject* object) {
    T value = 0;
    if (!converter(object, &value)) return nullptr;
    return PyLong_FromUnsignedLongLong(value);
}

// Runs the named argument converter on the value.
PyObject* probe_number_arg(PyObject*, PyObject* args) {
    const char* name;
    PyObject* object;
    if (!PyArg_ParseTuple(args, "sO", &name, &object)) return nullptr;
    if (!std::strcmp(name, "int8")) return run_signed<int8_t>(fn_conv_py_long_to_clr_int8, object);
    if (!std::strcmp(name, "uint8")) return run_unsigned<uint8_t>(fn_conv_py_ulong_to_clr_uint8, object);
    if (!std::strcmp(name, "int16")) return run_signed<int16_t>(fn_conv_py_long_to_clr_int16, object);
    if (!std::strcmp(name, "uint16")) return run_unsigned<uint16_t>(fn_conv_py_ulong_to_clr_uint16, object);
    if (!std::strcmp(name, "int32")) return run_signed<int32_t>(fn_conv_py_long_to_clr_int32, object);
    if (!std::strcmp(name, "uint32")) return run_unsigned<uint32_t>(fn_conv_py_ulong_to_clr_uint32, object);
    if (!std::strcmp(name, "int64")) return run_signed<int64_t>(fn_conv_py_long_to_clr_int64, object);
    if (!std::strcmp(name, "uint64")) return run_unsigned<uint64_t>(fn_conv_py_ulong_to_clr_uint64, object);
    if (!std::strcmp(name, "double")) {
        double value = 0;
        if (!fn_conv_py_float_to_clr_double(object, &value)) return nullptr;
        return PyFloat_FromDouble(value);
    }
    if (!std::strcmp(name, "float")) {
        float value = 0;
        if (!fn_conv_py_float_to_clr_float(object, &value)) return nullptr;
        return PyFloat_FromDouble(value);
    }
    if (!std::strcmp(name, "bool")) {
        uint8_t value = 7;
        if (!fn_conv_py_bool_to_clr_bool(object, &value)) return nullptr;
        return PyLong_FromLong(value);
    }
    PyErr_SetString(PyExc_ValueError, name);
    return nullptr;
}

PyObject* probe_long_check(PyObject*, PyObject* object) {
    int accepted = PyShLong_Check(object);
    if (accepted < 0) return nullptr;
    return PyLong_FromLong(accepted);
}

// (result, value) of the read callbacks.
PyObject* probe_number_read(PyObject*, PyObject* args) {
    const char* name;
    PyObject* object;
    if (!PyArg_ParseTuple(args, "sO", &name, &object)) return nullptr;
    if (!std::strcmp(name, "bool")) {
        int32_t result = fn_read_py_bool(object);
        if (result < 0) return nullptr;
        return PyLong_FromLong(result);
    }
    if (!std::strcmp(name, "long")) {
        int64_t value = 99;
        int32_t result = fn_read_py_vers_long(object, &value);
        if (!result) return nullptr;
        if (result == 3) return Py_BuildValue("(iK)", result, static_cast<unsigned long long>(value));
        return Py_BuildValue("(iL)", result, static_cast<long long>(value));
    }
    if (!std::strcmp(name, "double")) {
        double value = 99;
        if (!fn_read_py_double(object, &value)) return nullptr;
        return PyFloat_FromDouble(value);
    }
    PyErr_SetString(PyExc_ValueError, name);
    return nullptr;
}

// Builds a result through the named write callback from a Python number.
PyObject* probe_number_write(PyObject*, PyObject* args) {
    const char* name;
    PyObject* object;
    if (!PyArg_ParseTuple(args, "sO", &name, &object)) return nullptr;
    if (!std::strcmp(name, "double")) {
        double value = PyFloat_AsDouble(object);
        if (value == -1.0 && PyErr_Occurred()) return nullptr;
        return static_cast<PyObject*>(fn_write_py_double(value));
    }
    // The raw bits as .NET would pass them, cut to the callback's width.
    unsigned long long bits = PyLong_AsUnsignedLongLongMask(object);
    if (bits == static_cast<unsigned long long>(-1) && PyErr_Occurred()) return nullptr;
    if (!std::strcmp(name, "bool")) return static_cast<PyObject*>(fn_write_py_bool(static_cast<uint32_t>(bits)));
    if (!std::strcmp(name, "long")) return static_cast<PyObject*>(fn_write_py_long(static_cast<int32_t>(bits)));
    if (!std::strcmp(name, "ulong")) return static_cast<PyObject*>(fn_write_py_ulong(static_cast<uint32_t>(bits)));
    if (!std::strcmp(name, "longlong"))
        return static_cast<PyObject*>(fn_write_py_longlong(static_cast<int64_t>(bits)));
    if (!std::strcmp(name, "ulonglong"))
        return static_cast<PyObject*>(fn_write_py_ulonglong(static_cast<uint64_t>(bits)));
    PyErr_SetString(PyExc_ValueError, name);
    return nullptr;
}

PyMethodDef methods[] = {
    {"number_arg", probe_number_arg, METH_VARARGS, nullptr},
    {"long_check", probe_long_check, METH_O, nullptr},
    {"number_read", probe_number_read, METH_VARARGS, nullptr},
    {"number_write", probe_number_write, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

}  // namespace

int probe_add_number_section(PyObject* module) { return probe_add_functions(module, methods); }
