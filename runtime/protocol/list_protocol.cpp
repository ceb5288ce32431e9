// Reading, concatenation, repetition and membership of the list protocol.
#include "list_protocol.h"

#include "../objects/object_args.h"
#include "../objects/object_base.h"

const PyListKind kPyListKindICol = {PyListKind::Collection, PyInteropHost::ICol, PyInteropHost::ICol};
const PyListKind kPyListKindIList = {PyListKind::List, PyInteropHost::IList, PyInteropHost::ICol};
const PyListKind kPyListKindArray = {PyListKind::Array, PyInteropHost::Array, PyInteropHost::Array};
const PyListKind kPyListKindArrList = {PyListKind::ArrayList, PyInteropHost::ArrList, PyInteropHost::ArrList};

namespace {

const PyInteropListMembers& members(const PyListKind& k) { return PyInteropHost::get(k.members).list; }

// Element k of the list by position; a new reference or null.
PyObject* element_at(const PyListKind& k, PyObject* self, Py_ssize_t i) {
    PyObject* item = static_cast<PyObject*>(members(k).sq_getitem_nocheck(fn_handle_of(self), static_cast<int32_t>(i)));
    if (PyErr_Occurred()) {
        Py_XDECREF(item);
        return nullptr;
    }
    if (!item) PyErr_SetString(PyExc_SystemError, "the list gave no element");
    return item;
}

// Fills slots [0, n) of `list` with the collection's elements: by position,
// or for a plain collection by enumerating it against its length.
bool read_elements(const PyListKind& k, PyObject* self, Py_ssize_t n, PyObject* list) {
    if (k.flavour != PyListKind::Collection) {
        for (Py_ssize_t i = 0; i < n; ++i) {
            PyObject* item = element_at(k, self, i);
            if (!item) return false;
            PyList_SET_ITEM(list, i, item);
        }
        return true;
    }
    PyObject* iterator = PyObject_GetIter(self);
    if (!iterator) {
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, "the collection was modified during the operation");
        return false;
    }
    Py_ssize_t i = 0;
    PyObject* item;
    bool ok = true;
    while ((item = PyIter_Next(iterator))) {
        if (i >= n) {
            Py_DECREF(item);
            ok = false;
            break;
        }
        PyList_SET_ITEM(list, i++, item);
    }
    Py_DECREF(iterator);
    if (PyErr_Occurred()) return false;
    if (!ok || i != n) {
        PyErr_SetString(PyExc_ValueError, "argument must be iterable or sequence");
        return false;
    }
    return true;
}

// A new list of n + extra slots, the first n the collection's elements.
// Empty slots exist only while the list is private to this function and
// its callers, which fill them all before handing the list out.
PyObject* snapshot(const PyListKind& k, PyObject* self, Py_ssize_t n, Py_ssize_t extra) {
    PyObject* list = PyList_New(n + extra);
    if (list && !read_elements(k, self, n, list)) Py_CLEAR(list);
    return list;
}

bool convert(PyObject* value, VariantArg* record) {
    *record = VariantArg{0, 0, nullptr};
    return fn_conv_py_variant_to_clr_variant(value, record) != 0;
}

}  // namespace

Py_ssize_t fn_list_length(const PyListKind& k, PyObject* self) {
    int32_t length = PyInteropHost::get(k.length).list.sq_length(fn_handle_of(self));
    if (PyErr_Occurred()) return -1;
    if (length < 0) {
        PyErr_SetString(PyExc_SystemError, "the collection reported a negative length");
        return -1;
    }
    return length;
}

PyObject* fn_list_length_property(const PyListKind& k, PyObject* self) {
    Py_ssize_t length = fn_list_length(k, self);
    return length < 0 ? nullptr : PyLong_FromSsize_t(length);
}

int fn_list_contains(const PyListKind& k, PyObject* self, PyObject* value) {
    VariantArg record;
    if (!convert(value, &record)) return -1;
    int32_t found = members(k).sq_contains(fn_handle_of(self), &record);
    if (PyErr_Occurred()) return -1;
    return found != 0;
}

PyObject* fn_list_contains_method(const PyListKind& k, PyObject* self, PyObject* value) {
    int found = fn_list_contains(k, self, value);
    return found < 0 ? nullptr : PyBool_FromLong(found);
}

PyObject* fn_list_count(const PyListKind& k, PyObject* self, PyObject* value) {
    VariantArg record;
    if (!convert(value, &record)) return nullptr;
    int32_t count = members(k).count_of(fn_handle_of(self), &record);
    if (PyErr_Occurred()) return nullptr;
    return PyLong_FromLong(count);
}

