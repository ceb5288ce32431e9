// Typed arrays (T[]): the fixed-size, list-like _ArrayWrapper_<N> types over
// live .NET arrays, and the argument converters that pass None, .NET arrays,
// Python lists and other sequences where the API takes an array. One
// template per behaviour; the generator instantiates them once per element
// identifier (velto_generic_elements.h).
#pragma once

#include <Python.h>

#include <string>

#include "../runtime/protocol/list_protocol.h"
#include "../runtime/protocol/slice_items.h"
#include "typed_iter.h"

// OverflowError "the index (%zi) is out of the INT32 range"; false then.
// TypeError "can't build Array value from '%s'"; 0.
int fn_generic_refuse_array(PyObject* value);
// The source of a slice store that is a wrapped .NET object, as a record
// for MpSetItems; false for any other source.
bool fn_generic_wrapped_source(PyObject* value, VariantArg* record);
// ValueError for a slice store of the wrong size; -1.
int fn_generic_slice_size_error(Py_ssize_t given, Py_ssize_t wanted);

template <class E>
struct PyTypedArray {
    using Form = typename E::Form;
    using Value = typename Form::Value;
    using Arg = typename Form::Arg;
    using Host = PyHost_gn_Array<E>;

    static const Host& host() { return Host::get_instance(); }

    // ---- validity --------------------------------------------------------------
    static const PyHostState& state() {
        // Built once per element identifier, on first use. Besides the facade, it takes in the
        // checks of the base array type and of the iterable, because this type inherits from the
        // one and iterates through the other.
        static const PyHostState s =
            fn_generic_host_state<Host>(wrpPye_bltp_array_is_not_valid, PyTypedIter<E>::iterable_is_not_valid);
        return s;
    }
    static bool invalidate() { return fn_generic_invalidate(state()); }
    static PyObject* tp_new(PyTypeObject* type, PyObject*, PyObject*) { return fn_generic_tp_new(type, state()); }
    static PyObject* result(ClrHandle handle) { return fn_conv_clr_clsobj_to_py_clsobj(handle, &E::array_type); }

    // ---- elements ----------------------------------------------------------------
    static bool convert(PyObject* value, Arg* out) {
        *out = Form::empty();
        // The record is reset first, so a converter that fails early leaves an empty record rather
        // than stray bytes.
        return E::convert(value, out) == 1;
    }
    // Has the signature that the "O&" format of PyArg_ParseTuple calls: 1 for success, 0 with an
    // error set.
    static int convert_o(PyObject* value, void* out) { return convert(value, static_cast<Arg*>(out)) ? 1 : 0; }

    // The element at an index the caller knows to lie in the array.
    static PyObject* element_at(PyObject* self, Py_ssize_t index) {
        Value value{};
        // This entry point does no range check, so a caller must derive the index from a length it
        // has read. That length stays good because a .NET array cannot change its size.
        host().sq_item_nocheck(fn_handle_of(self), static_cast<int32_t>(index), &value);
        if (PyErr_Occurred()) {
            // .NET may have filled the value before the error, and a handle or finished object in
            // it has to be released here. On the normal path to_py takes the value over, so it
            // must not be discarded as well.
            Form::discard(value);
            return nullptr;
        }
        return E::to_py(value);
    }

    static Py_ssize_t length(PyObject* self) {
        if (fn_generic_refuse_null_handle(self)) return -1;
        int32_t count = host().sq_length(fn_handle_of(self));
        if (PyErr_Occurred()) return -1;
        // A negative result without a pending error would break the slot protocol, where -1 means
        // that an exception is set. It would also reach list sizes and slice bounds.
        if (count < 0) {
            PyErr_SetString(PyExc_SystemError, "the array reported a negative length");
            return -1;
        }
        return count;
    }
    static PyObject* length_property(PyObject* self, void*) {
        Py_ssize_t n = length(self);
        return n < 0 ? nullptr : PyLong_FromSsize_t(n);
    }

