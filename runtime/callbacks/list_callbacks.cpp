// List callbacks: .NET reads and changes a Python list handed to it. Values
// that .NET passes in are references it gives up: each is released exactly
// once, whatever the outcome.
#include <Python.h>

#include "../core/arg_count.h"
#include "../core/callback_lock.h"
#include "collection_callbacks.h"
#include "../core/identifiers.h"
#include "../core/int32_range.h"
#include "../objects/object_args.h"

namespace {

PyObject* py(ClrPyObject object) { return static_cast<PyObject*>(object); }

int32_t index_failure() { return PyErr_ExceptionMatches(PyExc_IndexError) ? -2 : -1; }

// list.index(value): a new reference, or null with the error pending.
PyObject* call_index(ClrPyObject list, ClrPyObject value) {
    PyObject* result = PyObject_CallMethodObjArgs(py(list), PyWrpIdList_Index, py(value), nullptr);
    Py_XDECREF(py(value));
    return result;
}

}  // namespace

extern "C" int32_t fn_clbk_olist_get_item(ClrPyObject list, int32_t index, VariantArg* record) {
    PyCallbackLock lock;
    PyObject* item = PyList_GetItem(py(list), index);
    if (!item) return index_failure();
    return fn_conv_py_variant_to_clr_variant(item, record) ? 0 : -1;
}

extern "C" int32_t fn_clbk_olist_set_item(ClrPyObject list, int32_t index, ClrPyObject value) {
    PyCallbackLock lock;
    // PyList_SetItem takes the reference over on success and failure alike.
    if (PyList_SetItem(py(list), index, py(value)) < 0) return index_failure();
    return 0;
}

extern "C" intptr_t fn_clbk_olist_add(ClrPyObject list, ClrPyObject value) {
    PyCallbackLock lock;
    int status = PyList_Append(py(list), py(value));
    Py_XDECREF(py(value));
    return status < 0 ? -1 : PyList_GET_SIZE(py(list));
}

extern "C" int32_t fn_clbk_olist_insert(ClrPyObject list, int32_t index, ClrPyObject value) {
    PyCallbackLock lock;
    int status = PyList_Insert(py(list), index, py(value));
    Py_XDECREF(py(value));
    return status < 0 ? index_failure() : 0;
}

extern "C" int32_t fn_clbk_olist_remove(ClrPyObject list, ClrPyObject value) {
    PyCallbackLock lock;
    PyObject* result = PyObject_CallMethodObjArgs(py(list), PyWrpIdList_Remove, py(value), nullptr);
    Py_XDECREF(py(value));
    if (!result) return -1;
    Py_DECREF(result);
    return 0;
}

extern "C" int32_t fn_clbk_olist_contains(ClrPyObject list, ClrPyObject value) {
    PyCallbackLock lock;
    PyObject* result = call_index(list, value);
    if (result) {
        Py_DECREF(result);
        return 1;
    }
    if (!PyErr_ExceptionMatches(PyExc_ValueError)) return -1;
    PyErr_Clear();
    return 0;
}

extern "C" int32_t fn_clbk_olist_index_of(ClrPyObject list, ClrPyObject value) {
    PyCallbackLock lock;
    PyObject* result = call_index(list, value);
    if (!result) {
        if (!PyErr_ExceptionMatches(PyExc_ValueError)) return -2;
        PyErr_Clear();
        return -1;
    }
    Py_ssize_t index = 0;
    bool converted = fn_conv_py_obj_to_ssize_t(result, &index);
    Py_DECREF(result);
    if (!converted) return -2;
    if (!fn_check_int32(index, "the index")) return -2;
    return static_cast<int32_t>(index);
}

// Only for lists made by the fast-list callbacks, whose slots all hold a
// reference (None at first): the previous occupant is let go.
extern "C" void fn_clbk_olist_set_fast_item(ClrPyObject* items, intptr_t index, ClrPyObject value) {
    PyCallbackLock lock;
    PyObject* previous = py(items[index]);
    items[index] = value;
    Py_XDECREF(previous);
}
