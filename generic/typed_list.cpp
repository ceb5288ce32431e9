// The typed list protocol, written once over the record of an element id:
// reading, writing, the positional methods, concatenation and the in-place
// operators of every API collection class.
//
// Each operation that needs the length asks it once, first. Python lists and
// tuples handed in are read from a snapshot that this code alone holds, so
// Python code that runs meanwhile (converters, .NET calling back, finalizers)
// cannot pull items out from under it.
#include "typed_list.h"

#include "../runtime/core/arg_count.h"
#include "../runtime/objects/disposed_objects.h"
#include "../runtime/interop/interop_types.h"
#include "../runtime/objects/object_base.h"
#include "../runtime/protocol/list_protocol.h"
#include "../runtime/protocol/slice_items.h"

namespace {

ClrHandle handle_of(PyObject* self) { return fn_handle_of(self); }

// A status other than 0, 1 and 2 means .NET raised; should it not have, the
// caller still fails with an error rather than with nothing set.
void ensure_error(int32_t status, const char* member) {
    if (!PyErr_Occurred())
        PyErr_Format(PyExc_SystemError, "%s answered the unknown status %d", member, static_cast<int>(status));
}

bool convert(const PyTypedElement& e, PyObject* value, ClrHandle* element) {
    *element = nullptr;
    return e.to_clr(value, element) != 0;
}

// A handle that came back beside a .NET error: released, and the error kept.
PyObject* released(ClrHandle element) {
    if (element) fn_release_clr_handle(element);
    return nullptr;
}

// One element by a position inside the list, converted; null on failure.
PyObject* read_nocheck(const PyTypedElement& e, PyObject* self, Py_ssize_t position) {
    ClrHandle element = e.list().sq_item_nocheck(handle_of(self), static_cast<int32_t>(position));
    if (PyErr_Occurred()) {
        if (element) fn_release_clr_handle(element);
        return nullptr;
    }
    return e.to_py(element);
}

// Fills slots [0, count) of `list` with the elements at start, start + step, ...
bool read_run(const PyTypedElement& e, PyObject* self, PyObject* list, Py_ssize_t start, Py_ssize_t step,
              Py_ssize_t count) {
    for (Py_ssize_t k = 0; k < count; ++k) {
        PyObject* item = read_nocheck(e, self, start + k * step);
        if (!item) return false;
        PyList_SET_ITEM(list, k, item);
    }
    return true;
}

// A new list of `length + extra` slots whose first `length` hold the own
// elements; the other slots are empty until the caller fills them.
PyObject* own_elements(const PyTypedElement& e, PyObject* self, Py_ssize_t length, Py_ssize_t extra) {
    PyObject* list = PyList_New(length + extra);
    if (list && !read_run(e, self, list, 0, 1, length)) Py_CLEAR(list);
    return list;
}

bool exact_list_or_tuple(PyObject* value) { return PyList_CheckExact(value) || PyTuple_CheckExact(value); }

bool sized_sequence(PyObject* value) {
    PySequenceMethods* methods = Py_TYPE(value)->tp_as_sequence;
    return PySequence_Check(value) && methods && methods->sq_length;
}

// A private snapshot of an exact list or tuple: a tuple cannot change, a
// list is copied.
PyObject* snapshot_of(PyObject* value) {
    if (PyTuple_CheckExact(value)) {
        Py_INCREF(value);
        return value;
    }
    return PyList_GetSlice(value, 0, PY_SSIZE_T_MAX);
}

// The sequence's size; a negative size without an error counts as empty.
Py_ssize_t size_of(PyObject* value) {
    Py_ssize_t size = PySequence_Size(value);
    if (size < 0 && !PyErr_Occurred()) size = 0;
    return size;
}

// A wrapped .NET object as the source record of a bulk member. Only objects
// of this module's wrapper layout qualify: a marker alone says nothing about
// where, or whether, a handle is stored.
bool wrapped_source(PyObject* value, VariantArg* record) {
    int kind = 0;
    if (!fn_is_this_module_clr_instance(value, &kind)) return false;
    record->kind = kind;
    record->reserved = 0;
    record->value = fn_handle_of(value);
    return true;
}

// Stores the items of a snapshot (tuple or list) at start, start + step, ...
// once every one of them has converted.
int store_items(const PyTypedElement& e, PyObject* self, PyObject* items, Py_ssize_t start, Py_ssize_t step) {
    std::vector<ClrHandle> elements;
    auto convert_one = [&e](PyObject* item, ClrHandle* element) { return convert(e, item, element); };
    if (!fn_convert_slice_items(items, static_cast<ClrHandle>(nullptr), convert_one, elements)) return -1;
    for (size_t k = 0; k < elements.size(); ++k) {
        Py_ssize_t position = start + static_cast<Py_ssize_t>(k) * step;
        e.list().sq_ssitem_nocheck(handle_of(self), static_cast<int32_t>(position), elements[k]);
        if (PyErr_Occurred()) return -1;
    }
    return 0;
}

int refuse_size(Py_ssize_t size, Py_ssize_t count) {
    PyErr_Format(PyExc_ValueError, "attempt to assign sequence of size %zd to extended slice of size %zd", size, count);
    return -1;
}

int delete_slice(const PyTypedElement& e, PyObject* self, Py_ssize_t start, Py_ssize_t step, Py_ssize_t count) {
    // Walk from the highest position down, so that removing one shifts none
    // still to be removed.
    if (step > 0) {
        start += step * (count - 1);
        step = -step;
    }
    if (start < 0) start = 0;
    // With one position or none the step is never used; a step beyond 32
    // bits must not reach .NET as some other number.
    if (count <= 1) step = -1;
    e.list().mp_remove(handle_of(self), static_cast<int32_t>(start), static_cast<int32_t>(count),
                       static_cast<int32_t>(step));
    return PyErr_Occurred() ? -1 : 0;
}

int store_slice(const PyTypedElement& e, PyObject* self, PyObject* value, Py_ssize_t start, Py_ssize_t step,
                Py_ssize_t count) {
    if (exact_list_or_tuple(value)) {
        PyObject* items = snapshot_of(value);
        if (!items) return -1;
        int result = PySequence_Fast_GET_SIZE(items) != count ? refuse_size(PySequence_Fast_GET_SIZE(items), count)
                                                               : store_items(e, self, items, start, step);
        Py_DECREF(items);
        return result;
    }
    if (!sized_sequence(value)) {
        PyErr_SetString(PyExc_TypeError, "must assign iterable to extended slice");
        return -1;
    }
    Py_ssize_t size = size_of(value);
    if (size < 0) return -1;
    if (size != count) return refuse_size(size, count);
    VariantArg source{0, 0, nullptr};
    bool wrapped = wrapped_source(value, &source);
    if (wrapped) {
        int32_t done = e.list().mp_subscript(handle_of(self), &source, static_cast<int32_t>(start),
                                             static_cast<int32_t>(count), static_cast<int32_t>(count <= 1 ? 1 : step));
        if (PyErr_Occurred()) return -1;
        if (done == 1) return 0;
    }
    if (count == 0) return 0;
    // Read whole first: the source may be this very list (c[::-1] = c), and
    // no item is stored before all have converted.
    PyObject* items = fn_fetch_slice_items(value, count);
    if (!items) return -1;
    int result = store_items(e, self, items, start, step);
    Py_DECREF(items);
    return result;
}

// The wrapper of the element to pop, made before .NET removes anything:
// once the element is out of the list, nothing may fail any more.
PyObject* wrapper_for_pop(const PyTypedElement& e) {
    PyObject* no_args = PyTuple_New(0);
    if (!no_args) return nullptr;
    PyObject* object = e.type->tp_new(e.type, no_args, nullptr);
    Py_DECREF(no_args);
    if (object && PyErr_Occurred()) Py_CLEAR(object);
    if (!object && !PyErr_Occurred())
        PyErr_Format(PyExc_SystemError, "allocating a '%.100s' wrapper failed", e.type->tp_name);
    return object;
}

PyObject* popped(PyObject* wrapper, ClrHandle element) {
    if (!element) {
        Py_DECREF(wrapper);
        Py_RETURN_NONE;
    }
    reinterpret_cast<PyClrObject*>(wrapper)->handle = element;
    return wrapper;
}

enum class OperandKind { ListOrTuple, Sized, Iterable, None };

OperandKind kind_of(PyObject* value) {
    if (exact_list_or_tuple(value)) return OperandKind::ListOrTuple;
    if (sized_sequence(value)) return OperandKind::Sized;
    if (PyShlObject_HasIter(value)) return OperandKind::Iterable;
    return OperandKind::None;
}

PyObject* refuse_operand() {
    PyErr_SetString(PyExc_ValueError, "argument must be iterable or sequence");
    return nullptr;
}

PyObject* iterator_of(PyObject* value) {
    PyObject* iterator = PyObject_GetIter(value);
    if (!iterator && !PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, "argument must be iterable");
    return iterator;
}

bool append_one(const PyTypedElement& e, PyObject* self, PyObject* item) {
    PyObject* result = fn_gn_icol_append(e, self, item);
    Py_XDECREF(result);
    return result != nullptr;
}

}  // namespace

