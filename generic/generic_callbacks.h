// The element readers through which .NET reads a Python list (kind 2) or
// another sequence (kind 3) handed over where it takes a typed array: one
// pair per element identifier, found by .NET only by position in the
// generic callback table (list readers at p, sequence readers at 96 + p).
//
// Status: 0 the element was converted into .NET's out record; -1 the read
// or the conversion failed; -2 there is no element at that index. The
// error behind -1 and -2 stays pending for .NET.
#pragma once

#include <Python.h>

#include <cstdint>

#include "../abi/records.h"
#include "../runtime/core/callback_lock.h"

extern "C" const void* const* get_all_pygn_generic_callbacks();

// -2 for an IndexError, else -1; the error stays pending.
int32_t fn_generic_read_failed();

template <class E>
struct PyElementReaders {
    using Arg = typename E::Form::Arg;

    // Borrows the element from the list, which keeps it alive for the call.
    // A negative index is out of range: nothing is read before the first
    // item.
    static int32_t list_get_item(ClrPyObject list, int32_t index, void* out) {
        PyCallbackLock lock;
        PyObject* element = PyList_GetItem(static_cast<PyObject*>(list), index);
        if (!element) return fn_generic_read_failed();
        return E::convert(element, static_cast<Arg*>(out)) == 1 ? 0 : -1;
    }

    // A new reference to the element goes to .NET's keep slot, which .NET
    // gives back through the object table's decrement.
    static int32_t sequence_get_item(ClrPyObject sequence, int32_t index, ClrPyObject* keep, void* out) {
        PyCallbackLock lock;
        PyObject* element = PySequence_GetItem(static_cast<PyObject*>(sequence), index);
        if (!element) return fn_generic_read_failed();
        if (E::convert(element, static_cast<Arg*>(out)) != 1) {
            Py_DECREF(element);
            return -1;
        }
        *keep = element;
        return 0;
    }
};
