// The callback through which .NET takes the pending Python error as its
// text (the exception .NET then raises carries it), leaving none pending.
#include "error_text.h"

#include "../conversion/string_conversion.h"
#include "../core/errors.h"
#include "../core/identifiers.h"

namespace {

// Falls back to str(type) when the qualified name is missing or not a str. The error is cleared
// first so that the fallback does not run with one pending.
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
    // The formatter chosen here and the arguments passed below go together: three with a
    // traceback, two without.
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
        // A value whose own str() fails must not cost the whole text, so that error is dropped and
        // the value left out.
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
        // Reached when there is no value text: a KeyError then reads just "KeyError:".
        text = PyUnicode_FromFormat("%U:", name);
    }
    Py_DECREF(name);
    Py_XDECREF(value_text);
    Py_XDECREF(traceback_text);
    return text;
}

}  // namespace

extern "C" int32_t fn_catch_and_clear_py_error(ClrPyObject* out_text, PyStringArg* out_string) {
    if (!PyErr_Occurred()) return -1;
    PyObject *type, *value, *traceback;
    // Fetching clears the pending error, so the Python code run below starts clean, and leaves
    // three owned references to release here.
    PyErr_Fetch(&type, &value, &traceback);
    // Turns the value into an instance of the type, which the traceback functions work on.
    PyErr_NormalizeException(&type, &value, &traceback);

    PyObject *held_type = nullptr, *held_value = nullptr, *held_traceback = nullptr;
    PyObject* text = nullptr;
    if (value) {
        text = formatted_error_text(type, value, traceback);
        // The formatter's own failure is set aside so that the plain text can be built with
        // nothing pending; it is reported at the end.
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
            // The record reads from the str, so the reference passes to the caller only together
            // with a filled record.
            Py_DECREF(text);
        }
    }
    if (held_type) {
        // A newer error from making the text or record wins over the one set aside. PyErr_Restore
        // takes over the three references, so only this branch releases them.
        if (PyErr_Occurred()) {
            Py_XDECREF(held_type);
            Py_XDECREF(held_value);
            Py_XDECREF(held_traceback);
        } else {
            PyErr_Restore(held_type, held_value, held_traceback);
        }
    }
    // What is pending by now arose while making the text and is not the error being reported.
    // Writing it as unraisable also clears it, so none is left for the next Python call.
    if (PyErr_Occurred()) PyErr_WriteUnraisable(PyWrpIdTraceBack_FormatExceptionWarning);
    return status;
}
