// _velto_probe: a test-only extension that calls the module's runtime
// functions directly. It links nothing of the module: the test process loads
// zorvex.velto with RTLD_GLOBAL first, and this module's references resolve
// against that one instance, so both share all process-wide state.
#include "probe.h"

namespace {

PyObject* probe_check_args_count(PyObject*, PyObject* args) {
    Py_ssize_t count, minimum, maximum;
    const char* name;
    if (!PyArg_ParseTuple(args, "nznn", &count, &name, &minimum, &maximum)) return nullptr;
    if (fn_check_args_count_out_of_range(count, name, minimum, maximum)) return nullptr;
    Py_RETURN_NONE;
}

PyObject* probe_optional_ssize(PyObject*, PyObject* args) {
    Py_ssize_t out = -777;
    if (!fn_conv_py_optional_to_ssize_t(args, &out)) return nullptr;
    return PyLong_FromSsize_t(out);
}

// Raises as .NET does: None stands for a missing text.
PyObject* probe_clr_exception(PyObject*, PyObject* args) {
    PyObject *type, *message;
    if (!PyArg_ParseTuple(args, "OO", &type, &message)) return nullptr;
    PyObject* t = type == Py_None ? nullptr : type;
    PyObject* m = message == Py_None ? nullptr : message;
    Py_XINCREF(t);
    Py_XINCREF(m);
    on_clr_exception(t, m);
    return nullptr;
}

// Raises the given exception, then lets the catch-and-clear callback turn
// it into text: (status, text, error still pending).
PyObject* probe_catch_and_clear(PyObject*, PyObject* args) {
    PyObject* error;
    if (!PyArg_ParseTuple(args, "O", &error)) return nullptr;
    if (error != Py_None) PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error)), error);
    ClrPyObject text = nullptr;
    PyStringArg record = {-1, 0, nullptr};
    int32_t status = fn_catch_and_clear_py_error(&text, &record);
    int pending = PyErr_Occurred() != nullptr;
    PyErr_Clear();
    PyObject* result = Py_BuildValue("iOi", status, text ? static_cast<PyObject*>(text) : Py_None, pending);
    Py_XDECREF(static_cast<PyObject*>(text));
    return result;
}

// Raises a pending error, then a chained module error over it.
PyObject* probe_module_init_error(PyObject*, PyObject* args) {
    const char* name;
    int code;
    PyObject* cause;
    if (!PyArg_ParseTuple(args, "siO", &name, &code, &cause)) return nullptr;
    if (cause != Py_None) PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(cause)), cause);
    PyShlErr_ModulePyInitError(name, code);
    return nullptr;
}

PyObject* probe_make_version(PyObject*, PyObject* args) {
    int major, minor, patch, sub;
    const char* text;
    if (!PyArg_ParseTuple(args, "iiiis", &major, &minor, &patch, &sub, &text)) return nullptr;
    return PyShVersionAttr_Create(major, minor, patch, sub, text);
}

PyMethodDef probe_methods[] = {
    {"make_version", probe_make_version, METH_VARARGS, nullptr},
    {"check_args_count", probe_check_args_count, METH_VARARGS, nullptr},
    {"optional_ssize", probe_optional_ssize, METH_VARARGS, nullptr},
    {"clr_exception", probe_clr_exception, METH_VARARGS, nullptr},
    {"catch_and_clear", probe_catch_and_clear, METH_VARARGS, nullptr},
    {"module_init_error", probe_module_init_error, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

PyModuleDef probe_definition = {PyModuleDef_HEAD_INIT, "_velto_probe", nullptr, -1, probe_methods,
                                nullptr, nullptr, nullptr, nullptr};

}  // namespace

PyMODINIT_FUNC PyInit__velto_probe() {
    PyObject* module = PyModule_Create(&probe_definition);
    if (module && probe_add_sections(module) < 0) Py_CLEAR(module);
    return module;
}
