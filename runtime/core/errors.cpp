/*
 * Turns .NET failures and failed imports or initialisations into pending Python exceptions. The
 * PyShlErr functions only supply a message and end in chain_or_format_v, which sets aside an error
 * that is already pending, raises the new one and links the old one to it as cause and context. A
 * traceback therefore shows both the failed step and the reason beneath it. on_clr_exception
 * stands apart: it replaces a pending error instead of chaining to it. None of them returns a
 * status, so callers return their own failure value afterwards.
 */
#include "errors.h"

#include "identifiers.h"

namespace {

// The pending error's value, normalised, with its traceback attached.
PyObject* take_pending_value() {
    // Fetching also clears the error indicator. Normalising makes value a real exception instance,
    // which attaching a traceback or a cause requires. The caller owns the returned reference.
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (traceback && value) PyException_SetTraceback(value, traceback);
    Py_XDECREF(type);
    Py_XDECREF(traceback);
    return value;
}

// Consumes old_value on both branches; the caller must not release it.
void chain_new_error_to(PyObject* old_value) {
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (value && old_value) {
        // SetCause and SetContext each steal a reference, but only one is held, so a second is
        // taken first. Without it the old exception would be freed while the new one still points
        // at it.
        Py_INCREF(old_value);
        PyException_SetCause(value, old_value);
        PyException_SetContext(value, old_value);  // takes the kept reference
    } else {
        Py_XDECREF(old_value);
    }
    PyErr_Restore(type, value, traceback);
}

void chain_or_format_v(PyObject* exception, const char* format, va_list args) {
    if (!PyErr_Occurred()) {
        PyErr_FormatV(exception, format, args);
        return;
    }
    // Must come before the new error is raised, since PyErr_FormatV discards whatever is pending.
    PyObject* old_value = take_pending_value();
    PyErr_FormatV(exception, format, args);
    chain_new_error_to(old_value);
}

}  // namespace

extern "C" void on_clr_exception(ClrPyObject type_text, ClrPyObject message_text) {
    PyObject* type = static_cast<PyObject*>(type_text);
    PyObject* message = static_cast<PyObject*>(message_text);
    // A null text is shown as "<unknown>", so the identifiers must be interned before .NET can
    // report an exception. With the texts "E" and "bad" the message is "Proxy error(E): bad".
    PyErr_Format(PyExc_RuntimeError, "Proxy error(%U): %U", type ? type : PyWrpIdTraceBack_Unknown,
                 message ? message : PyWrpIdTraceBack_Unknown);
    // Both texts arrive as references owned by this function, and are released only after the
    // message has been built from them.
    Py_XDECREF(type);
    Py_XDECREF(message);
}

void PyShlErr_ChainFormat(PyObject* exception, const char* format, ...) {
    va_list args;
    va_start(args, format);
    chain_or_format_v(exception, format, args);
    va_end(args);
}

// The text goes in as an argument, not as the format, so a percent sign in it is printed as it
// stands.
void PyShlErr_ChainOrFormat(PyObject* exception, const char* text) { PyShlErr_ChainFormat(exception, "%s", text); }

void PyShlErr_UnableToImportModule(const char* module_name) {
    PyShlErr_ChainFormat(PyExc_ImportError,
                  "Unable to import the specified module %s. The module not found or errors occurred "
                  "while initializing it.",
                  module_name);
}

void PyShlErr_UnableToImportType(PyObject* name, const char* module_name) {
    PyShlErr_ChainFormat(PyExc_ImportError,
                  "Unable to import the specified type %U from the module %s. The type not found or "
                  "errors occurred while initializing it.",
                  name, module_name);
}

void PyShlErr_UnableToImportNestedType(const char* outer_name, PyObject* nested_name) {
    PyShlErr_ChainFormat(PyExc_ImportError, "%s does not contain nested type %U", outer_name, nested_name);
}

void PyShlErr_DependencyImportError(const char* module_name) {
    PyShlErr_ChainFormat(PyExc_ImportError,
                  "Unable to import module dependencies. Cannot import the %s module. The module not "
                  "found or errors occurred while initializing it.",
                  module_name);
}

void PyShlErr_TypeInitializationInternalError(int code, const char* name) {
    PyShlErr_ChainFormat(PyExc_ImportError, "Type initialization internal error (%i) <%s>", code, name);
}

void PyShlErr_TypeInitializationInternalError(int code, const char* name, const char* second) {
    PyShlErr_ChainFormat(PyExc_ImportError, "Type initialization internal error (%i) <%s,%s>", code, name, second);
}

void PyShlErr_ModuleInitializationInternalError(int code) {
    PyShlErr_ChainFormat(PyExc_ImportError, "Module initialization internal error (%i)", code);
}

void PyShlErr_ModuleInitializationInternalError(int code, const char* name) {
    PyShlErr_ChainFormat(PyExc_ImportError, "Module initialization internal error (%i) <%s>", code, name);
}

void PyShlErr_ModuleInitializationInternalError(int code, const char* name, const char* second) {
    PyShlErr_ChainFormat(PyExc_ImportError, "Module initialization internal error (%i) <%s,%s>", code, name, second);
}

void PyShlErr_ModulePyInitError(const char* module_name, int code) {
    PyShlErr_ChainFormat(PyExc_ImportError, "One or more errors occurred while loading the module '%s' (%i)",
                  module_name, code);
}

void PyShlErr_CapsuleImportError(const char* capsule_name) {
    PyShlErr_ChainFormat(PyExc_ImportError, "can't import capsule '%s'", capsule_name);
}

void PyShlErr_EnumTypeInitialization(const char* message, const char* enum_name) {
    // Set first so that the chaining call finds it pending: the caller sees the ImportError, with
    // this TypeError as its cause.
    PyErr_SetString(PyExc_TypeError, message);
    PyShlErr_ChainFormat(PyExc_ImportError, "enum type '%s' is not initialized", enum_name);
}
