#include "color_args.h"

#include "../core/capsules.h"

int fn_conv_py_color_to_clr_color(PyObject* obj, void* data) {
    auto* record = static_cast<ShlColorObject*>(data);
    if (wrpPyl_convcaps_py_to_clr_52DA2AC5_Color && wrpPyl_convcaps_py_to_clr_52DA2AC5_Color(obj, record)) return 1;
    // A sibling that refuses silently would leave the argument parser, or a
    // setter, reporting failure with no exception at all.
    if (!PyErr_Occurred())
        PyErr_Format(PyExc_TypeError, "can't build Color value from '%s'", Py_TYPE(obj)->tp_name);
    return 0;
}

PyObject* fn_conv_clr_color_to_py_color(const ShlColorObject* record) {
    PyObject* color = wrpPyl_convcaps_clr_to_py_52DA2AC5_Color
                          ? static_cast<PyObject*>(wrpPyl_convcaps_clr_to_py_52DA2AC5_Color(record))
                          : nullptr;
    if (!color && !PyErr_Occurred()) PyErr_SetString(PyExc_SystemError, "the colour could not be converted");
    return color;
}