    // ---- indexing --------------------------------------------------------------
    static PyObject* item(PyObject* self, Py_ssize_t index) {
        // The int32 check comes before the cast. Without it an index of 2**32 would be cut down to
        // 0 and read the wrong element.
        if (fn_generic_refuse_null_handle(self) || !fn_check_index_int32(index)) return nullptr;
        Value value{};
        int32_t status = host().sq_item(fn_handle_of(self), static_cast<int32_t>(index), &value);
        // The value is converted only when the status is 0 and no error is pending. With status 0
        // and an error it is discarded, and an error that .NET raised is kept in preference to the
        // texts below.
        if (status == 0 && !PyErr_Occurred()) return E::to_py(value);
        if (status == 0) Form::discard(value);
        else if (status == 2 && !PyErr_Occurred()) PyErr_SetString(PyExc_IndexError, "list index out of range");
        else if (!PyErr_Occurred()) PyErr_Format(PyExc_SystemError, "SqGetItem failed with status %d", status);
        return nullptr;
    }

    static PyObject* slice(PyObject* self, PyObject* key, Py_ssize_t n) {
        Py_ssize_t start, stop, step;
        if (PySlice_Unpack(key, &start, &stop, &step) < 0) return nullptr;
        // Clips the bounds to the array and returns the number of elements. For n = 5 and [::-2],
        // start becomes 4, stop -1 and count 3, so the loop reads indices 4, 2 and 0.
        Py_ssize_t count = PySlice_AdjustIndices(n, &start, &stop, step);
        PyObject* list = PyList_New(count > 0 ? count : 0);
        for (Py_ssize_t k = 0; list && k < count; ++k) {
            PyObject* element = element_at(self, start + k * step);
            // Clearing the list also ends the loop, whose condition tests it, and null is then
            // returned with the element's error still set. PyList_SET_ITEM takes over the
            // reference, so nothing is released on success.
            if (!element) Py_CLEAR(list);
            else PyList_SET_ITEM(list, k, element);
        }
        return list;
    }

    // The key of both mapping slots: an index, counted from the end once,
    // or exactly a slice. -1 with an error, 0 for an index, 1 for a slice.
    static int dispatch(PyObject* key, Py_ssize_t n, Py_ssize_t* index) {
        // Accepts any object with __index__, not just int. An integer too large for Py_ssize_t
        // raises IndexError instead of being clipped.
        if (PyIndex_Check(key)) {
            *index = PyNumber_AsSsize_t(key, PyExc_IndexError);
            // -1 is also a valid index, so only the pending error tells the two apart.
            if (*index == -1 && PyErr_Occurred()) return -1;
            // With n = 5, -2 becomes 3, while -7 becomes -2 and stays negative. The range is not
            // judged here; that is left to the read or store that follows.
            if (*index < 0) *index += n;
            return 0;
        }
        if (Py_TYPE(key) == &PySlice_Type) return 1;
        PyErr_Format(PyExc_TypeError, "list indices must be integers or slices, not %.200s", Py_TYPE(key)->tp_name);
        return -1;
    }

    static PyObject* subscript(PyObject* self, PyObject* key) {
        // The length is read first because both negative indices and slice bounds are resolved
        // against it. This call also refuses a null handle before the key is looked at.
        Py_ssize_t n = length(self);
        if (n < 0) return nullptr;
        Py_ssize_t index = 0;
        int form = dispatch(key, n, &index);
        if (form < 0) return nullptr;
        return form == 0 ? item(self, index) : slice(self, key, n);
    }

    // ---- stores ------------------------------------------------------------------
    static int refuse_delete() {
        PyErr_SetString(PyExc_ValueError, "elements removing not supported");
        return -1;
    }

