// Probe section: overload groups of one-parameter overloads over the real
// argument converters, with the shapes the tests hand in, so that the
// shortcut's choice can be set beside the ordered trial's.
#include <cstring>

#include "../../../runtime/conversion/datetime_conversion.h"
#include "../../../runtime/conversion/decimal_conversion.h"
#include "../../../runtime/conversion/guid_conversion.h"
#include "../../../runtime/conversion/number_conversion.h"
#include "../../../runtime/objects/object_args.h"
#include "../../../runtime/objects/overload_groups.h"
#include "../../../runtime/conversion/string_conversion.h"
#include "probe.h"

namespace {

using Converter = int (*)(PyObject*);

template <typename Slot, int (*Convert)(PyObject*, Slot*)>
int run(PyObject* object) {
    Slot slot{};
    return Convert(object, &slot);
}

struct NamedConverter {
    const char* name;
    Converter convert;
};

const NamedConverter kConverters[] = {
    {"bool", run<uint8_t, fn_conv_py_bool_to_clr_bool>},
    {"int", run<int32_t, fn_conv_py_long_to_clr_int32>},
    {"long", run<int64_t, fn_conv_py_long_to_clr_int64>},
    {"double", run<double, fn_conv_py_float_to_clr_double>},
    {"char", run<char16_t, fn_conv_py_string_to_clr_char>},
    {"string", run<PyStringArg, fn_conv_py_string_to_clr_string>},
    {"path", run<PyStringArg, fn_conv_py_path_to_clr_string>},
    {"DateTime", run<ClrDateTimeArg, fn_conv_py_datetime_to_clr_datetime>},
    {"TimeSpan", run<ClrTimeSpanArg, fn_conv_py_datetimedelta_to_clr_timespan>},
    {"Guid", run<ClrGuidValue, fn_conv_py_uuid_to_clr_guid>},
    {"decimal", run<ClrDecimalValue, fn_conv_py_decimal_to_clr_decimal>},
    {"object", run<VariantArg, fn_conv_py_variant_to_clr_variant>},
};

constexpr int kMaxGroup = 8;
Converter g_group[kMaxGroup];

// Overload k of the group: its converter on the one argument, answering k.
template <int K>
PyObject* call_overload(PyObject*, PyObject* args, PyObject*) {
    if (PyTuple_GET_SIZE(args) != 1) {
        PyErr_SetString(PyExc_TypeError, "one argument expected");
        return fn_overload_not_parsed();
    }
    if (!g_group[K](PyTuple_GET_ITEM(args, 0))) return fn_overload_not_parsed();
    return PyLong_FromLong(K);
}

PyObject* (*const kCalls[kMaxGroup])(PyObject*, PyObject*, PyObject*) = {
    call_overload<0>, call_overload<1>, call_overload<2>, call_overload<3>,
    call_overload<4>, call_overload<5>, call_overload<6>, call_overload<7>};

Converter find_converter(const char* name) {
    for (const NamedConverter& c : kConverters)
        if (!std::strcmp(c.name, name)) return c.convert;
    return nullptr;
}

bool is_conversion_failure() {
    return PyErr_ExceptionMatches(PyExc_TypeError) || PyErr_ExceptionMatches(PyExc_ValueError) ||
           PyErr_ExceptionMatches(PyExc_OverflowError);
}

// The overload the group call or the plain ordered trial took: its index,
// None when every overload refused with a conversion failure, null with
// any other error.
PyObject* taken_or_none(PyObject* taken) {
    if (taken) return taken;
    if (!is_conversion_failure()) return nullptr;
    PyErr_Clear();
    Py_RETURN_NONE;
}

// Each overload in order until one converts, with nothing skipped.
PyObject* plain_trial(PyObject* call_args, const PyOverload* group, Py_ssize_t count) {
    for (Py_ssize_t k = 0; k < count; ++k) {
        PyObject* result = group[k].call(nullptr, call_args, nullptr);
        if (result != fn_overload_not_parsed()) return result;
        if (!is_conversion_failure()) return nullptr;
        PyErr_Clear();
    }
    PyErr_SetString(PyExc_TypeError, "no overload");
    return nullptr;
}

// overload_choice(kinds, masks, value): the group of one-parameter
// overloads of the named kinds, each with its accepted-types mask, called
// with the value. Gives (the shortcut's pick or -1, the overload the group
// call took, the overload the plain ordered trial takes), None where no
// overload took the value.
PyObject* probe_overload_choice(PyObject*, PyObject* args) {
    PyObject* names;
    PyObject* masks;
    PyObject* value;
    if (!PyArg_ParseTuple(args, "O!O!O", &PyList_Type, &names, &PyList_Type, &masks, &value)) return nullptr;
    Py_ssize_t count = PyList_GET_SIZE(names);
    if (count < 1 || count > kMaxGroup || PyList_GET_SIZE(masks) != count) {
        PyErr_SetString(PyExc_ValueError, "one to eight kinds, each with its mask");
        return nullptr;
    }
    PyOverload group[kMaxGroup] = {};
    for (Py_ssize_t k = 0; k < count; ++k) {
        const char* name = PyUnicode_AsUTF8(PyList_GET_ITEM(names, k));
        long mask = PyLong_AsLong(PyList_GET_ITEM(masks, k));
        if (!name || (mask == -1 && PyErr_Occurred())) return nullptr;
        g_group[k] = find_converter(name);
        if (!g_group[k]) return PyErr_Format(PyExc_ValueError, "no converter %s", name);
        group[k] = PyOverload{kCalls[k], 1, {static_cast<uint16_t>(mask)}};
    }
    PyObject* call_args = PyTuple_Pack(1, value);
    if (!call_args) return nullptr;
    int pick = fn_pick_overload(call_args, nullptr, group, static_cast<int>(count));
    PyObject* taken = taken_or_none(fn_call_overloads(nullptr, call_args, nullptr, group, static_cast<int>(count)));
    PyObject* trial = taken ? taken_or_none(plain_trial(call_args, group, count)) : nullptr;
    Py_DECREF(call_args);
    if (!trial) {
        Py_XDECREF(taken);
        return nullptr;
    }
    return Py_BuildValue("(iNN)", pick, taken, trial);
}

// The bits of the accepted-types masks, by name.
PyObject* probe_overload_bits(PyObject*, PyObject*) {
    return Py_BuildValue("{sisisisisisisisisisisisisisi}", "kPyArgNone", kPyArgNone, "kPyArgBool", kPyArgBool,
                         "kPyArgInt", kPyArgInt, "kPyArgFloat", kPyArgFloat, "kPyArgStr", kPyArgStr,
                         "kPyArgDateTime", kPyArgDateTime, "kPyArgDate", kPyArgDate, "kPyArgTime", kPyArgTime,
                         "kPyArgTimeDelta", kPyArgTimeDelta, "kPyArgDecimal", kPyArgDecimal, "kPyArgUuid",
                         kPyArgUuid, "kPyArgClassTest", kPyArgClassTest, "kPyArgOpaque", kPyArgOpaque,
                         "kPyOverloadUnshaped", kPyOverloadUnshaped);
}

PyMethodDef methods[] = {
    {"overload_choice", probe_overload_choice, METH_VARARGS, nullptr},
    {"overload_bits", probe_overload_bits, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

}  // namespace

int probe_add_overloads(PyObject* module) { return probe_add_functions(module, methods); }