// ---- reading -------------------------------------------------------------------
PyObject* fn_gn_ilist_sq_item(const PyTypedElement& e, PyObject* self, Py_ssize_t index) {
    if (fn_refuse_disposed(self)) return nullptr;
    if (!fn_check_index_int32(index)) return nullptr;
    ClrHandle element = nullptr;
    int32_t status = e.list().sq_item(handle_of(self), static_cast<int32_t>(index), &element);
    if (PyErr_Occurred()) return released(element);
    if (status == 0) return e.to_py(element);
    if (status == 2) {
        PyErr_SetString(PyExc_IndexError, "list index out of range");
    } else {
        ensure_error(status, "SqGetItem");
    }
    return nullptr;
}

PyObject* fn_gn_ilist_mp_subscript(const PyTypedElement& e, PyObject* self, PyObject* key) {
    if (fn_refuse_disposed(self)) return nullptr;
    Py_ssize_t length = fn_gn_icol_sq_length(e, self);
    if (length < 0) return nullptr;
    if (PyIndex_Check(key)) {
        Py_ssize_t index = PyNumber_AsSsize_t(key, PyExc_IndexError);
        if (index == -1 && PyErr_Occurred()) return nullptr;
        if (index < 0) index += length;
        return fn_gn_ilist_sq_item(e, self, index);
    }
    if (PySlice_Check(key)) {
        Py_ssize_t start, stop, step;
        if (PySlice_Unpack(key, &start, &stop, &step) < 0) return nullptr;
        Py_ssize_t count = PySlice_AdjustIndices(length, &start, &stop, step);
        if (count <= 0) return PyList_New(0);
        PyObject* list = PyList_New(count);
        if (list && !read_run(e, self, list, start, step, count)) Py_CLEAR(list);
        return list;
    }
    PyErr_Format(PyExc_TypeError, "list indices must be integers or slices, not %.200s", Py_TYPE(key)->tp_name);
    return nullptr;
}

