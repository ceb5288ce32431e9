// What the stand-in sibling modules share: their version objects and the
// start-up switches the tests steer them with.
//
//   ZVX_STANDIN_VERSION_<name>    VERSION as "a.b.c.d", or "none" to leave it out
//   ZVX_STANDIN_THRESHOLD_<name>  _BACKWARD_COMPATIBILITY_THRESHOLD, likewise
//   ZVX_STANDIN_BREAK_<name>      comma list: "import" fails the import,
//                                 "capsule:<attr>" leaves that capsule out
#pragma once

#include <Python.h>

#include "../../abi/records.h"

// Adds VERSION and _BACKWARD_COMPATIBILITY_THRESHOLD; -1 with an error.
int sibling_add_versions(PyObject* module, const char* name);
bool sibling_broken(const char* name, const char* what);
// Adds a capsule "<module>.<attr>" over a static slot array unless broken.
int sibling_add_capsule(PyObject* module, const char* name, const char* attr, void** slots);
// Readies a static type and adds it under its name; -1 with an error.
int sibling_add_type(PyObject* module, const char* name, PyTypeObject* type);
// The sibling's start: a new module with its versions, or null.
PyObject* sibling_create(PyModuleDef* definition, const char* name);