    static int ass_item(PyObject* self, Py_ssize_t index, PyObject* value) {
        // Python calls this slot with a null value for "del a[i]". An array has a fixed size, so
        // deletion is refused before anything is converted.
        if (!value) return refuse_delete();
        if (fn_generic_refuse_null_handle(self) || !fn_check_index_int32(index)) return -1;
        Arg element;
        if (!convert(value, &element)) return -1;
        int32_t status = host().sq_ssitem(fn_handle_of(self), static_cast<int32_t>(index), Form::pass(element));
        // Unlike the read in item(), no value has to be discarded here, so a pending error can be
        // dealt with before the status.
        if (PyErr_Occurred()) return -1;
        if (status == 0) return 0;
        if (status == 2) PyErr_SetString(PyExc_IndexError, "list index out of range");
        else PyErr_Format(PyExc_SystemError, "SqSetItem failed with status %d", status);
        return -1;
    }

    // Stores the items of a tuple, which nothing can change while .NET or a
    // converter runs Python code, once every one of them has converted.
    static int store_tuple(PyObject* self, PyObject* items, Py_ssize_t start, Py_ssize_t step, Py_ssize_t n) {
        // Assignment cannot grow or shrink the array, so the tuple must hold exactly n items, even
        // for a plain slice with step 1. This is the size check for lists and tuples; other
        // sources were already measured by ass_slice.
        if (PyTuple_GET_SIZE(items) != n) return fn_generic_slice_size_error(PyTuple_GET_SIZE(items), n);
        std::vector<Arg> elements;
        // Converting all items before the first store means that one bad value leaves the array
        // untouched.
        if (!fn_convert_slice_items(items, Form::empty(), convert, elements)) return -1;
        for (Py_ssize_t k = 0; k < n; ++k) {
            // Indices follow the slice: start 1 and step 2 with three items store at 1, 3 and 5.
            // They come from PySlice_AdjustIndices, so the unchecked entry point can be used.
            host().sq_ssitem_nocheck(fn_handle_of(self), static_cast<int32_t>(start + k * step),
                                     Form::pass(elements[static_cast<size_t>(k)]));
            if (PyErr_Occurred()) return -1;
        }
        return 0;
    }

    static int ass_slice(PyObject* self, PyObject* key, PyObject* values, Py_ssize_t n) {
        Py_ssize_t start, stop, step;
        if (PySlice_Unpack(key, &start, &stop, &step) < 0) return -1;
        Py_ssize_t count = PySlice_AdjustIndices(n, &start, &stop, step);
        // "del a[i:j]" arrives with null values and must be refused before they are inspected
        // below.
        if (!values) return refuse_delete();
        PyObject* snapshot = nullptr;
        if (PyList_CheckExact(values) || PyTuple_CheckExact(values)) {
            // A list is copied first: converting one element may run code
            // that changes the list.
            snapshot = PySequence_Tuple(values);
            if (!snapshot) return -1;
        } else {
            PySequenceMethods* sequence = Py_TYPE(values)->tp_as_sequence;
            // The source needs both item access and a length. A generator or a set is therefore
            // refused, although Python could iterate over it.
            if (!PySequence_Check(values) || !sequence || !sequence->sq_length) {
                PyErr_SetString(PyExc_TypeError, "must assign iterable to extended slice");
                return -1;
            }
            Py_ssize_t m = PySequence_Size(values);
            if (m < 0) return -1;
            // Comparing sizes before any element is read keeps a mismatch from starting a partial
            // copy. For n = 5, the slice [1:4] has count 3 and takes exactly three values.
            if (m != count) return fn_generic_slice_size_error(m, count);
            VariantArg source;
            if (fn_generic_wrapped_source(values, &source)) {
                // Despite its name, this entry point stores here: .NET is asked to copy from the
                // wrapped source directly. A result of 1 means that it did; otherwise the items go
                // through Python below.
                int32_t done = host().mp_subscript(fn_handle_of(self), &source, static_cast<int32_t>(start),
                                                    static_cast<int32_t>(count), static_cast<int32_t>(step));
                if (PyErr_Occurred()) return -1;
                if (done == 1 || count == 0) return 0;
                // The source may be this very array, or share its .NET array:
                // read it whole before the first store.
                snapshot = PySequence_Tuple(values);
            } else {
                snapshot = fn_fetch_slice_items(values, count);
            }
            if (!snapshot) return -1;
        }
        int status = store_tuple(self, snapshot, start, step, count);
        // The snapshot is released after the stores and not before, since it keeps the converted
        // Python items alive until .NET has received them.
        Py_DECREF(snapshot);
        return status;
    }

