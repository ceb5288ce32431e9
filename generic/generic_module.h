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
