// The registration table of the generic module, generated from the element
// table: every typed array and iterator type in the order the module
// readies and adds them.
#pragma once

#include <Python.h>

struct PyGenericRegistration {
    PyTypeObject* type;
    bool array;  // an _ArrayWrapper_<N>; else an _IterWrapper_<N>
};

#define ZVX_GENERIC_TYPE_COUNT 126
extern const PyGenericRegistration wrpPygn_registration_order[ZVX_GENERIC_TYPE_COUNT];

// The module zorvex.velto._skeinor._generic with those types; null with the
// numbered error raised.
PyObject* wrpPygn_mlit_FFFFFFFF_generic_wrappers();

// The package zorvex.velto._skeinor with its modules _interop and _generic,
// attached to the root module: 0, or -1 with the numbered error raised;
// after the attachment a half-filled package stays with the root module.
int wrpPye_mlit_FFFFFFFF_common_wrappers(PyObject* root);
