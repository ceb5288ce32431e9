// By-reference, nullable and version arguments, and the reference stack.
#include <vector>

#include "../../../runtime/objects/handle_args.h"
#include "probe.h"

namespace {

// A stand-in element converter: exact ints into a 64-bit slot.
int probe_int_converter(PyObject* obj, void* data) {
    if (!PyLong_CheckExact(obj)) {
        PyErr_Format(PyExc_TypeError, "probe: an int is required, not '%.200s'", Py_TYPE(obj)->tp_name);
        return 0;
    }
    long long value = PyLong_AsLongLong(obj);
    if (value == -1 && PyErr_Occurred()) return 0;
    *static_cast<long long*>(data) = value;
    return 1;
}

// A converter that breaks the contract: refuses without saying why.
int probe_silent_converter(PyObject*, void*) { return 0; }

PyArgConverter converter_for(int silent) { return silent ? probe_silent_converter : probe_int_converter; }

// (value passed to .NET, the list the record holds is the argument)
PyObject* probe_byref(PyObject*, PyObject* args) {
    PyObject* obj;
    long long value;
    int silent = 0;
    if (!PyArg_ParseTuple(args, "OL|p", &obj, &value, &silent)) return nullptr;
    PyParamByRef record;
    record.converter = converter_for(silent);
    record.data = &value;
    if (!fn_conv_py_parbyref_to_clr_parbyref(obj, &record)) return nullptr;
    return Py_BuildValue("LO", value, record.list == obj ? Py_True : Py_False);
}

PyObject* probe_push_outvalue(PyObject*, PyObject* args) {
    PyObject *list, *value;
    if (!PyArg_ParseTuple(args, "OO", &list, &value)) return nullptr;
    Py_INCREF(value);
    if (fn_push_parbyref_outvalue(list, value) < 0) {
        Py_DECREF(value);
        return nullptr;
    }
    Py_RETURN_NONE;
}

// Several by-reference lists of one call at once: (targets, values), one
// value per target; the values are handed over only on success.
PyObject* probe_push_outvalues(PyObject*, PyObject* args) {
    PyObject *targets, *values;
    if (!PyArg_ParseTuple(args, "O!O!", &PyTuple_Type, &targets, &PyTuple_Type, &values)) return nullptr;
    int count = static_cast<int>(PyTuple_GET_SIZE(targets));
    if (PyTuple_GET_SIZE(values) != count) return PyErr_Format(PyExc_ValueError, "one value per target");
    std::vector<PyParamByRef> records(count);
    std::vector<PyParamByRef*> refs;
    std::vector<PyObject*> owned;
    for (int i = 0; i < count; ++i) {
        records[i].list = PyTuple_GET_ITEM(targets, i);
        refs.push_back(&records[i]);
        owned.push_back(PyTuple_GET_ITEM(values, i));
        Py_INCREF(owned.back());
    }
    if (fn_push_parbyref_outvalues(refs.data(), owned.data(), count) < 0) {
        for (PyObject* value : owned) Py_DECREF(value);
        return nullptr;
    }
    Py_RETURN_NONE;
}

// (has value, value)
PyObject* probe_nullable(PyObject*, PyObject* args) {
    PyObject* obj;
    int silent = 0;
    if (!PyArg_ParseTuple(args, "O|p", &obj, &silent)) return nullptr;
    long long value = -1;
    PyNullableArg record;
    record.converter = converter_for(silent);
    record.data = &value;
    if (!fn_conv_py_nullable_to_clr_nullable(obj, &record)) return nullptr;
    return Py_BuildValue("iL", record.has_value, value);
}

// (count, (the four parts)); the record starts as 7.7.7.7 with count 9, so
// a refused value shows that nothing was written.
PyObject* probe_version(PyObject*, PyObject* obj) {
    PySysVersionArg version = {9, {7, 7, 7, 7}};
    if (!fn_conv_py_tuple_to_clr_version(obj, &version)) return nullptr;
    return Py_BuildValue("i(iiii)", version.count, version.parts[0], version.parts[1], version.parts[2],
                         version.parts[3]);
}

PyObject* probe_version_result(PyObject*, PyObject* args) {
    PySysVersionArg version;
    if (!PyArg_ParseTuple(args, "i(iiii)", &version.count, &version.parts[0], &version.parts[1], &version.parts[2],
                          &version.parts[3]))
        return nullptr;
    return fn_conv_clr_version_to_py_tuple(&version);
}

// Fills a four-slot stack with new references to the values, hands the
// first `handed` of them to a list, then lets the stack go: the list.
PyObject* probe_object_stack(PyObject*, PyObject* args) {
    PyObject* values;
    int handed;
    if (!PyArg_ParseTuple(args, "O!i", &PyTuple_Type, &values, &handed)) return nullptr;
    PyObject* list = PyList_New(0);
    if (!list) return nullptr;
    {
        PyTrPyObjStack<4> stack;
        for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(values) && i < 4; ++i) {
            stack[static_cast<int>(i)] = PyTuple_GET_ITEM(values, i);
            Py_INCREF(stack[static_cast<int>(i)]);
        }
        for (int i = 0; i < handed; ++i) {
            if (PyList_Append(list, stack.get_buffer()[i]) < 0) {
                Py_DECREF(list);
                return nullptr;
            }
            Py_DECREF(stack[i]);
            ++stack;
        }
    }
    return list;
}

PyMethodDef arg_methods[] = {
    {"byref", probe_byref, METH_VARARGS, nullptr},
    {"push_outvalue", probe_push_outvalue, METH_VARARGS, nullptr},
    {"push_outvalues", probe_push_outvalues, METH_VARARGS, nullptr},
    {"nullable", probe_nullable, METH_VARARGS, nullptr},
    {"version", probe_version, METH_O, nullptr},
    {"version_result", probe_version_result, METH_VARARGS, nullptr},
    {"object_stack", probe_object_stack, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

}  // namespace

int probe_add_args(PyObject* module) { return probe_add_functions(module, arg_methods); }