PyObject* fn_gn_ilist_sq_repeat(const PyTypedElement& e, PyObject* self, Py_ssize_t count) {
    if (fn_refuse_disposed(self)) return nullptr;
    Py_ssize_t length = fn_gn_icol_sq_length(e, self);
    if (length < 0) return nullptr;
    if (count <= 0 || length == 0) return PyList_New(0);
    if (length > PY_SSIZE_T_MAX / count || length * count > PY_SSIZE_T_MAX / static_cast<Py_ssize_t>(sizeof(PyObject*)))
        return PyErr_NoMemory();
    PyObject* list = PyList_New(length * count);
    if (!list) return nullptr;
    for (Py_ssize_t i = 0; i < length; ++i) {
        PyObject* item = read_nocheck(e, self, i);
        if (!item) {
            Py_DECREF(list);
            return nullptr;
        }
        PyList_SET_ITEM(list, i, item);
        for (Py_ssize_t r = 1; r < count; ++r) {
            Py_INCREF(item);
            PyList_SET_ITEM(list, i + r * length, item);
        }
    }
    return list;
}

PyObject* fn_gn_ilist_copy(const PyTypedElement& e, PyObject* self) { return fn_gn_ilist_sq_repeat(e, self, 1); }

// ---- writing ---------------------------------------------------------------------
int fn_gn_ilist_sq_ssitem(const PyTypedElement& e, PyObject* self, Py_ssize_t index, PyObject* value) {
    if (fn_refuse_disposed(self)) return -1;
    if (!fn_check_index_int32(index)) return -1;
    int32_t status;
    if (!value) {
        status = e.list().remove_at(handle_of(self), static_cast<int32_t>(index));
    } else {
        ClrHandle element;
        if (!convert(e, value, &element)) return -1;
        status = e.list().sq_ssitem(handle_of(self), static_cast<int32_t>(index), element);
    }
    if (PyErr_Occurred()) return -1;
    if (status == 0) return 0;
    if (status == 2) {
        PyErr_SetString(PyExc_IndexError, "list index out of range");
    } else {
        ensure_error(status, value ? "SqSetItem" : "RemoveAt");
    }
    return -1;
}

