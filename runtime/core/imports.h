// Importing sibling modules and classes at run time, with version checks.
#pragma once

#include <Python.h>

#include "module_version.h"

PyObject* PyShImport_ImportType(const char* module_name, PyObject* name);
PyObject* PyShImport_ImportTypeEx(const char* module_name, PyObject* name);
PyObject* PyShImport_ImportTypeExV(const char* module_name, int count, ...);
PyObject* PyShImport_ImportRefModule(const char* importer_name, const char* module_name,
                                     const PyShVersionRef& reference);
int PyShModule_AddType(PyObject* module, PyTypeObject* type, const char* name);
