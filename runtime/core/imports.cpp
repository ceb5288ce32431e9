/*
 * Imports modules and classes by name and reports failures as ImportErrors that say what was being
 * loaded. The ImportType functions build on one another: the plain one fetches any attribute, Ex
 * insists on a type, and ExV walks on into nested types. PyShImport_ImportRefModule instead
 * returns a whole sibling module, after checking that its version range covers the one this module
 * refers to. Results are new references, and null means failure. The version checks read interned
 * names, so fn_intern_identifiers must have run before them.
 */
#include "imports.h"

#include <cstdarg>

#include "errors.h"
#include "identifiers.h"

namespace {

const char* kDependencyPrefix = "Unable to import module dependencies. Cannot import the %s module. ";

// A type object, or the interpreter's TypeError for anything else.
PyObject* require_type(PyObject* object) {
    // Null passes straight through, so the error of a failed lookup stays pending. A wrong object
    // is released here, which means the caller's reference is consumed either way.
    if (object && !PyType_Check(object)) {
        PyErr_Format(PyExc_TypeError, "Attribute must be %.200s object, not '%.200s'", "type",
                     Py_TYPE(object)->tp_name);
        Py_DECREF(object);
        return nullptr;
    }
    return object;
}

// Reads a version attribute of a sibling as a version object: four int
// parts that fit 32 bits and a str text. Anything else is not a version.
bool read_version(PyObject* object, PyShVersionRef& parts, PyObject*& view) {
    static const char* names[] = {"major", "minor", "patch", "sub"};
    int32_t* fields[] = {&parts.major, &parts.minor, &parts.patch, &parts.sub};
    for (int i = 0; i < 4; ++i) {
        PyObject* part = PyObject_GetAttrString(object, names[i]);
        if (!part) return false;
        int overflow = 0;
        long long value = PyLong_Check(part) ? PyLong_AsLongLongAndOverflow(part, &overflow) : 0;
        // A bool is a Python int too, so it is excluded by name. The overflow flag is needed
        // besides the range test: 2**31 fits a long long and fails the range, but 2**70 comes back
        // as -1, which would pass it.
        bool ok = PyLong_Check(part) && !PyBool_Check(part) && !overflow && value >= INT32_MIN && value <= INT32_MAX;
        Py_DECREF(part);
        if (!ok) {
            PyErr_Clear();
            return false;
        }
        *fields[i] = static_cast<int32_t>(value);
    }
    // On success the caller owns view. On failure it is null, and an error may or may not be
    // pending; get_version_attr clears it and raises its own.
    view = PyObject_GetAttrString(object, "view");
    if (view && PyUnicode_Check(view)) return true;
    Py_XDECREF(view);
    view = nullptr;
    return false;
}

// Formats the prefix and the rest separately, so rest takes only its own arguments and a module
// name used in both is passed twice. If building the text fails, that error stays pending instead.
void raise_dependency(const char* module_name, const char* rest, ...) {
    PyObject* prefix = PyUnicode_FromFormat(kDependencyPrefix, module_name);
    if (!prefix) return;
    va_list args;
    va_start(args, rest);
    PyObject* tail = PyUnicode_FromFormatV(rest, args);
    va_end(args);
    if (tail) {
        PyObject* text = PyUnicode_Concat(prefix, tail);
        if (text) {
            PyErr_SetObject(PyExc_ImportError, text);
            Py_DECREF(text);
        }
        Py_DECREF(tail);
    }
    Py_DECREF(prefix);
}

// The VERSION or threshold attribute as parts and text; raises on failure.
bool get_version_attr(PyObject* module, PyObject* attr_name, const char* shown_name, const char* module_name,
                      PyShVersionRef& parts, PyObject*& view) {
    PyObject* attr = PyObject_GetAttr(module, attr_name);
    if (!attr) {
        PyErr_Clear();
        raise_dependency(module_name,
                         "The %s module found does not have '%s' attribute to check version compatibility.",
                         module_name, shown_name);
        return false;
    }
    bool ok = read_version(attr, parts, view);
    Py_DECREF(attr);
    if (!ok) {
        PyErr_Clear();
        raise_dependency(module_name, "The %s module found has a '%s' attribute that is not a module version.",
                         module_name, shown_name);
    }
    return ok;
}

}  // namespace

