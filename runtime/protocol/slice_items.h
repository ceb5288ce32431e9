// The items of a slice store, converted all before the first is stored, so
// that an item a converter refuses leaves the list as it was.
#pragma once

#include <Python.h>

#include <vector>

// Items 0 .. count - 1 of a sequence, read with its own indexing into a new
// tuple before anything is written; null with the sequence's error.
PyObject* fn_fetch_slice_items(PyObject* sequence, Py_ssize_t count);

// Converts every item of `items` (a tuple or list that only the caller
// holds) with convert(item, &slot), starting each slot from `empty`. The
// slots borrow from the items, which must outlive them. False with the
// converter's error at the first refusal.
template <class Arg, class Convert>
bool fn_convert_slice_items(PyObject* items, const Arg& empty, Convert convert, std::vector<Arg>& slots) {
    Py_ssize_t count = PySequence_Fast_GET_SIZE(items);
    slots.assign(static_cast<size_t>(count), empty);
    for (Py_ssize_t k = 0; k < count; ++k)
        if (!convert(PySequence_Fast_GET_ITEM(items, k), &slots[static_cast<size_t>(k)])) return false;
    return true;
}
