// Colour arguments and results go through the drawing sibling's capsule; these
// wrappers give the generated code the O& converter form and make sure a
// refusal always carries an error.
#pragma once

#include <Python.h>

#include "../../abi/records.h"

// data is a zeroed ShlColorObject*. 1, or 0 with an error: when the sibling
// refuses without saying why, TypeError "can't build Color value from '%s'".
int fn_conv_py_color_to_clr_color(PyObject* obj, void* data);
// A new colour object of the sibling for the record, or null with an error.
PyObject* fn_conv_clr_color_to_py_color(const ShlColorObject* record);