int fn_gn_ilist_mp_ssubscript(const PyTypedElement& e, PyObject* self, PyObject* key, PyObject* value) {
    if (fn_refuse_disposed(self)) return -1;
    Py_ssize_t length = fn_gn_icol_sq_length(e, self);
    if (length < 0) return -1;
    if (PyIndex_Check(key)) {
        Py_ssize_t index = PyNumber_AsSsize_t(key, PyExc_IndexError);
        if (index == -1 && PyErr_Occurred()) return -1;
        if (index < 0) index += length;
        return fn_gn_ilist_sq_ssitem(e, self, index, value);
    }
    if (PySlice_Check(key)) {
        Py_ssize_t start, stop, step;
        if (PySlice_Unpack(key, &start, &stop, &step) < 0) return -1;
        Py_ssize_t count = PySlice_AdjustIndices(length, &start, &stop, step);
        return value ? store_slice(e, self, value, start, step, count) : delete_slice(e, self, start, step, count);
    }
    PyErr_Format(PyExc_TypeError, "list indices must be integers or slices, not %.200s", Py_TYPE(key)->tp_name);
    return -1;
}

// ---- insert, pop, index -------------------------------------------------------------
PyObject* fn_gn_ilist_insert(const PyTypedElement& e, PyObject* self, PyObject* args) {
    if (fn_refuse_disposed(self)) return nullptr;
    Py_ssize_t index;
    ClrHandle element = nullptr;
    if (!PyArg_ParseTuple(args, "nO&", &index, e.to_clr, &element) || !fn_check_index_int32(index)) return nullptr;
    e.list().insert(handle_of(self), static_cast<int32_t>(index), element);
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
}

