// Positional-argument checks of the tuple-taking protocol methods.
#pragma once

#include <Python.h>

bool fn_check_args_count_out_of_range(Py_ssize_t count, const char* function_name, Py_ssize_t minimum,
                                      Py_ssize_t maximum);
bool fn_conv_py_obj_to_ssize_t(PyObject* object, Py_ssize_t* out);
bool fn_conv_py_optional_to_ssize_t(PyObject* args, Py_ssize_t* out);
