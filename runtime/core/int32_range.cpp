/*
 * Turns a failed 32-bit range test into an OverflowError naming the value.
 */
#include "int32_range.h"

bool fn_check_int32(Py_ssize_t value, const char* what) {
    if (fn_fits_int32(value)) return true;
    PyErr_Format(PyExc_OverflowError, "%s (%zd) is out of the INT32 range", what, value);
    return false;
}
