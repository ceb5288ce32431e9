/*
 * Builds the list of hook folders from the location of the root module's file.
 * fn_get_pyinstaller_hook_dirs finds the module and its folder, then
 * fn_create_pyinstaller_hook_dirs joins the paths. The folders are not checked for existence.
 */
#include "hook_dirs.h"

#include "errors.h"
#include "identifiers.h"
#include "root_module.h"

namespace {
const char* const kSiblingFolders[] = {"velto", "pycanvas", "pymirror", "pymerrow", "pybase"};
}

PyObject* wrpPy_bltp_FFFFFFFF_get_pyinstaller_hook_dirs(PyObject*, PyObject*) {
    // The 5 is the length of kSiblingFolders and must change with it.
    return fn_get_pyinstaller_hook_dirs(fn_root_module_definition(), kSiblingFolders, 5, "__pyinstaller");
}

PyObject* fn_create_pyinstaller_hook_dirs(PyObject* folder, const char* const* names, int count,
                                          PyObject* hook_folder, PyObject* join) {
    // One more than count, as the module's own hook folder comes first: five names give six
    // entries, from folder/__pyinstaller to folder/pybase/__pyinstaller. Releasing a partly filled
    // list is fine, because unset items are null.
    PyObject* list = PyList_New(count + 1);
    if (!list) return nullptr;
    PyObject* own = PyObject_CallFunctionObjArgs(join, folder, hook_folder, nullptr);
    if (!own) {
        Py_DECREF(list);
        return nullptr;
    }
    // Takes over the reference, so own is not released here.
    PyList_SET_ITEM(list, 0, own);
    for (int i = 0; i < count; ++i) {
        PyObject* name = PyUnicode_FromString(names[i]);
        PyObject* path = name ? PyObject_CallFunctionObjArgs(join, folder, name, hook_folder, nullptr) : nullptr;
        Py_XDECREF(name);
        if (!path) {
            Py_DECREF(list);
            return nullptr;
        }
        PyList_SET_ITEM(list, i + 1, path);
    }
    return list;
}

PyObject* fn_get_pyinstaller_hook_dirs(PyModuleDef* definition, const char* const* names, int count,
                                       const char* hook_folder) {
    PyObject* module = definition ? PyState_FindModule(definition) : nullptr;  // borrowed
    if (!module) {
        // PyState_FindModule can return null without setting an error, and a null result to Python
        // needs one.
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_SystemError, "module is not registered");
        return nullptr;
    }
    PyObject* file = PyModule_GetFilenameObject(module);
    if (!file) return nullptr;
    PyObject* os_path = PyImport_ImportModule("os.path");
    if (!os_path) {
        Py_DECREF(file);
        PyShlErr_UnableToImportModule("os.path");
        return nullptr;
    }
    PyObject* result = nullptr;
    // Each step runs only if the one before succeeded, so the first error stays pending and the
    // shared releases below cope with nulls.
    PyObject* folder = PyObject_CallMethodObjArgs(os_path, PyWrpIdOsPath_DirName, file, nullptr);
    PyObject* join = folder ? PyObject_GetAttr(os_path, PyWrpIdOsPath_Join) : nullptr;
    PyObject* hook = join ? PyUnicode_FromString(hook_folder) : nullptr;
    if (hook) result = fn_create_pyinstaller_hook_dirs(folder, names, count, hook, join);
    Py_XDECREF(hook);
    Py_XDECREF(join);
    Py_XDECREF(folder);
    Py_DECREF(os_path);
    Py_DECREF(file);
    return result;
}
