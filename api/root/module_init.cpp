// The root module zorvex.velto.
#include <Python.h>

#include "../../runtime/hook_dirs.h"

namespace {

// CPython scans this table up to the all-null entry, so new functions go before it.
PyMethodDef wrpPy_mlmd_9D393A14_velto[] = {
    {"get_pyinstaller_hook_dirs", wrpPy_bltp_FFFFFFFF_get_pyinstaller_hook_dirs, METH_NOARGS,
     "Function required by PyInstaller. Returns paths to module\n"
     "PyInstaller hooks. Not intended to be called explicitly.\n\n"},
    {nullptr, nullptr, 0, nullptr}};

}  // namespace

// The size of -1 declares that the module keeps no per-module state and does not support
// sub-interpreters.
PyModuleDef wrpPy_mlds_9D393A14_velto = {
    PyModuleDef_HEAD_INIT, "zorvex.velto", nullptr, -1, wrpPy_mlmd_9D393A14_velto,
    nullptr, nullptr, nullptr, nullptr};

// Single-phase initialisation: returns the finished module, or null with a Python exception set.
PyObject* wrpPy_mlit_9D393A14_velto() { return PyModule_Create2(&wrpPy_mlds_9D393A14_velto, 1013); }
