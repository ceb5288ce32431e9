// .NET counts, indexes and lengths in 32 bits: a Python size beyond that is
// refused with one OverflowError rather than truncated.
#pragma once

#include <Python.h>

#include <cstdint>

inline bool fn_fits_int32(Py_ssize_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

// True where value fits; otherwise sets OverflowError
// "<what> (<value>) is out of the INT32 range" and returns false.
// what names the value as the message shows it: "the index",
// "the value of 'count'".
bool fn_check_int32(Py_ssize_t value, const char* what);
