#include "errors.h"

#include "identifiers.h"

// The conversion of a str into the record that .NET reads.
int fn_conv_py_string_to_clr_string_value(PyObject* text, PyStringArg* out);

namespace {

// The pending error's value, normalised, with its traceback attached.
PyObject* take_pending_value() {
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (traceback && value) PyException_SetTraceback(value, traceback);
    Py_XDECREF(type);
    Py_XDECREF(traceback);
    return value;
}

void chain_new_error_to(PyObject* old_value) {
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (value && old_value) {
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
    PyObject* old_value = take_pending_value();
    PyErr_FormatV(exception, format, args);
    chain_new_error_to(old_value);
}

void raise_chained(PyObject* exception, const char* format, ...) {
    va_list args;
    va_start(args, format);
    chain_or_format_v(exception, format, args);
    va_end(args);
}

PyObject* type_display_name(PyObject* type) {
    PyObject* name = PyObject_GetAttr(type, PyWrpIdType_Qualname);
    if (name && PyUnicode_Check(name)) return name;
    Py_XDECREF(name);
    PyErr_Clear();
    return PyObject_Str(type);
}

// traceback.format_exception(_only) joined into one text, or null.
PyObject* formatted_error_text(PyObject* type, PyObject* value, PyObject* traceback) {
    PyObject* module = PyImport_ImportModule("traceback");
    if (!module) {
        if (!PyErr_Occurred()) PyShlErr_UnableToImportModule("traceback");
        return nullptr;
    }
    PyObject* format = PyObject_GetAttr(
        module, traceback ? PyWrpIdTraceBack_FormatException : PyWrpIdTraceBack_FormatExceptionOnly);
    Py_DECREF(module);
    if (!format) return nullptr;
    if (!PyCallable_Check(format)) {
        Py_DECREF(format);
        PyErr_SetString(PyExc_TypeError, "traceback formatter is not callable");
        return nullptr;
    }
    PyObject* lines = traceback ? PyObject_CallFunctionObjArgs(format, type, value, traceback, nullptr)
                                : PyObject_CallFunctionObjArgs(format, type, value, nullptr);
    Py_DECREF(format);
    if (!lines) return nullptr;
    PyObject* text = PyUnicode_Join(PyWrpIdStr_Empty, lines);
    Py_DECREF(lines);
    return text;
}

// The plain "Name: value" text used when formatting is not possible.
PyObject* plain_error_text(PyObject* type, PyObject* value, PyObject* traceback) {
    PyObject* name = type_display_name(type);
    if (!name) return nullptr;
    PyObject* value_text = nullptr;
    if (value) {
        value_text = PyObject_Str(value);
        if (!value_text) PyErr_Clear();
    }
    PyObject* traceback_text = nullptr;
    bool traceback_empty = false;
    if (traceback) {
        traceback_text = PyObject_Str(traceback);
        Py_ssize_t length = traceback_text ? PyUnicode_GetLength(traceback_text) : -1;
        if (length <= 0) {
            PyErr_Clear();
            traceback_empty = true;
        }
    }
    PyObject* text;
    if (traceback && traceback_empty) {
        PyObject* empty = PyWrpIdStr_Empty;
        text = PyUnicode_FromFormat("%U: %U\n%U", name, value_text ? value_text : empty,
                                    traceback_text && PyUnicode_Check(traceback_text) ? traceback_text : empty);
    } else if (value_text) {
        text = PyUnicode_FromFormat("%U: %U", name, value_text);
    } else {
        text = PyUnicode_FromFormat("%U:", name);
    }
    Py_DECREF(name);
    Py_XDECREF(value_text);
    Py_XDECREF(traceback_text);
    return text;
}

}  // namespace

extern "C" void on_clr_exception(ClrPyObject type_text, ClrPyObject message_text) {
    PyObject* type = static_cast<PyObject*>(type_text);
    PyObject* message = static_cast<PyObject*>(message_text);
    PyErr_Format(PyExc_RuntimeError, "Proxy error(%U): %U", type ? type : PyWrpIdTraceBack_Unknown,
                 message ? message : PyWrpIdTraceBack_Unknown);
    Py_XDECREF(type);
    Py_XDECREF(message);
}

extern "C" int32_t fn_catch_and_clear_py_error(ClrPyObject* out_text, PyStringArg* out_string) {
    if (!PyErr_Occurred()) return -1;
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);

