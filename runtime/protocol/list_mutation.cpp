// Writing, deleting and the changing methods of the list protocol.
#include "../core/arg_count.h"
#include "../objects/handle_args.h"
#include "list_protocol.h"
#include "../core/markers.h"
#include "../objects/object_args.h"
#include "../objects/object_base.h"
#include "slice_items.h"

namespace {

// Picks the host's function table for this kind of list, so the code below can serve arrays, lists
// and array lists alike.
const PyInteropListMembers& members(const PyListKind& k) { return PyInteropHost::get(k.members).list; }

// Clears the record before converting, because callers pass in uninitialised ones. False means
// that an exception is set.
bool convert(PyObject* value, VariantArg* record) {
    *record = VariantArg{0, 0, nullptr};
    return fn_conv_py_variant_to_clr_variant(value, record) != 0;
}

// A pending error fails whatever the status; then 2 is out of range.
int status_result(int32_t status) {
    if (PyErr_Occurred()) return -1;
    if (status == 0) return 0;
    if (status == 2) PyErr_SetString(PyExc_IndexError, "list index out of range");
    else PyErr_Format(PyExc_SystemError, "the list failed with status %d", status);
    return -1;
}

// Ends calls whose host function gives no status to test, so that a pending exception is the one
// sign of failure.
PyObject* none_unless_error() {
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
}

// A wrapped .NET object or value: its kind and handle.
bool wrapper_record(PyObject* value, VariantArg* record) {
    // Kind is 0 for a class instance and 1 for a struct, which differs from the numbering used for
    // list elements. Callers take false as "not a wrapper" and carry on, so the fallback below
    // mustn't leave an exception set.
    destructor dealloc = Py_TYPE(value)->tp_dealloc;
    if (dealloc == wrapClrObject_tp_dealloc ||
        dealloc == wrapClrStruct_tp_dealloc) {
        record->kind = dealloc == wrapClrStruct_tp_dealloc ? 1 : 0;
        record->value = fn_handle_of(value);
        return true;
    }
    return fn_conv_py_obj_to_clr_gen_not_null_handle(value, record) != 0;
}

// Looks at the sequence slot itself, so a dict, which has its length in the mapping slots, doesn't
// qualify, and neither does a generator.
bool has_sequence_length(PyObject* object) {
    PySequenceMethods* sequence = Py_TYPE(object)->tp_as_sequence;
    return sequence && sequence->sq_length;
}

// Stores the items of a snapshot at start, start + step, ... once every one
// of them has converted.
int store_items(const PyListKind& k, PyObject* self, PyObject* items, Py_ssize_t start, Py_ssize_t step) {
    std::vector<VariantArg> records;
    // All items are converted before the first store, so an item of the wrong type leaves the list
    // unchanged.
    if (!fn_convert_slice_items(items, VariantArg{0, 0, nullptr}, convert, records)) return -1;
    for (size_t j = 0; j < records.size(); ++j) {
        // With start = 8 and step = -3 the items go to 8, 5 and 2.
        Py_ssize_t position = start + static_cast<Py_ssize_t>(j) * step;
        // This entry point does no bounds check. The positions are valid because the caller took
        // start and step from PySlice_AdjustIndices and made sure that there are as many items as
        // slice positions.
        members(k).sq_setitem_nocheck(fn_handle_of(self), static_cast<int32_t>(position), &records[j]);
        // A failure at this point leaves the items stored so far in place.
        if (PyErr_Occurred()) return -1;
    }
    return 0;
}

int refuse_size(Py_ssize_t size, Py_ssize_t m) {
    PyErr_Format(PyExc_ValueError, "attempt to assign sequence of size %zd to extended slice of size %zd", size, m);
    return -1;
}

// Replaces exactly m elements. A plain slice can't grow or shrink the list either: assigning three
// items to x[1:3] raises the ValueError with sizes 3 and 2.
int assign_slice(const PyListKind& k, PyObject* self, Py_ssize_t start, Py_ssize_t step, Py_ssize_t m,
                 PyObject* value) {
    PyObject* items = nullptr;
    if (PyList_CheckExact(value) || PyTuple_CheckExact(value)) {
        Py_ssize_t size = PySequence_Fast_GET_SIZE(value);
        if (size != m) return refuse_size(size, m);
        // A private copy: the items must live until the last is stored.
        items = PySequence_Tuple(value);
    } else {
        // A length is needed up front to compare with m, so a generator is refused.
        if (!PySequence_Check(value) || !has_sequence_length(value)) {
            PyErr_SetString(PyExc_TypeError, "must assign iterable to extended slice");
            return -1;
        }
        Py_ssize_t size = PySequence_Size(value);
        // A length function written in Python can raise, and its exception is passed on.
        if (size < 0) return -1;
        if (size != m) return refuse_size(size, m);
        VariantArg record = {0, 0, nullptr};
        // When the source is itself a .NET object, the host may copy the whole slice in one call.
        // A result other than 1 without an exception means it did not, and the items are then
        // fetched and stored one by one.
        if (wrapper_record(value, &record)) {
            int32_t done = members(k).mp_set_items(fn_handle_of(self), &record, static_cast<int32_t>(start),
                                                   static_cast<int32_t>(m), static_cast<int32_t>(step));
            if (PyErr_Occurred()) return -1;
            if (done == 1) return 0;
        }
        items = fn_fetch_slice_items(value, m);
    }
    if (!items) return -1;
    // The items are gathered before the first store, so assigning a list to a slice of itself
    // doesn't read elements that were already overwritten.
    int result = store_items(k, self, items, start, step);
    Py_DECREF(items);
    return result;
}

// The list facade takes a slice from its highest index downwards; the
// array-list facade takes a simple slice as its lowest index and step -1.
int delete_slice(const PyListKind& k, PyObject* self, Py_ssize_t start, Py_ssize_t step, Py_ssize_t m) {
    // Turns a rising slice around without changing which elements it covers. Deleting [1:8:3] from
    // ten elements means 1, 4 and 7: start = 1 and m = 3 become start = 7 and step = -3.
    if (step >= 1) {
        start += (m - 1) * step;
        step = -step;
    }
    // For an array list, [2:5] has become start 4 with step -1 above and is now moved to 4 - 3 + 1
    // = 2, its lowest index.
    if (k.flavour == PyListKind::ArrayList && step == -1) start = start - m + 1;
    // An empty slice can end up below zero: [0:0] gives 0 + (0 - 1) * 1 = -1. The host is then
    // called with start 0 and a count of 0.
    if (start < 0) start = 0;
    members(k).mp_remove_items(fn_handle_of(self), static_cast<int32_t>(start), static_cast<int32_t>(m),
                               static_cast<int32_t>(step));
    return PyErr_Occurred() ? -1 : 0;
}

// Reduces the None returned by append to a yes or no, and drops its reference so that long loops
// don't pile them up.
bool append_item(const PyListKind& k, PyObject* self, PyObject* item) {
    PyObject* result = fn_list_append(k, self, item);
    Py_XDECREF(result);
    return result != nullptr;
}

// Reserves room ahead of a series of appends. Other kinds of list have no such step and succeed at
// once; the range check protects the cast to 32 bits.
bool ensure_capacity(const PyListKind& k, PyObject* self, Py_ssize_t count) {
    if (k.flavour != PyListKind::ArrayList) return true;
    if (!fn_check_index_int32(count)) return false;
    members(k).ensure_capacity(fn_handle_of(self), static_cast<int32_t>(count));
    return !PyErr_Occurred();
}

}  // namespace

