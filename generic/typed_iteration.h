// Iteration of the typed collections, until the typed iterators arrive: the
// enumeration host reports itself valid and iter() raises NotImplementedError.
#pragma once

#include <Python.h>

#include <string>

PyObject* fn_gn_iterable_not_yet();

#define ZVX_TYPED_ITERABLE_DEF(N)                                                       \
    bool wrpPygn_bltp_##N##_iterable_is_not_valid(std::string&) { return false; }       \
    PyObject* wrpPygn_bltp_##N##_iterable_iter(PyObject*) { return fn_gn_iterable_not_yet(); }