    static int ass_subscript(PyObject* self, PyObject* key, PyObject* value) {
        Py_ssize_t n = length(self);
        if (n < 0) return -1;
        Py_ssize_t index = 0;
        int form = dispatch(key, n, &index);
        if (form < 0) return -1;
        return form == 0 ? ass_item(self, index, value) : ass_slice(self, key, value, n);
    }

    // ---- search ------------------------------------------------------------------
    static int contains(PyObject* self, PyObject* value) {
        if (fn_generic_refuse_null_handle(self)) return -1;
        Arg element;
        // A value that does not convert to the element type raises its conversion error; it is not
        // answered with False.
        if (!convert(value, &element)) return -1;
        int32_t found = host().sq_contains(fn_handle_of(self), Form::pass(element));
        if (PyErr_Occurred()) return -1;
        return found != 0;
    }
    static PyObject* contains_method(PyObject* self, PyObject* value) {
        int found = contains(self, value);
        return found < 0 ? nullptr : PyBool_FromLong(found);
    }
    static PyObject* count(PyObject* self, PyObject* value) {
        if (fn_generic_refuse_null_handle(self)) return nullptr;
        Arg element;
        if (!convert(value, &element)) return nullptr;
        int32_t found = host().count_of(fn_handle_of(self), Form::pass(element));
        if (PyErr_Occurred()) return nullptr;
        return PyLong_FromLong(found);
    }
    static PyObject* index(PyObject* self, PyObject* args) {
        if (fn_generic_refuse_null_handle(self)) return nullptr;
        Py_ssize_t given = PyTuple_GET_SIZE(args);
        Arg element = Form::empty();
        Py_ssize_t start = 0, stop = 0;
        // The converter runs inside the parsing, so a value of the wrong type fails here with its
        // own error.
        if (!PyArg_ParseTuple(args, "O&|nn", convert_o, &element, &start, &stop)) return nullptr;
        if (!fn_check_index_int32(start) || !fn_check_index_int32(stop)) return nullptr;
        // The two flags tell .NET which bounds the caller gave, because an omitted bound is also
        // passed as 0. index(v, 2) sends true and 2 for start, then false and 0 for stop.
        int32_t found = host().index_by(fn_handle_of(self), given > 1, static_cast<int32_t>(start), given > 2,
                                        static_cast<int32_t>(stop), Form::pass(element));
        if (PyErr_Occurred()) return nullptr;
        if (found < 0) {
            PyErr_SetString(PyExc_ValueError, "value is not in list");
            return nullptr;
        }
        return PyLong_FromLong(found);
    }

    // ---- order -------------------------------------------------------------------
    static PyObject* sort(PyObject* self, PyObject* args, PyObject* kwargs) {
        static const char* keywords[] = {"key", "reverse", nullptr};
        PyObject* key = nullptr;
        int reverse = 0;
        if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|Op", const_cast<char**>(keywords), &key, &reverse))
            return nullptr;
        // An explicit key=None is accepted and means the same as no key. Any other key is refused,
        // as .NET does the ordering and receives nothing but the direction.
        if (key && key != Py_None) {
            PyErr_SetString(PyExc_ValueError, "custom sorting key is not supported");
            return nullptr;
        }
        if (fn_generic_refuse_null_handle(self)) return nullptr;
        host().sort(fn_handle_of(self), reverse ? 1 : 0);
        if (PyErr_Occurred()) return nullptr;
        Py_RETURN_NONE;
    }
    static PyObject* reverse(PyObject* self, PyObject*) {
        if (fn_generic_refuse_null_handle(self)) return nullptr;
        host().reverse(fn_handle_of(self));
        if (PyErr_Occurred()) return nullptr;
        Py_RETURN_NONE;
    }

