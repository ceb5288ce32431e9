// Sequence callbacks: .NET reads a Python sequence other than a list.
#include <Python.h>

#include "../core/callback_lock.h"
#include "../core/int32_range.h"
#include "collection_callbacks.h"
#include "../objects/object_args.h"

namespace {

PyObject* py(ClrPyObject object) { return static_cast<PyObject*>(object); }

// Item i as a new reference; a sequence that fails without saying why
// still leaves an error for .NET to pick up.
PyObject* item_at(PyObject* sequence, Py_ssize_t i) {
    PyObject* item = PySequence_GetItem(sequence, i);
    if (!item && !PyErr_Occurred()) PyErr_SetString(PyExc_IndexError, "item is null");
    return item;
}

// The first position whose item does not compare unequal to value, -1 when
// there is none, -2 with the error pending. The length is asked before every
// step when `live_length`, else once.
Py_ssize_t scan(PyObject* sequence, PyObject* value, bool live_length) {
    Py_ssize_t length = PySequence_Size(sequence);
    for (Py_ssize_t i = 0;; ++i) {
        if (length < 0) return -2;
        if (i >= length) return -1;
        PyObject* item = item_at(sequence, i);
        if (!item) return -2;
        int equal = PyObject_RichCompareBool(item, value, Py_EQ);
        Py_DECREF(item);
        if (equal < 0) return -2;
        if (equal) return i;
        if (live_length) length = PySequence_Size(sequence);
    }
}

}  // namespace

// The item stays referenced while .NET reads the record: it is handed over
// in *item, and .NET releases it through the object table when done.
extern "C" int32_t fn_clbk_oseq_get_item(ClrPyObject sequence, int32_t index, VariantArg* record,
                                         ClrPyObject* item) {
    PyCallbackLock lock;
    *item = nullptr;
    PyObject* value = PySequence_GetItem(py(sequence), index);
    if (!value) return PyErr_ExceptionMatches(PyExc_IndexError) ? -2 : -1;
    if (!fn_conv_py_variant_to_clr_variant(value, record)) {
        Py_DECREF(value);
        return -1;
    }
    *item = value;
    return 0;
}

// A comparison that raises is a failure (-1), never a hit.
extern "C" int32_t fn_clbk_oseq_contains(ClrPyObject sequence, ClrPyObject value) {
    PyCallbackLock lock;
    Py_ssize_t found = scan(py(sequence), py(value), true);
    Py_XDECREF(py(value));
    if (found == -2) return -1;
    return found >= 0 ? 1 : 0;
}

extern "C" int32_t fn_clbk_oseq_index_of(ClrPyObject sequence, ClrPyObject value) {
    PyCallbackLock lock;
    Py_ssize_t found = scan(py(sequence), py(value), false);
    Py_XDECREF(py(value));
    if (!fn_check_int32(found, "the index")) return -2;
    return static_cast<int32_t>(found);
}
