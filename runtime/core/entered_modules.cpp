#include "entered_modules.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Written only by the root module's initialisation, under the interpreter
// lock. The module pointers are compared, never followed: sys.modules owns
// the entries.
std::vector<std::pair<std::string, PyObject*>>& entered() {
    static std::vector<std::pair<std::string, PyObject*>> names;
    return names;
}

}  // namespace

bool fn_enter_module(const char* name, PyObject* module) {
    if (PyDict_SetItemString(PyImport_GetModuleDict(), name, module) < 0) return false;
    entered().emplace_back(name, module);
    return true;
}

void fn_remove_entered_modules() {
    if (entered().empty()) return;
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyObject* modules = PyImport_GetModuleDict();
    for (const auto& entry : entered()) {
        PyObject* key = PyUnicode_FromString(entry.first.c_str());
        PyObject* present = key ? PyDict_GetItemWithError(modules, key) : nullptr;
        if (present && present == entry.second) PyDict_DelItem(modules, key);
        Py_XDECREF(key);
        // The failure being reported is the import's, not this clean-up's.
        PyErr_Clear();
    }
    entered().clear();
    PyErr_Restore(type, value, traceback);
}

void fn_keep_entered_modules() { entered().clear(); }
