#include "arg_count.h"

bool fn_check_args_count_out_of_range(Py_ssize_t count, const char* function_name, Py_ssize_t minimum,
                                      Py_ssize_t maximum) {
    if (minimum <= count && count <= maximum) return false;
    const char* how = minimum == maximum ? "exactly" : count < minimum ? "at least" : "at most";
    Py_ssize_t bound = count < minimum ? minimum : maximum;
    PyErr_Format(PyExc_TypeError, "%.150s%s takes %s %d argument%s (%zd given)",
                 function_name ? function_name : "function", function_name ? "()" : "", how,
                 static_cast<int>(bound), bound == 1 ? "" : "s", count);
    return true;
}

bool fn_conv_py_obj_to_ssize_t(PyObject* object, Py_ssize_t* out) {
    if (!PyIndex_Check(object)) {
        PyErr_Format(PyExc_TypeError, "argument should be integer or None, not '%.200s'", Py_TYPE(object)->tp_name);
        return false;
    }
    Py_ssize_t value = PyNumber_AsSsize_t(object, PyExc_OverflowError);
    if (value == -1 && PyErr_Occurred()) return false;
    *out = value;
    return true;
}

bool fn_conv_py_optional_to_ssize_t(PyObject* args, Py_ssize_t* out) {
    PyObject* item = PyTuple_GET_ITEM(args, 0);
    if (item == Py_None) return true;
    return fn_conv_py_obj_to_ssize_t(item, out);
}