    // ---- detached lists ------------------------------------------------------------
    // A new list of `slots` places, the first n the array's elements.
    static PyObject* elements(PyObject* self, Py_ssize_t n, Py_ssize_t slots) {
        // Slots from n onwards are still null, so a caller that asks for more than n must fill
        // them before the list reaches Python code.
        PyObject* list = PyList_New(slots);
        for (Py_ssize_t i = 0; list && i < n; ++i) {
            PyObject* element = element_at(self, i);
            if (!element) Py_CLEAR(list);
            else PyList_SET_ITEM(list, i, element);
        }
        return list;
    }

    static PyObject* concat(PyObject* self, PyObject* other) {
        Py_ssize_t n = length(self);
        if (n < 0) return nullptr;
        // Sorts the operand into one of three kinds: an exact list or tuple is read through its
        // item storage, another sized sequence through PySequence_GetItem, and the rest by
        // iteration. List subclasses count as sized, because they may override item access.
        bool exact = PyList_CheckExact(other) || PyTuple_CheckExact(other);
        PySequenceMethods* sequence = Py_TYPE(other)->tp_as_sequence;
        bool sized = !exact && PySequence_Check(other) && sequence && sequence->sq_length;
        if (!exact && !sized && !PyShlObject_HasIter(other)) {
            PyErr_SetString(PyExc_ValueError, "argument must be iterable or sequence");
            return nullptr;
        }
        Py_ssize_t m = 0;
        if (exact) m = PySequence_Fast_GET_SIZE(other);
        else if (sized && (m = PySequence_Size(other)) < 0) return nullptr;
        // Tested by subtraction, since the sum n + m could itself overflow.
        if (m > PY_SSIZE_T_MAX - n) return PyErr_NoMemory();
        // An array of 3 plus [7, 8] gives a list of 5, with the operand placed in slots 3 and 4.
        // For an operand that is only iterable m is 0, and its items are appended at the end.
        PyObject* list = elements(self, n, n + m);
        if (!list) return nullptr;
        // Exact lists and tuples: the size was taken before the reads, which
        // run no Python code of the operand's.
        for (Py_ssize_t j = 0; j < m; ++j) {
            PyObject* item;
            if (exact) {
                // Reading the array's elements may have run code that shortened the list, so the
                // size is checked again before each access to its storage.
                if (j >= PySequence_Fast_GET_SIZE(other)) {
                    PyErr_SetString(PyExc_RuntimeError, "the list changed size during the operation");
                    Py_DECREF(list);
                    return nullptr;
                }
                item = PySequence_Fast_GET_ITEM(other, j);
                // The fast access lends its reference while the list slot takes one over, so one
                // is added. PySequence_GetItem already returns a new reference.
                Py_INCREF(item);
            } else if (!(item = PySequence_GetItem(other, j))) {
                Py_DECREF(list);
                return nullptr;
            }
            PyList_SET_ITEM(list, n + j, item);
        }
        if (exact || sized) return list;
        return fn_list_append_iterated(list, other);
    }

    static PyObject* repeat(PyObject* self, Py_ssize_t times) {
        Py_ssize_t n = length(self);
        if (n < 0) return nullptr;
        if (times <= 0 || n == 0) return PyList_New(0);
        // Dividing avoids the overflow that n * times could cause. The early return above ensures
        // that times is not zero here.
        if (n > PY_SSIZE_T_MAX / static_cast<Py_ssize_t>(sizeof(PyObject*)) / times) return PyErr_NoMemory();
        PyObject* list = PyList_New(n * times);
        if (!list) return nullptr;
        for (Py_ssize_t i = 0; i < n; ++i) {
            PyObject* element = element_at(self, i);
            if (!element) {
                // Unfilled slots are null, which the list's release skips.
                Py_DECREF(list);
                return nullptr;
            }
            for (Py_ssize_t copy = 0; copy < times; ++copy) {
                // Each slot owns one reference, and the reference from element_at is dropped after
                // the loop. With n = 2 and times = 3, element 1 lands in slots 1, 3 and 5.
                Py_INCREF(element);
                PyList_SET_ITEM(list, copy * n + i, element);
            }
            Py_DECREF(element);
        }
        return list;
    }
    // The result is a Python list, not a new .NET array, so storing into it does not change this
    // array.
    static PyObject* copy(PyObject* self, PyObject*) { return repeat(self, 1); }

