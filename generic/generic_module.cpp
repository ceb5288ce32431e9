// zorvex.velto._skeinor._generic: the module of the typed array and
// iterator wrappers. It is created empty until those types exist.
#include <Python.h>

#include "../runtime/errors.h"

namespace {

PyMethodDef g_no_methods[] = {{nullptr, nullptr, 0, nullptr}};

PyModuleDef wrpPygn_mlds_FFFFFF_generic_wrappers = {PyModuleDef_HEAD_INIT, "zorvex.velto._skeinor._generic", nullptr,
                                                    -1, g_no_methods, nullptr, nullptr, nullptr, nullptr};

}  // namespace

PyObject* wrpPygn_mlit_FFFFFFFF_generic_wrappers() {
    PyObject* module = PyModule_Create2(&wrpPygn_mlds_FFFFFF_generic_wrappers, 1013);
    if (!module) PyShlErr_ModuleInitializationInternalError(-1003, "zorvex.velto._skeinor._generic");
    return module;
}
