#include "slice_items.h"

PyObject* fn_fetch_slice_items(PyObject* sequence, Py_ssize_t count) {
    PyObject* items = PyTuple_New(count);
    if (!items) return nullptr;
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject* item = PySequence_GetItem(sequence, i);
        if (!item) {
            Py_DECREF(items);
            return nullptr;
        }
        PyTuple_SET_ITEM(items, i, item);
    }
    return items;
}
