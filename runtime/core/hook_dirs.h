// The bundling-tool hook folders of this package and its siblings.
#pragma once

#include <Python.h>

PyObject* wrpPy_bltp_FFFFFFFF_get_pyinstaller_hook_dirs(PyObject* module, PyObject* unused);
PyObject* fn_get_pyinstaller_hook_dirs(PyModuleDef* definition, const char* const* names, int count,
                                       const char* hook_folder);
PyObject* fn_create_pyinstaller_hook_dirs(PyObject* folder, const char* const* names, int count,
                                          PyObject* hook_folder, PyObject* join);