int fn_list_ass_item(const PyListKind& k, PyObject* self, Py_ssize_t index, PyObject* value) {
    // A null value is Python's way of asking for deletion, which an array of fixed size can't do.
    if (!value && k.flavour == PyListKind::Array) {
        PyErr_SetString(PyExc_ValueError, "elements removing not supported");
        return -1;
    }
    // Must come before the casts below, which would otherwise cut a large index down to a
    // different, possibly valid one.
    if (!fn_check_index_int32(index)) return -1;
    if (!value) return status_result(members(k).remove_at(fn_handle_of(self), static_cast<int32_t>(index)));
    VariantArg record;
    if (!convert(value, &record)) return -1;
    return status_result(members(k).sq_setitem(fn_handle_of(self), static_cast<int32_t>(index), &record));
}

int fn_list_ass_subscript(const PyListKind& k, PyObject* self, PyObject* key, PyObject* value) {
    Py_ssize_t n = fn_list_length(k, self);
    if (n < 0) return -1;
    if (PyIndex_Check(key)) {
        Py_ssize_t index = PyNumber_AsSsize_t(key, PyExc_IndexError);
        // -1 is also a proper index, so the pending exception decides. An integer too large for
        // Py_ssize_t has raised IndexError by then.
        if (index == -1 && PyErr_Occurred()) return -1;
        // With n = 5, -2 becomes 3. An index of -7 becomes -2 and is passed on as it is, without
        // being clipped to 0.
        if (index < 0) index += n;
        return fn_list_ass_item(k, self, index, value);
    }
    if (Py_TYPE(key) != &PySlice_Type) {
        PyErr_Format(PyExc_TypeError, "list indices must be integers or slices, not %.200s", Py_TYPE(key)->tp_name);
        return -1;
    }
    Py_ssize_t start, stop, step;
    // Fills in omitted bounds and raises ValueError for a step of 0.
    if (PySlice_Unpack(key, &start, &stop, &step) < 0) return -1;
    // Clips the bounds to the list and counts the positions: for n = 5, [1:9:2] gets stop = 5 and
    // m = 2, covering 1 and 3.
    Py_ssize_t m = PySlice_AdjustIndices(n, &start, &stop, step);
    if (value) return assign_slice(k, self, start, step, m, value);
    // Deleting from an array is refused even when the slice is empty.
    if (k.flavour == PyListKind::Array) {
        PyErr_SetString(PyExc_ValueError, "elements removing not supported");
        return -1;
    }
    return delete_slice(k, self, start, step, m);
}