PyObject* fn_gn_ilist_pop(const PyTypedElement& e, PyObject* self, PyObject* args) {
    if (fn_refuse_disposed(self)) return nullptr;
    Py_ssize_t given = PyTuple_GET_SIZE(args);
    if (fn_check_args_count_out_of_range(given, "pop", 0, 1)) return nullptr;
    // None asks for the default, the last element, as no argument does.
    int32_t argc = given == 1 && PyTuple_GET_ITEM(args, 0) != Py_None ? 1 : 0;
    Py_ssize_t index = 0;
    if (argc == 1 && (!fn_conv_py_optional_to_ssize_t(args, &index) || !fn_check_index_int32(index))) return nullptr;
    PyObject* wrapper = wrapper_for_pop(e);
    if (!wrapper) return nullptr;
    ClrHandle element = nullptr;
    int32_t status = e.list().pop(handle_of(self), argc, static_cast<int32_t>(index), &element);
    if (status == 0 && !PyErr_Occurred()) return popped(wrapper, element);
    Py_DECREF(wrapper);
    if (PyErr_Occurred()) return released(element);
    switch (status) {
    case 1:
        PyErr_SetString(PyExc_IndexError, "pop from empty list");
        return nullptr;
    case 2:
        PyErr_SetString(PyExc_IndexError, "pop index out of range");
        return nullptr;
    default:
        ensure_error(status, "Pop");
        return nullptr;
    }
}

PyObject* fn_gn_ilist_index(const PyTypedElement& e, PyObject* self, PyObject* args) {
    if (fn_refuse_disposed(self)) return nullptr;
    Py_ssize_t given = PyTuple_GET_SIZE(args);
    Py_ssize_t start = 0, stop = 0;
    ClrHandle element = nullptr;
    if (!PyArg_ParseTuple(args, "O&|nn", e.to_clr, &element, &start, &stop) || !fn_check_index_int32(start) ||
        !fn_check_index_int32(stop))
        return nullptr;
    int32_t position = e.list().index_by(handle_of(self), given > 1 ? 1 : 0, static_cast<int32_t>(start),
                                         given > 2 ? 1 : 0, static_cast<int32_t>(stop), element);
    if (PyErr_Occurred()) return nullptr;
    if (position < 0) {
        PyErr_SetString(PyExc_ValueError, "value is not in list");
        return nullptr;
    }
    return PyLong_FromLong(position);
}

// ---- count, sort, reverse -------------------------------------------------------------
PyObject* fn_gn_ilist_count(const PyTypedElement& e, PyObject* self, PyObject* value) {
    if (fn_refuse_disposed(self)) return nullptr;
    ClrHandle element;
    if (!convert(e, value, &element)) return nullptr;
    int32_t count = e.list().count_of(handle_of(self), element);
    if (PyErr_Occurred()) return nullptr;
    return PyLong_FromLong(count);
}

PyObject* fn_gn_ilist_sort(const PyTypedElement& e, PyObject* self, PyObject* args, PyObject* kwargs) {
    if (fn_refuse_disposed(self)) return nullptr;
    static const char* keywords[] = {"key", "reverse", nullptr};
    PyObject* key = nullptr;
    int reversed = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|Op", const_cast<char**>(keywords), &key, &reversed))
        return nullptr;
    if (key && key != Py_None) {
        PyErr_SetString(PyExc_ValueError, "custom sorting key is not supported");
        return nullptr;
    }
    e.list().sort(handle_of(self), reversed ? 1 : 0);
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
}

PyObject* fn_gn_ilist_reverse(const PyTypedElement& e, PyObject* self) {
    if (fn_refuse_disposed(self)) return nullptr;
    e.list().reverse(handle_of(self));
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
}

