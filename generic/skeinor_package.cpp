// The package zorvex.velto._skeinor, built right after the root module:
// its modules _interop (interop_package.cpp) and _generic.
#include "generic_module.h"

#include "../runtime/core/errors.h"
#include "interop_package.h"

namespace {

constexpr const char* kPackageName = "zorvex.velto._skeinor";

PyMethodDef g_no_methods[] = {{nullptr, nullptr, 0, nullptr}};

PyModuleDef wrpPye_mlds_FFFFFF_common_wrappers = {PyModuleDef_HEAD_INIT, kPackageName, nullptr, -1, g_no_methods,
                                                  nullptr, nullptr, nullptr, nullptr};

// Adds a child module; the package keeps it on success, else it is released.
bool add_child(PyObject* package, const char* attribute, PyObject* child) {
    if (PyModule_AddObject(package, attribute, child) == 0) return true;
    PyShlErr_ModuleInitializationInternalError(-1002, kPackageName, PyModule_GetName(child));
    Py_DECREF(child);
    return false;
}

}  // namespace

int wrpPye_mlit_FFFFFFFF_common_wrappers(PyObject* root) {
    PyObject* package = PyModule_Create2(&wrpPye_mlds_FFFFFF_common_wrappers, 1013);
    if (!package) {
        PyShlErr_ModuleInitializationInternalError(-1003, kPackageName);
        return -1;
    }
    if (PyModule_AddObject(root, "_skeinor", package) < 0) {
        PyShlErr_ModuleInitializationInternalError(-1002, PyModule_GetName(root), kPackageName);
        Py_DECREF(package);
        return -1;
    }
    PyObject* interop = wrpPye_mlit_FFFFFFFF_interop_wrappers();
    if (!interop || !add_child(package, "_interop", interop)) return -1;
    PyObject* generic = wrpPygn_mlit_FFFFFFFF_generic_wrappers();
    if (!generic || !add_child(package, "_generic", generic)) return -1;
    return 0;
}
