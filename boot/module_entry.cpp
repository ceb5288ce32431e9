// The module entry: the whole start-up of zorvex.velto, in its fixed order.
#include <Python.h>

#include "../runtime/callbacks/callback_tables.h"
#include "../runtime/core/capsules.h"
#include "../runtime/core/entered_modules.h"
#include "../runtime/core/errors.h"
#include "../runtime/core/identifiers.h"
#include "../runtime/core/imports.h"
#include "../runtime/core/module_version.h"
#include "clr_start.h"
#include "../generic/generic_module.h"
#include "../host/fault_injection.h"
#include "zorvex_velto.h"  // generated: the root module's builder

namespace {

constexpr const char* kModuleName = "zorvex.velto";
constexpr const char* kHostAssembly = "WrpInterop.Zorvex.Velto";

// Ends the import with its numbered error. The submodules entered in
// sys.modules so far go with the root module: nothing of a failed start-up
// stays importable, and the next import builds every module afresh.
PyObject* fail(int number, PyObject* module = nullptr) {
    PyShlErr_ModulePyInitError(kModuleName, number);
    Py_XDECREF(module);
    fn_remove_entered_modules();
    return nullptr;
}

bool import_cast_result_sibling() {
    PyObject* module = PyShImport_ImportRefModule(kModuleName, "zorvex.pymerrow", RefVer_pymerrow_15FC0AB4);
    if (!module) return false;
    void* const* slots = fn_import_capsule_slots("zorvex.pymerrow._C_APIF");
    if (slots) PyShCastOpResult_New = reinterpret_cast<CapsCastOpResultNew>(slots[0]);
    Py_DECREF(module);
    return slots != nullptr;
}

// Adds a version attribute; the module keeps the object on success.
bool add_version(PyObject* module, const char* name, int32_t major, int32_t minor, const char* text) {
    PyObject* version = PyShVersionAttr_Create(major, minor, 0, 0, text);
    if (!version) return false;
    if (PyModule_AddObject(module, name, version) < 0) {
        Py_DECREF(version);
        return false;
    }
    return true;
}

void register_exit_guard() {
    static bool registered = false;
    if (!registered) registered = Py_AtExit(fn_mark_interpreter_finalized) == 0;
}

}  // namespace

PyMODINIT_FUNC PyInit_velto() {
    if (!fn_intern_identifiers()) return fail(-1010);
    register_exit_guard();
    if (wrpPyl_ciap_9D393A14_velto() < 0) return fail(-1009);
    if (!import_cast_result_sibling()) return fail(-1008);
    if (initialize_clr_host("", kHostAssembly, false, "zorvex", "velto") < 0) return fail(-1007);

    PyObject* module = fn_fault_injected(-1006) ? nullptr : wrpPy_mlit_9D393A14_velto();
    if (!module) return fail(-1006);
    if (fn_fault_injected(-1005) || wrpPye_mlit_FFFFFFFF_common_wrappers(module) < 0) return fail(-1005, module);
    if (fn_fault_injected(-1004) || PyShModule_AddType(module, &PyShVersionType, "_ModuleVersionType") < 0)
        return fail(-1004, module);
    if (fn_fault_injected(-1001) || !add_version(module, "VERSION", 24, 11, "24.11.0.0")) return fail(-1001, module);
    if (fn_fault_injected(-1019) || !add_version(module, "_BACKWARD_COMPATIBILITY_THRESHOLD", 22, 6, "22.6.0.0"))
        return fail(-1019, module);
    fn_keep_entered_modules();
    return module;
}
