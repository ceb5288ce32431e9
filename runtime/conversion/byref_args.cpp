// By-reference and nullable parameters.
#include "arg_forms.h"

#include <vector>

namespace {

// A converter that refuses must say why, or the call fails with no error.
int converted(int result, PyObject* obj) {
    if (result == 1) return 1;
    if (!PyErr_Occurred())
        PyErr_Format(PyExc_TypeError, "can't convert the argument from '%.200s'", Py_TYPE(obj)->tp_name);
    return 0;
}

}  // namespace

int fn_conv_py_parbyref_to_clr_parbyref(PyObject* obj, void* data) {
    auto* record = static_cast<PyParamByRef*>(data);
    if (!PyList_CheckExact(obj)) {
        PyErr_Format(PyExc_TypeError, "argument should be empty list or list contains default value, not '%.200s'",
                     Py_TYPE(obj)->tp_name);
        return 0;
    }
    record->list = obj;
    if (PyList_GET_SIZE(obj) == 0) return 1;
    PyObject* first = PyList_GET_ITEM(obj, 0);
    if (first == Py_None) return 1;
    // The converter may run Python code that changes the list.
    Py_INCREF(first);
    int result = converted(record->converter(first, record->data), first);
    Py_DECREF(first);
    return result;
}

int fn_push_parbyref_outvalue(PyObject* list, PyObject* value) {
    if (!list || !PyList_Check(list)) {
        PyErr_SetString(PyExc_SystemError, "a by-reference out-value needs the caller's list");
        return -1;
    }
    if (PyList_GET_SIZE(list) == 0) {
        if (PyList_Append(list, value) < 0) return -1;
        Py_DECREF(value);
        return 0;
    }
    // PyList_SetItem takes a reference even when it fails; the extra one
    // leaves the caller's reference untouched on failure.
    Py_INCREF(value);
    if (PyList_SetItem(list, 0, value) < 0) return -1;
    Py_DECREF(value);
    return 0;
}

int fn_push_parbyref_outvalues(PyParamByRef* const* refs, PyObject* const* values, int count) {
    std::vector<PyObject*> grown;  // the lists given empty, each once
    bool failed = false;
    for (int i = 0; i < count && !failed; ++i) {
        PyObject* list = refs[i]->list;
        if (!list || !PyList_Check(list)) {
            PyErr_SetString(PyExc_SystemError, "a by-reference out-value needs the caller's list");
            failed = true;
        } else if (PyList_GET_SIZE(list) == 0) {
            failed = PyList_Append(list, Py_None) < 0;
            if (!failed) grown.push_back(list);
        }
    }
    if (failed) {
        for (PyObject* list : grown) PyList_SetSlice(list, 0, 1, nullptr);
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        // Every list holds element 0 now, so this cannot fail; SetItem takes
        // the reference that the caller hands over.
        PyList_SetItem(refs[i]->list, 0, values[i]);
    }
    return 0;
}

int fn_conv_py_nullable_to_clr_nullable(PyObject* obj, void* data) {
    auto* record = static_cast<PyNullableArg*>(data);
    if (obj == Py_None) return 1;
    if (!converted(record->converter(obj, record->data), obj)) return 0;
    record->has_value = 1;
    return 1;
}
