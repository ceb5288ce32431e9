/*
 * Calls a Python method and reduces its outcome to a status.
 */
#include "method_status.h"

int32_t fn_call_method_for_status(PyObject* object, PyObject* method) {
    PyObject* result = PyObject_CallMethodObjArgs(object, method, nullptr);
    if (!result) return -1;
    Py_DECREF(result);
    return 0;
}
