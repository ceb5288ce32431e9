// zorvex.velto._skeinor._generic: the typed array and iterator types,
// readied, marked and added in the order of the generated registration
// table.
#include <Python.h>

#include <cstring>

#include "../runtime/core/errors.h"
#include "../runtime/interop/interop_types.h"
#include "../runtime/protocol/list_wrappers.h"
#include "../runtime/core/markers.h"
#include "generic_module.h"

namespace {

PyMethodDef g_no_methods[] = {{nullptr, nullptr, 0, nullptr}};

PyModuleDef wrpPygn_mlds_FFFFFF_generic_wrappers = {PyModuleDef_HEAD_INIT, "zorvex.velto._skeinor._generic", nullptr,
                                                    -1, g_no_methods, nullptr, nullptr, nullptr, nullptr};

// The short name under which the module holds a type: the last segment of
// its full name.
const char* short_name(const PyTypeObject* type) {
    const char* dot = strrchr(type->tp_name, '.');
    return dot ? dot + 1 : type->tp_name;
}

bool mark(PyTypeObject* type, bool array) {
    bool ok = array ? fn_set_additional_ifcs_markattr(type, 3, &wrpPye_tyds_ilist, &wrpPye_tyds_icollection,
                                                      &wrpPye_tyds_iterable)
                    : fn_set_additional_ifcs_markattr(type, 2, &wrpPye_tyds_idisposable, &wrpPye_tyds_iter);
    if (!ok) return PyShlErr_TypeInitializationInternalError(-1017, type->tp_name), false;
    ok = array ? fn_set_implicit_ifcs_markattr(type, 3, &wrpPye_tyds_ilist, &wrpPye_tyds_icollection,
                                               &wrpPye_tyds_iterable)
               : fn_set_implicit_ifcs_markattr(type, 2, &wrpPye_tyds_iter, &wrpPye_tyds_idisposable);
    if (!ok) return PyShlErr_TypeInitializationInternalError(-1018, type->tp_name), false;
    if (!fn_set_obj_type_host_markattr(type))
        return PyShlErr_TypeInitializationInternalError(-1016, type->tp_name), false;
    if (!fn_set_castable_type_markattr(type, Py_None))
        return PyShlErr_TypeInitializationInternalError(-1021, type->tp_name), false;
    return true;
}

}  // namespace

PyObject* wrpPygn_mlit_FFFFFFFF_generic_wrappers() {
    PyObject* module = PyModule_Create2(&wrpPygn_mlds_FFFFFF_generic_wrappers, 1013);
    if (!module) {
        PyShlErr_ModuleInitializationInternalError(-1003, "zorvex.velto._skeinor._generic");
        return nullptr;
    }
    // Every type is ready before any marker is written: a type's dictionary
    // exists only then.
    for (const PyGenericRegistration& entry : wrpPygn_registration_order) {
        if (PyType_Ready(entry.type) < 0) {
            PyShlErr_TypeInitializationInternalError(-1015, entry.type->tp_name);
            Py_DECREF(module);
            return nullptr;
        }
    }
    for (const PyGenericRegistration& entry : wrpPygn_registration_order) {
        if (!mark(entry.type, entry.array)) {
            Py_DECREF(module);
            return nullptr;
        }
        Py_INCREF(entry.type);
        if (PyModule_AddObject(module, short_name(entry.type), reinterpret_cast<PyObject*>(entry.type)) < 0) {
            Py_DECREF(entry.type);
            PyShlErr_TypeInitializationInternalError(-1014, PyModule_GetDef(module)->m_name, entry.type->tp_name);
            Py_DECREF(module);
            return nullptr;
        }
    }
    return module;
}