// Also does the work for each item in fn_list_extend, by way of append_item.
PyObject* fn_list_append(const PyListKind& k, PyObject* self, PyObject* value) {
    VariantArg record;
    if (!convert(value, &record)) return nullptr;
    members(k).add(fn_handle_of(self), &record);
    return none_unless_error();
}

PyObject* fn_list_insert(const PyListKind& k, PyObject* self, PyObject* args) {
    Py_ssize_t index;
    VariantArg record = {0, 0, nullptr};
    // The record may borrow the value from args, which stays alive until this function returns.
    if (!PyArg_ParseTuple(args, "nO&:insert", &index, fn_conv_py_variant_to_clr_variant, &record)) return nullptr;
    if (!fn_check_index_int32(index)) return nullptr;
    members(k).insert(fn_handle_of(self), static_cast<int32_t>(index), &record);
    return none_unless_error();
}

// Tries the cheapest way first: one host call for a .NET source, then direct access to an exact
// list or tuple, then indexing, then iteration. In the last three, a failure partway keeps the
// items already appended.
PyObject* fn_list_extend(const PyListKind& k, PyObject* self, PyObject* iterable) {
    VariantArg record = {0, 0, nullptr};
    if (wrapper_record(iterable, &record)) {
        int32_t done = members(k).sq_inplaceconcat(fn_handle_of(self), &record);
        if (PyErr_Occurred()) return nullptr;
        // Any result but 1 without an exception means that the host didn't take the source, and
        // the general ways below are tried.
        if (done == 1) Py_RETURN_NONE;
    }
    if (PyList_CheckExact(iterable) || PyTuple_CheckExact(iterable)) {
        // Exact lists and tuples let the loop read items without calling Python code. Its
        // condition compares with the current size too, since the source could get shorter while
        // items are appended.
        Py_ssize_t size = PySequence_Fast_GET_SIZE(iterable);
        if (!ensure_capacity(k, self, size)) return nullptr;
        // Appending a list to itself sees only the items it had at the start.
        for (Py_ssize_t i = 0; i < size && i < PySequence_Fast_GET_SIZE(iterable); ++i)
            if (!append_item(k, self, PySequence_Fast_GET_ITEM(iterable, i))) return nullptr;
        Py_RETURN_NONE;
    }
    if (PySequence_Check(iterable) && has_sequence_length(iterable)) {
        Py_ssize_t size = PySequence_Size(iterable);
        if (size < 0) return PyErr_Occurred() ? nullptr : (Py_INCREF(Py_None), Py_None);
        if (!ensure_capacity(k, self, size)) return nullptr;
        // The size taken beforehand bounds the loop, so a list extended with itself stops after
        // its original items. If the source shrinks, the failing PySequence_GetItem ends the call.
        for (Py_ssize_t i = 0; i < size; ++i) {
            PyObject* item = PySequence_GetItem(iterable, i);
            if (!item) return nullptr;
            bool ok = append_item(k, self, item);
            Py_DECREF(item);
            if (!ok) return nullptr;
        }
        Py_RETURN_NONE;
    }
    // Gives the ValueError of this protocol in place of the TypeError that PyObject_GetIter would
    // raise.
    if (!Py_TYPE(iterable)->tp_iter && !PySequence_Check(iterable)) {
        PyErr_SetString(PyExc_ValueError, "argument must be iterable or sequence");
        return nullptr;
    }
    PyObject* iterator = PyObject_GetIter(iterable);
    if (!iterator) {
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, "argument must be iterable");
        return nullptr;
    }
    PyObject* item;
    // Null means either the end or an error inside the iterator. The closing none_unless_error
    // tells them apart, and it also reports the exception left by a failed append.
    while ((item = PyIter_Next(iterator))) {
        bool ok = append_item(k, self, item);
        Py_DECREF(item);
        if (!ok) break;
    }
    Py_DECREF(iterator);
    return none_unless_error();
}