    // ---- casts -------------------------------------------------------------------
    static PyObject* type_of(PyObject*, PyObject*) {
        // The cast functions work without an instance whose handle could be checked, so they test
        // the validity of the type itself first.
        if (invalidate()) return nullptr;
        ClrHandle out = nullptr;
        int32_t status = host().btp_TypeOf(&out);
        return fn_generic_type_result(status, out);
    }
    static PyObject* cast_to(PyObject*, PyObject* value) {
        if (invalidate()) return nullptr;
        VariantArg record = {0, 0, nullptr};
        if (!fn_conv_py_obj_to_clr_gen_handle(value, &record)) return fn_generic_empty_cast_result();
        ClrHandle out = nullptr;
        int32_t status = host().btp_CastTo(&record, &out);
        return fn_generic_cast_result(status, out, &E::array_type);
    }
    static PyObject* cast_as(PyObject*, PyObject* value) {
        if (invalidate()) return nullptr;
        ClrHandle handle = nullptr;
        if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(value, &handle)) return fn_generic_empty_cast_result();
        ClrHandle out = nullptr;
        int32_t status = host().btp_CastAs(handle, &out);
        return fn_generic_cast_result(status, out, &E::array_type);
    }
    static PyObject* cast_from(PyObject*, PyObject*) { return fn_generic_empty_cast_result(); }
    static PyObject* reinterpret_obj(PyObject*, PyObject* value) {
        if (invalidate()) return nullptr;
        ClrHandle handle = nullptr;
        if (!wrpPyl_trancaps_py_to_clr_359C4ED8_Object(value, &handle)) {
            // The converter's own error is replaced by one that names this method and the type of
            // the argument.
            PyErr_Clear();
            PyErr_Format(PyExc_TypeError, "_reinterpret_obj() expects a .Net Object argument, got a %.100s object",
                         Py_TYPE(value)->tp_name);
            return nullptr;
        }
        ClrHandle out = nullptr;
        host().btp_ReInterpretObj(handle, &out);
        if (PyErr_Occurred()) {
            // No wrapper has been made that would own the handle, so it must be released here if
            // .NET set it before failing.
            fn_release_clr_handle(out);
            return nullptr;
        }
        return result(out);
    }
    static PyObject* is_assignable(PyObject*, PyObject* value) {
        if (invalidate()) return nullptr;
        ClrHandle handle = nullptr;
        if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(value, &handle)) Py_RETURN_FALSE;
        int32_t answer = host().btp_IsAssignable(handle);
        if (PyErr_Occurred()) return nullptr;
        return PyBool_FromLong(answer != 0);
    }

    // ---- the type object ---------------------------------------------------------
    static PyTypeObject make_type() {
        // The tables are static because the returned type object keeps pointers to them after this
        // function ends. Each element identifier has its own set.
        static PySequenceMethods sequence = {length, concat, repeat, item, nullptr, ass_item, nullptr, contains,
                                             nullptr, nullptr};
        static PyMappingMethods mapping = {length, subscript, ass_subscript};
        static PyMethodDef methods[] = {
            ZVX_GENERIC_CAST_METHODS,
            {"index", index, METH_VARARGS, nullptr},
            {"count", count, METH_O, nullptr},
            {"sort", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(sort)), METH_VARARGS | METH_KEYWORDS,
             nullptr},
            {"reverse", reverse, METH_NOARGS, nullptr},
            {"copy", copy, METH_NOARGS, nullptr},
            {"contains", contains_method, METH_O, nullptr},
            {nullptr, nullptr, 0, nullptr},
        };
        // The null setter makes length read-only.
        static PyGetSetDef getset[] = {{"length", length_property, nullptr, nullptr, nullptr},
                                       {nullptr, nullptr, nullptr, nullptr, nullptr}};
        PyTypeObject type = {PyVarObject_HEAD_INIT(nullptr, 0)};
        type.tp_name = E::array_name;
        type.tp_basicsize = sizeof(PyClrObject);
        // Without Py_TPFLAGS_BASETYPE, Python classes cannot derive from this type.
        type.tp_flags = Py_TPFLAGS_DEFAULT;
        type.tp_base = &wrpPye_tyds_array;
        type.tp_dealloc = wrapClrObject_tp_dealloc;
        type.tp_as_sequence = &sequence;
        type.tp_as_mapping = &mapping;
        type.tp_hash = wrapClrObject_hash;
        type.tp_richcompare = wrapClrObject_tp_richcompare;
        type.tp_iter = PyTypedIter<E>::iterable_iter;
        type.tp_methods = methods;
        type.tp_getset = getset;
        type.tp_init = wrapClrObject_tp_init_fault;
        type.tp_new = tp_new;
        return type;
    }
};

