// Slot and method functions of one list kind, for the type tables.
#pragma once

#include "list_protocol.h"

template <const PyListKind& K>
struct PyListSlots {
    static Py_ssize_t length(PyObject* s) { return fn_list_length(K, s); }
    static PyObject* length_property(PyObject* s, void*) { return fn_list_length_property(K, s); }
    static PyObject* concat(PyObject* s, PyObject* o) { return fn_list_concat(K, s, o); }
    static PyObject* repeat(PyObject* s, Py_ssize_t n) { return fn_list_repeat(K, s, n); }
    static PyObject* item(PyObject* s, Py_ssize_t i) { return fn_list_item(K, s, i); }
    static int ass_item(PyObject* s, Py_ssize_t i, PyObject* v) { return fn_list_ass_item(K, s, i, v); }
    static int contains(PyObject* s, PyObject* v) { return fn_list_contains(K, s, v); }
    static PyObject* inplace_concat(PyObject* s, PyObject* o) { return fn_list_inplace_concat(K, s, o); }
    static PyObject* inplace_repeat(PyObject* s, Py_ssize_t n) { return fn_list_inplace_repeat(K, s, n); }
    static PyObject* subscript(PyObject* s, PyObject* key) { return fn_list_subscript(K, s, key); }
    static int ass_subscript(PyObject* s, PyObject* key, PyObject* v) { return fn_list_ass_subscript(K, s, key, v); }
    static PyObject* append(PyObject* s, PyObject* v) { return fn_list_append(K, s, v); }
    static PyObject* insert(PyObject* s, PyObject* a) { return fn_list_insert(K, s, a); }
    static PyObject* extend(PyObject* s, PyObject* v) { return fn_list_extend(K, s, v); }
    static PyObject* remove(PyObject* s, PyObject* v) { return fn_list_remove(K, s, v); }
    static PyObject* pop(PyObject* s, PyObject* a) { return fn_list_pop(K, s, a); }
    static PyObject* clear(PyObject* s, PyObject*) { return fn_list_clear(K, s); }
    static PyObject* index(PyObject* s, PyObject* a) { return fn_list_index(K, s, a); }
    static PyObject* count(PyObject* s, PyObject* v) { return fn_list_count(K, s, v); }
    static PyObject* contains_method(PyObject* s, PyObject* v) { return fn_list_contains_method(K, s, v); }
    static PyObject* sort(PyObject* s, PyObject* a, PyObject* k) { return fn_list_sort(K, s, a, k); }
    static PyObject* reverse(PyObject* s, PyObject*) { return fn_list_reverse(K, s); }
    static PyObject* copy(PyObject* s, PyObject*) { return fn_list_copy(K, s); }
};
