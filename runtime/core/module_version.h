// _ModuleVersionType: the type of VERSION and _BACKWARD_COMPATIBILITY_THRESHOLD.
#pragma once

#include <Python.h>

struct PyShVersionObject {
    PyObject_HEAD
    int32_t major;
    int32_t minor;
    int32_t patch;
    int32_t sub;
    PyObject* view;
};

// A version record: four signed parts in the order major, minor, patch, sub.
struct PyShVersionRef {
    int32_t major, minor, patch, sub;
};

extern PyTypeObject PyShVersionType;

PyObject* PyShVersionAttr_Create(int32_t major, int32_t minor, int32_t patch, int32_t sub, const char* text);
// -1, 0 or 1 as the reference is lower than, equal to or higher than the version.
int PyShVersionAttr_Compare(const PyShVersionRef& reference, const PyShVersionRef& version);
PyObject* PyShVersionAttr_GetView(PyObject* version);
