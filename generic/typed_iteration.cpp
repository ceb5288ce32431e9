#include "typed_iteration.h"

PyObject* fn_gn_iterable_not_yet() {
    PyErr_SetString(PyExc_NotImplementedError, "iterating a typed collection arrives with the typed iterators");
    return nullptr;
}
