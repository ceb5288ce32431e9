// Iterator and collection callbacks: what .NET asks of any Python iterator
// or collection it was handed.
#include "collection_callbacks.h"

#include <Python.h>

#include "../core/callback_lock.h"
#include "../core/identifiers.h"
#include "../core/int32_range.h"
#include "../core/method_status.h"
#include "../objects/object_args.h"

namespace {

PyObject* py(ClrPyObject object) { return static_cast<PyObject*>(object); }

// .NET counts in 32 bits: a longer collection is refused, not truncated.
int32_t length_as_int32(Py_ssize_t length) {
    if (length < 0) return -1;
    if (!fn_check_int32(length, "the value of 'length'")) return -1;
    return static_cast<int32_t>(length);
}

// A list whose every slot holds None: .NET then overwrites the slots one by
// one, and a list that .NET abandons half-way, or hands back half-filled,
// never carries an empty slot into Python.
ClrPyObject* create_list_of(Py_ssize_t count, ClrPyObject* out_list) {
    *out_list = nullptr;
    if (count < 0) {
        PyErr_Format(PyExc_ValueError, "the list size (%zd) must not be negative", count);
        return nullptr;
    }
    PyObject* list = PyList_New(count);
    if (!list) return nullptr;
    for (Py_ssize_t i = 0; i < count; ++i) {
        Py_INCREF(Py_None);
        PyList_SET_ITEM(list, i, Py_None);
    }
    *out_list = list;
    // An empty list has no item array; a null result would read as failure.
    static ClrPyObject no_items[1];
    if (count == 0) return no_items;
    return reinterpret_cast<ClrPyObject*>(reinterpret_cast<PyListObject*>(list)->ob_item);
}

}  // namespace

extern "C" int32_t fn_clbk_iter_next(ClrPyObject iterator, ClrPyObject* item, VariantArg* record) {
    PyCallbackLock lock;
    *item = nullptr;
    PyObject* next = PyIter_Next(py(iterator));
    if (!next) return PyErr_Occurred() ? 2 : 1;
    if (!fn_conv_py_variant_to_clr_variant(next, record)) {
        Py_DECREF(next);
        return 2;
    }
    *item = next;
    return 0;
}

extern "C" int32_t fn_clbk_ucol_list_length(ClrPyObject list) {
    PyCallbackLock lock;
    return length_as_int32(PyList_Size(py(list)));
}

extern "C" intptr_t fn_clbk_ucol_list_longlength(ClrPyObject list) {
    PyCallbackLock lock;
    return PyList_Size(py(list));
}

extern "C" int32_t fn_clbk_ucol_remove_at(ClrPyObject list, int32_t index) {
    PyCallbackLock lock;
    PyObject* position = PyLong_FromLong(index);
    if (!position) return -1;
    PyObject* removed = PyObject_CallMethodObjArgs(py(list), PyWrpIdList_Pop, position, nullptr);
    Py_DECREF(position);
    if (!removed) return PyErr_ExceptionMatches(PyExc_IndexError) ? -2 : -1;
    Py_DECREF(removed);
    return 0;
}

extern "C" int32_t fn_clbk_ucol_clear(ClrPyObject object) {
    PyCallbackLock lock;
    return fn_call_method_for_status(py(object), PyWrpIdList_Clear);
}

extern "C" int32_t fn_clbk_ucol_sequence_length(ClrPyObject sequence) {
    PyCallbackLock lock;
    return length_as_int32(PySequence_Size(py(sequence)));
}

extern "C" intptr_t fn_clbk_ucol_sequence_longlength(ClrPyObject sequence) {
    PyCallbackLock lock;
    return PySequence_Size(py(sequence));
}

extern "C" ClrPyObject fn_clbk_ucol_get_enumerator(ClrPyObject object) {
    PyCallbackLock lock;
    PyObject* iterator = PyObject_GetIter(py(object));
    if (!iterator) return nullptr;
    if (!PyIter_Check(iterator)) {
        Py_DECREF(iterator);
        PyErr_Format(PyExc_TypeError, "No iterator in '%s'", Py_TYPE(py(object))->tp_name);
        return nullptr;
    }
    return iterator;
}

extern "C" int32_t fn_clbk_ucol_object_length(ClrPyObject object) {
    PyCallbackLock lock;
    return length_as_int32(PyObject_Size(py(object)));
}

extern "C" ClrPyObject* fn_clbk_ucol_create_fast_list(int32_t count, ClrPyObject* out_list) {
    PyCallbackLock lock;
    return create_list_of(count, out_list);
}

extern "C" ClrPyObject* fn_clbk_ucol_create_fast_longlist(intptr_t count, ClrPyObject* out_list) {
    PyCallbackLock lock;
    return create_list_of(count, out_list);
}