PyObject* fn_list_remove(const PyListKind& k, PyObject* self, PyObject* value) {
    VariantArg record;
    if (!convert(value, &record)) return nullptr;
    int32_t removed = members(k).remove(fn_handle_of(self), &record);
    if (PyErr_Occurred()) return nullptr;
    // The host reports a missing value by returning 0 and not by raising, so the ValueError is
    // made here.
    if (!removed) {
        PyErr_SetString(PyExc_ValueError, "list.remove(x): x not in list");
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* fn_list_pop(const PyListKind& k, PyObject* self, PyObject* args) {
    Py_ssize_t given = PyTuple_GET_SIZE(args);
    if (fn_check_args_count_out_of_range(given, "pop", 0, 1)) return nullptr;
    Py_ssize_t index = 0;
    if (given == 1 && !fn_conv_py_optional_to_ssize_t(args, &index)) return nullptr;
    if (!fn_check_index_int32(index)) return nullptr;
    ClrPyObject item = nullptr;
    // given goes along with index because index is 0 when no argument was passed, which alone
    // would look like an explicit 0.
    int32_t status = members(k).pop(fn_handle_of(self), static_cast<int32_t>(given), static_cast<int32_t>(index), &item);
    // On success the reference in item passes to the caller. On any other path the next line drops
    // it, since the host may have filled it before failing.
    if (!PyErr_Occurred() && status == 0) return static_cast<PyObject*>(item);
    Py_XDECREF(static_cast<PyObject*>(item));
    if (PyErr_Occurred()) return nullptr;
    if (status == 1) PyErr_SetString(PyExc_IndexError, "pop from empty list");
    else if (status == 2) PyErr_SetString(PyExc_IndexError, "pop index out of range");
    else PyErr_Format(PyExc_SystemError, "the list failed with status %d", status);
    return nullptr;
}

PyObject* fn_list_clear(const PyListKind& k, PyObject* self) {
    members(k).clear(fn_handle_of(self));
    return none_unless_error();
}

PyObject* fn_list_index(const PyListKind& k, PyObject* self, PyObject* args) {
    VariantArg record = {0, 0, nullptr};
    Py_ssize_t start = 0, stop = 0;
    if (!PyArg_ParseTuple(args, "O&|nn:index", fn_conv_py_variant_to_clr_variant, &record, &start, &stop))
        return nullptr;
    if (!fn_check_index_int32(start) || !fn_check_index_int32(stop)) return nullptr;
    Py_ssize_t given = PyTuple_GET_SIZE(args);
    // Two flags say whether start and stop were given, because their default of 0 is also a legal
    // value. index(x, 2) gives true for start and false for stop, so the 0 in stop has no meaning.
    int32_t index = members(k).index_by(fn_handle_of(self), given > 1, static_cast<int32_t>(start), given > 2,
                                        static_cast<int32_t>(stop), &record);
    if (PyErr_Occurred()) return nullptr;
    // A negative position is the host's answer for a value that wasn't found.
    if (index < 0) {
        PyErr_SetString(PyExc_ValueError, "value is not in list");
        return nullptr;
    }
    return PyLong_FromLong(index);
}

PyObject* fn_list_sort(const PyListKind& k, PyObject* self, PyObject* args, PyObject* kwds) {
    static const char* keywords[] = {"key", "reverse", nullptr};
    PyObject* key = Py_None;
    int reverse = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "|Op:sort", const_cast<char**>(keywords), &key, &reverse))
        return nullptr;
    // Just None is accepted as a key, so code that spells out key=None still works.
    if (key != Py_None) {
        PyErr_SetString(PyExc_ValueError, "custom sorting key is not supported");
        return nullptr;
    }
    // Sorts in place and, as with Python's own list, returns None.
    members(k).sort(fn_handle_of(self), reverse ? 1 : 0);
    return none_unless_error();
}

PyObject* fn_list_reverse(const PyListKind& k, PyObject* self) {
    members(k).reverse(fn_handle_of(self));
    return none_unless_error();
}

// Repeating the list once yields its copy, so the creation of the new list stays in one place.
PyObject* fn_list_copy(const PyListKind& k, PyObject* self) { return fn_list_repeat(k, self, 1); }

// An in-place slot has to return the object that += binds to the name. The None from extend is
// therefore dropped and a new reference to self returned.
PyObject* fn_list_inplace_concat(const PyListKind& k, PyObject* self, PyObject* other) {
    PyObject* result = fn_list_extend(k, self, other);
    if (!result) return nullptr;
    Py_DECREF(result);
    Py_INCREF(self);
    return self;
}

// Changes the list itself and returns a new reference to it. A zero or negative count isn't
// treated here but goes to the host as it is.
PyObject* fn_list_inplace_repeat(const PyListKind& k, PyObject* self, Py_ssize_t count) {
    if (!fn_check_int32(count, "the value of 'count'")) return nullptr;
    members(k).sq_inplacerepeat(fn_handle_of(self), static_cast<int32_t>(count));
    if (PyErr_Occurred()) return nullptr;
    Py_INCREF(self);
    return self;
}
