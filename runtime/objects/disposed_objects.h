// Wrappers whose .NET object was disposed through __exit__. The wrapper keeps
// its handle (it is released with the wrapper), but later calls on it are
// refused here, with the exception .NET would give, instead of reaching the
// dead object. The System.Object members (str, hash, comparison, get_type)
// and the context-manager pair still work.
#pragma once

#include <Python.h>

#include <cstddef>

extern std::size_t g_disposed_wrapper_count;

bool fn_refuse_disposed_slow(PyObject* self);
void fn_forget_disposed_slow(PyObject* self);

// True, with the error set, when self was disposed. Costs one load while no
// wrapper of the process is disposed.
inline bool fn_refuse_disposed(PyObject* self) {
    return g_disposed_wrapper_count != 0 && fn_refuse_disposed_slow(self);
}

bool fn_is_disposed(PyObject* self);
void fn_mark_disposed(PyObject* self);

// Called as a wrapper is freed, so that a new object at the same address
// does not inherit the mark.
inline void fn_forget_disposed(PyObject* self) {
    if (g_disposed_wrapper_count != 0) fn_forget_disposed_slow(self);
}