PyObject* fn_list_concat(const PyListKind& k, PyObject* self, PyObject* other) {
    Py_ssize_t n = fn_list_length(k, self);
    if (n < 0) return nullptr;
    bool exact = PyList_CheckExact(other) || PyTuple_CheckExact(other);
    bool sized = !exact && PySequence_Check(other) && Py_TYPE(other)->tp_as_sequence->sq_length;
    if (!exact && !sized && !Py_TYPE(other)->tp_iter && !PySequence_Check(other)) {
        PyErr_SetString(PyExc_ValueError, "argument must be iterable or sequence");
        return nullptr;
    }
    Py_ssize_t extra = 0;
    if (exact) extra = PySequence_Fast_GET_SIZE(other);
    else if (sized && (extra = PySequence_Size(other)) < 0) return nullptr;
    PyObject* list = snapshot(k, self, n, extra);
    if (!list) return nullptr;
    for (Py_ssize_t j = 0; j < extra; ++j) {
        PyObject* item = exact ? PySequence_Fast_GET_ITEM(other, j) : PySequence_GetItem(other, j);
        if (!item) {
            Py_DECREF(list);
            return nullptr;
        }
        if (exact) Py_INCREF(item);
        PyList_SetItem(list, n + j, item);
    }
    if (exact || sized) return list;
    return fn_list_append_iterated(list, other);
}

PyObject* fn_list_append_iterated(PyObject* list, PyObject* iterable) {
    PyObject* iterator = PyObject_GetIter(iterable);
    if (!iterator) {
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, "argument must be iterable");
        Py_DECREF(list);
        return nullptr;
    }
    PyObject* item;
    while ((item = PyIter_Next(iterator))) {
        int status = PyList_Append(list, item);
        Py_DECREF(item);
        if (status < 0) break;
    }
    Py_DECREF(iterator);
    if (PyErr_Occurred()) Py_CLEAR(list);
    return list;
}

PyObject* fn_list_repeat(const PyListKind& k, PyObject* self, Py_ssize_t count) {
    Py_ssize_t n = fn_list_length(k, self);
    if (n < 0) return nullptr;
    if (count <= 0 || n == 0) return PyList_New(0);
    if (n > PY_SSIZE_T_MAX / count) return PyErr_NoMemory();
    PyObject* once = snapshot(k, self, n, 0);
    if (!once || count == 1) return once;
    PyObject* list = PyList_New(n * count);
    if (!list) {
        Py_DECREF(once);
        return nullptr;
    }
    for (Py_ssize_t copy = 0; copy < count; ++copy)
        for (Py_ssize_t i = 0; i < n; ++i) {
            PyObject* item = PyList_GET_ITEM(once, i);
            Py_INCREF(item);
            PyList_SET_ITEM(list, copy * n + i, item);
        }
    Py_DECREF(once);
    return list;
}

PyObject* fn_list_item(const PyListKind& k, PyObject* self, Py_ssize_t index) {
    if (!fn_check_index_int32(index)) return nullptr;
    ClrPyObject item = nullptr;
    int32_t status = members(k).sq_getitem(fn_handle_of(self), static_cast<int32_t>(index), &item);
    if (PyErr_Occurred() || status != 0) {
        Py_XDECREF(static_cast<PyObject*>(item));
        if (status == 2 && !PyErr_Occurred()) PyErr_SetString(PyExc_IndexError, "list index out of range");
        else if (!PyErr_Occurred()) PyErr_Format(PyExc_SystemError, "the list failed with status %d", status);
        return nullptr;
    }
    return static_cast<PyObject*>(item);
}

PyObject* fn_list_subscript(const PyListKind& k, PyObject* self, PyObject* key) {
    Py_ssize_t n = fn_list_length(k, self);
    if (n < 0) return nullptr;
    if (PyIndex_Check(key)) {
        Py_ssize_t index = PyNumber_AsSsize_t(key, PyExc_IndexError);
        if (index == -1 && PyErr_Occurred()) return nullptr;
        if (index < 0) index += n;
        return fn_list_item(k, self, index);
    }
    if (Py_TYPE(key) == &PySlice_Type) {
        Py_ssize_t start, stop, step;
        if (PySlice_Unpack(key, &start, &stop, &step) < 0) return nullptr;
        Py_ssize_t m = PySlice_AdjustIndices(n, &start, &stop, step);
        if (m <= 0) return PyList_New(0);
        PyObject* list = PyList_New(m);
        if (!list) return nullptr;
        for (Py_ssize_t j = 0; j < m; ++j) {
            PyObject* item = element_at(k, self, start + j * step);
            if (!item) {
                Py_DECREF(list);
                return nullptr;
            }
            PyList_SET_ITEM(list, j, item);
        }
        return list;
    }
    PyErr_Format(PyExc_TypeError, "list indices must be integers or slices, not %.200s", Py_TYPE(key)->tp_name);
    return nullptr;
}
