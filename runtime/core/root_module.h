// The definition of the root module zorvex.velto. It is generated, above
// every layer of the runtime, so the generated module hands it down as it
// creates the module; what below needs the root module's state reads it here.
#pragma once

#include <Python.h>

void fn_set_root_module_definition(PyModuleDef* definition);
// Null until the root module was first created.
PyModuleDef* fn_root_module_definition();