PyObject* PyShImport_ImportType(const char* module_name, PyObject* name) {
    PyObject* module = PyImport_ImportModule(module_name);
    if (!module) {
        PyShlErr_UnableToImportModule(module_name);
        return nullptr;
    }
    PyObject* attr = PyObject_GetAttr(module, name);
    Py_DECREF(module);
    if (!attr) PyShlErr_UnableToImportType(name, module_name);
    return attr;
}

PyObject* PyShImport_ImportTypeEx(const char* module_name, PyObject* name) {
    return require_type(PyShImport_ImportType(module_name, name));
}

// The variable arguments are borrowed name strings, outermost class first: with count 3 and the
// names A, B, C the result is the type A.B.C. A count of 0 gives null without an error.
PyObject* PyShImport_ImportTypeExV(const char* module_name, int count, ...) {
    va_list args;
    va_start(args, count);
    PyObject* current = count > 0 ? PyShImport_ImportTypeEx(module_name, va_arg(args, PyObject*)) : nullptr;
    for (int i = 1; i < count && current; ++i) {
        PyObject* name = va_arg(args, PyObject*);
        PyObject* nested = PyObject_GetAttr(current, name);
        // current has passed require_type, which makes the cast valid. The message uses its
        // tp_name, so current is released only afterwards.
        if (!nested) PyShlErr_UnableToImportNestedType(reinterpret_cast<PyTypeObject*>(current)->tp_name, name);
        Py_DECREF(current);
        current = require_type(nested);
    }
    va_end(args);
    return current;
}

PyObject* PyShImport_ImportRefModule(const char* importer_name, const char* module_name,
                                     const PyShVersionRef& reference) {
    PyObject* module = PyImport_ImportModule(module_name);
    if (!module) {
        PyShlErr_DependencyImportError(module_name);
        return nullptr;
    }
    PyShVersionRef version{}, threshold{};
    PyObject* version_view = nullptr;
    PyObject* threshold_view = nullptr;
    bool ok = get_version_attr(module, PyWrpIdOwn_Version, "VERSION", module_name, version, version_view);
    if (ok && PyShVersionAttr_Compare(reference, version) > 0) {
        raise_dependency(module_name,
                         "The %s module found has a version ('%U') that is lower than the referenced "
                         "version of that module ('%i.%i.%i.%i').",
                         module_name, version_view, reference.major, reference.minor, reference.patch,
                         reference.sub);
        ok = false;
    }
    ok = ok && get_version_attr(module, PyWrpIdOwn_BackwardCompatibilityThreshold,
                                "BACKWARD_COMPATIBILITY_THRESHOLD", module_name, threshold, threshold_view);
    if (ok && PyShVersionAttr_Compare(reference, threshold) < 0) {
        raise_dependency(module_name,
                         "The installed version of the module ('%U') is not compatible with the referenced "
                         "vesion of the module ('%i.%i.%i.%i'). The installed version of the module is not "
                         "compatible with the module versions < '%U'. Update dendend module '%s' to a "
                         "latest version.",
                         version_view, reference.major, reference.minor, reference.patch, reference.sub,
                         threshold_view, importer_name);
        ok = false;
    }
    // Released only now because the messages above print them. Either is still null if its
    // attribute was not read.
    Py_XDECREF(version_view);
    Py_XDECREF(threshold_view);
    if (!ok) Py_CLEAR(module);
    return module;
}

int PyShModule_AddType(PyObject* module, PyTypeObject* type, const char* name) {
    if (PyType_Ready(type) < 0) {
        PyShlErr_TypeInitializationInternalError(-1015, type->tp_name);
        return -1;
    }
    // PyModule_AddObject steals a reference only when it succeeds. This one is for the module to
    // own, and on failure it is given back below, after the message has used the type's name.
    Py_INCREF(type);
    if (PyModule_AddObject(module, name, reinterpret_cast<PyObject*>(type)) < 0) {
        PyShlErr_TypeInitializationInternalError(-1014, PyModule_GetName(module), type->tp_name);
        Py_DECREF(type);
        return -1;
    }
    return 0;
}
