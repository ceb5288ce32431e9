// The Python list protocol over the .NET list-like facades. One set of
// functions serves the collection, list, array and array-list wrappers; a
// kind tells which facade answers and how the flavours differ.
#pragma once

#include <Python.h>

#include <cstdint>

#include "../core/int32_range.h"
#include "../interop/interop_hosts.h"

struct PyListKind {
    enum Flavour { Collection, List, Array, ArrayList };
    Flavour flavour;
    PyInteropHost::Kind members;  // the facade of the element members
    PyInteropHost::Kind length;   // the facade that tells the length
};

extern const PyListKind kPyListKindICol;
extern const PyListKind kPyListKindIList;
extern const PyListKind kPyListKindArray;
extern const PyListKind kPyListKindArrList;

Py_ssize_t fn_list_length(const PyListKind& k, PyObject* self);
PyObject* fn_list_length_property(const PyListKind& k, PyObject* self);
int fn_list_contains(const PyListKind& k, PyObject* self, PyObject* value);
PyObject* fn_list_contains_method(const PyListKind& k, PyObject* self, PyObject* value);
PyObject* fn_list_count(const PyListKind& k, PyObject* self, PyObject* value);
PyObject* fn_list_concat(const PyListKind& k, PyObject* self, PyObject* other);
// Appends what an iterable yields to `list`, which it takes over: the list,
// or null with the error (ValueError "argument must be iterable" when it
// gives no iterator) and the list released.
PyObject* fn_list_append_iterated(PyObject* list, PyObject* iterable);
PyObject* fn_list_repeat(const PyListKind& k, PyObject* self, Py_ssize_t count);
PyObject* fn_list_item(const PyListKind& k, PyObject* self, Py_ssize_t index);
int fn_list_ass_item(const PyListKind& k, PyObject* self, Py_ssize_t index, PyObject* value);
PyObject* fn_list_subscript(const PyListKind& k, PyObject* self, PyObject* key);
int fn_list_ass_subscript(const PyListKind& k, PyObject* self, PyObject* key, PyObject* value);
PyObject* fn_list_inplace_concat(const PyListKind& k, PyObject* self, PyObject* other);
PyObject* fn_list_inplace_repeat(const PyListKind& k, PyObject* self, Py_ssize_t count);
PyObject* fn_list_append(const PyListKind& k, PyObject* self, PyObject* value);
PyObject* fn_list_insert(const PyListKind& k, PyObject* self, PyObject* args);
PyObject* fn_list_extend(const PyListKind& k, PyObject* self, PyObject* iterable);
PyObject* fn_list_remove(const PyListKind& k, PyObject* self, PyObject* value);
PyObject* fn_list_pop(const PyListKind& k, PyObject* self, PyObject* args);
PyObject* fn_list_clear(const PyListKind& k, PyObject* self);
PyObject* fn_list_index(const PyListKind& k, PyObject* self, PyObject* args);
PyObject* fn_list_sort(const PyListKind& k, PyObject* self, PyObject* args, PyObject* kwds);
PyObject* fn_list_reverse(const PyListKind& k, PyObject* self);
PyObject* fn_list_copy(const PyListKind& k, PyObject* self);

// The 32-bit test of every index that crosses to .NET; OverflowError naming
// the index where it does not fit.
inline bool fn_check_index_int32(Py_ssize_t index) { return fn_check_int32(index, "the index"); }