    PyObject *held_type = nullptr, *held_value = nullptr, *held_traceback = nullptr;
    PyObject* text = nullptr;
    if (value) {
        text = formatted_error_text(type, value, traceback);
        if (!text) PyErr_Fetch(&held_type, &held_value, &held_traceback);
    }
    if (!text) {
        text = plain_error_text(type, value, traceback);
        if (!text) PyErr_Clear();
    }
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);

    int32_t status = -1;
    if (text) {
        if (fn_conv_py_string_to_clr_string_value(text, out_string)) {
            *out_text = text;
            status = 0;
        } else {
            Py_DECREF(text);
        }
    }
    if (held_type) {
        if (PyErr_Occurred()) {
            Py_XDECREF(held_type);
            Py_XDECREF(held_value);
            Py_XDECREF(held_traceback);
        } else {
            PyErr_Restore(held_type, held_value, held_traceback);
        }
    }
    if (PyErr_Occurred()) PyErr_WriteUnraisable(PyWrpIdTraceBack_FormatExceptionWarning);
    return status;
}

void PyShlErr_ChainFormat(PyObject* exception, const char* format, ...) {
    va_list args;
    va_start(args, format);
    chain_or_format_v(exception, format, args);
    va_end(args);
}

void PyShlErr_ChainOrFormat(PyObject* exception, const char* text) { raise_chained(exception, "%s", text); }

void PyShlErr_UnableToImportModule(const char* module_name) {
    raise_chained(PyExc_ImportError,
                  "Unable to import the specified module %s. The module not found or errors occurred "
                  "while initializing it.",
                  module_name);
}

void PyShlErr_UnableToImportType(PyObject* name, const char* module_name) {
    raise_chained(PyExc_ImportError,
                  "Unable to import the specified type %U from the module %s. The type not found or "
                  "errors occurred while initializing it.",
                  name, module_name);
}

void PyShlErr_UnableToImportNestedType(const char* outer_name, PyObject* nested_name) {
    raise_chained(PyExc_ImportError, "%s does not contain nested type %U", outer_name, nested_name);
}

void PyShlErr_DependencyImportError(const char* module_name) {
    raise_chained(PyExc_ImportError,
                  "Unable to import module dependencies. Cannot import the %s module. The module not "
                  "found or errors occurred while initializing it.",
                  module_name);
}

void PyShlErr_TypeInitializationInternalError(int code, const char* name) {
    raise_chained(PyExc_ImportError, "Type initialization internal error (%i) <%s>", code, name);
}

void PyShlErr_TypeInitializationInternalError(int code, const char* name, const char* second) {
    raise_chained(PyExc_ImportError, "Type initialization internal error (%i) <%s,%s>", code, name, second);
}

void PyShlErr_ModuleInitializationInternalError(int code) {
    raise_chained(PyExc_ImportError, "Module initialization internal error (%i)", code);
}

void PyShlErr_ModuleInitializationInternalError(int code, const char* name) {
    raise_chained(PyExc_ImportError, "Module initialization internal error (%i) <%s>", code, name);
}

void PyShlErr_ModuleInitializationInternalError(int code, const char* name, const char* second) {
    raise_chained(PyExc_ImportError, "Module initialization internal error (%i) <%s,%s>", code, name, second);
}

void PyShlErr_ModulePyInitError(const char* module_name, int code) {
    raise_chained(PyExc_ImportError, "One or more errors occurred while loading the module '%s' (%i)",
                  module_name, code);
}

void PyShlErr_CapsuleImportError(const char* capsule_name) {
    raise_chained(PyExc_ImportError, "can't import capsule '%s'", capsule_name);
}

void PyShlErr_EnumTypeInitialization(const char* message, const char* enum_name) {
    PyErr_SetString(PyExc_TypeError, message);
    raise_chained(PyExc_ImportError, "enum type '%s' is not initialized", enum_name);
}