// The array argument converter of one element identifier, into a VariantArg:
// None, an array of its own type, another .NET object that the array facade
// finds assignable (kind 0), a list (kind 2) or another sized sequence
// (kind 3), handed over without reading its elements.
template <class E>
struct PyTypedArrayArg {
    // The validity of an element type with no array type: its facade alone.
    static bool invalidate() {
        // The choice is made at compile time: for an element with no array type the first branch
        // is not instantiated, so E need not declare the array_type it uses.
        if constexpr (E::has_array_type) {
            return PyTypedArray<E>::invalidate();
        } else {
            static const PyHostState s = fn_generic_host_state<PyHost_gn_Array<E>>();
            return fn_generic_invalidate(s);
        }
    }

    static int convert(PyObject* value, void* data) {
        auto* out = static_cast<VariantArg*>(data);
        // The null record of kind 0 is what None passes to .NET. Resetting it first also leaves no
        // stale value behind when a later test refuses the argument.
        out->kind = 0;
        out->value = nullptr;
        if (value == Py_None) return 1;
        if constexpr (E::has_array_type) {
            // An array of exactly this element type needs no question to .NET. The handle is taken
            // from the wrapper as it is, once it is known not to be null.
            if (Py_TYPE(value) == &E::array_type || PyType_IsSubtype(Py_TYPE(value), &E::array_type)) {
                if (fn_generic_refuse_null_handle(value)) return 0;
                out->value = fn_handle_of(value);
                return 1;
            }
        }
        // Wrapped .NET objects must be handled before the sequence tests. Otherwise a wrapped
        // collection of the wrong type that has a length could slip through as a Python sequence
        // instead of being refused.
        if (fn_is_refobj_has_host_markattr(value)) {
            ClrHandle handle = nullptr;
            if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(value, &handle)) return fn_generic_refuse_array(value);
            if (invalidate()) return 0;
            int32_t answer = PyHost_gn_Array<E>::get_instance().btp_IsAssignable(handle);
            // An error raised by .NET is passed on as it is; a plain "no" becomes the TypeError of
            // fn_generic_refuse_array.
            if (PyErr_Occurred()) return 0;
            if (!answer) return fn_generic_refuse_array(value);
            out->value = handle;
            return 1;
        }
        if (PyList_Check(value)) {
            out->kind = kHandlePyAccepted;
            // No reference is added, so the caller must keep the list alive for as long as the
            // record is in use.
            out->value = value;
            return 1;
        }
        PySequenceMethods* sequence = Py_TYPE(value)->tp_as_sequence;
        // A tuple ends up here. A set or a generator fails this test and is refused, since it
        // cannot be read by index.
        if (PySequence_Check(value) && sequence && sequence->sq_length) {
            out->kind = kHandlePySequence;
            out->value = value;
            return 1;
        }
        return fn_generic_refuse_array(value);
    }
};