// ---- concatenation and growth ------------------------------------------------------------
PyObject* fn_gn_ilist_sq_concat(const PyTypedElement& e, PyObject* self, PyObject* other) {
    if (fn_refuse_disposed(self)) return nullptr;
    Py_ssize_t length = fn_gn_icol_sq_length(e, self);
    if (length < 0) return nullptr;
    switch (kind_of(other)) {
    case OperandKind::ListOrTuple: {
        PyObject* items = snapshot_of(other);
        if (!items) return nullptr;
        Py_ssize_t count = PySequence_Fast_GET_SIZE(items);
        PyObject* list = own_elements(e, self, length, count);
        if (list) {
            for (Py_ssize_t j = 0; j < count; ++j) {
                PyObject* item = PySequence_Fast_GET_ITEM(items, j);
                Py_INCREF(item);
                PyList_SET_ITEM(list, length + j, item);
            }
        }
        Py_DECREF(items);
        return list;
    }
    case OperandKind::Sized: {
        Py_ssize_t count = size_of(other);
        if (count < 0) return nullptr;
        PyObject* list = own_elements(e, self, length, count);
        for (Py_ssize_t j = 0; list && j < count; ++j) {
            PyObject* item = PySequence_GetItem(other, j);
            if (!item) {
                Py_CLEAR(list);
                break;
            }
            PyList_SET_ITEM(list, length + j, item);
        }
        return list;
    }
    case OperandKind::Iterable: {
        PyObject* list = own_elements(e, self, length, 0);
        if (!list) return nullptr;
        PyObject* iterator = iterator_of(other);
        if (!iterator) {
            Py_DECREF(list);
            return nullptr;
        }
        PyObject* item;
        while ((item = PyIter_Next(iterator))) {
            int appended = PyList_Append(list, item);
            Py_DECREF(item);
            if (appended < 0) break;
        }
        Py_DECREF(iterator);
        if (PyErr_Occurred()) Py_CLEAR(list);
        return list;
    }
    case OperandKind::None:
        break;
    }
    return refuse_operand();
}

PyObject* fn_gn_ilist_extend(const PyTypedElement& e, PyObject* self, PyObject* other) {
    if (fn_refuse_disposed(self)) return nullptr;
    VariantArg source{0, 0, nullptr};
    if (wrapped_source(other, &source)) {
        int32_t done = e.list().sq_inplace_concat(handle_of(self), &source);
        if (PyErr_Occurred()) return nullptr;
        if (done == 1) Py_RETURN_NONE;
    }
    switch (kind_of(other)) {
    case OperandKind::ListOrTuple: {
        PyObject* items = snapshot_of(other);
        if (!items) return nullptr;
        bool ok = true;
        for (Py_ssize_t j = 0; ok && j < PySequence_Fast_GET_SIZE(items); ++j)
            ok = append_one(e, self, PySequence_Fast_GET_ITEM(items, j));
        Py_DECREF(items);
        if (!ok) return nullptr;
        Py_RETURN_NONE;
    }
    case OperandKind::Sized: {
        // Read once, first: extending a list by itself appends what it held.
        Py_ssize_t count = size_of(other);
        if (count < 0) return nullptr;
        for (Py_ssize_t j = 0; j < count; ++j) {
            PyObject* item = PySequence_GetItem(other, j);
            if (!item) return nullptr;
            bool ok = append_one(e, self, item);
            Py_DECREF(item);
            if (!ok) return nullptr;
        }
        Py_RETURN_NONE;
    }
    case OperandKind::Iterable: {
        PyObject* iterator = iterator_of(other);
        if (!iterator) return nullptr;
        PyObject* item;
        bool ok = true;
        while (ok && (item = PyIter_Next(iterator))) {
            ok = append_one(e, self, item);
            Py_DECREF(item);
        }
        Py_DECREF(iterator);
        if (!ok || PyErr_Occurred()) return nullptr;
        Py_RETURN_NONE;
    }
    case OperandKind::None:
        break;
    }
    return refuse_operand();
}

PyObject* fn_gn_ilist_sq_inplace_concat(const PyTypedElement& e, PyObject* self, PyObject* other) {
    if (fn_refuse_disposed(self)) return nullptr;
    PyObject* result = fn_gn_ilist_extend(e, self, other);
    if (!result) return nullptr;
    Py_DECREF(result);
    Py_INCREF(self);
    return self;
}

PyObject* fn_gn_ilist_sq_inplace_repeat(const PyTypedElement& e, PyObject* self, Py_ssize_t count) {
    if (fn_refuse_disposed(self)) return nullptr;
    if (!fn_check_int32(count, "the value of 'count'")) return nullptr;
    e.list().sq_inplace_repeat(handle_of(self), static_cast<int32_t>(count));
    if (PyErr_Occurred()) return nullptr;
    Py_INCREF(self);
    return self;
}
