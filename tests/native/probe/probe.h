// Shared by the probe's source files: each adds its functions to the module.
#pragma once

#include <Python.h>

#include "../../../runtime/core/arg_count.h"
#include "../../../runtime/callbacks/error_text.h"
#include "../../../runtime/core/errors.h"
#include "../../../runtime/core/module_version.h"

// Adds the functions of every further probe section; -1 with an error.
int probe_add_sections(PyObject* module);

// Adds a method table to the module.
int probe_add_functions(PyObject* module, PyMethodDef* methods);
