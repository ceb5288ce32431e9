// The list of probe sections. A new section is a source file in this folder
// with a method table, added here.
#include "probe.h"

int probe_add_functions(PyObject* module, PyMethodDef* methods) {
    for (PyMethodDef* m = methods; m->ml_name; ++m) {
        PyObject* fn = PyCFunction_NewEx(m, nullptr, nullptr);
        if (!fn || PyModule_AddObject(module, m->ml_name, fn) < 0) {
            Py_XDECREF(fn);
            return -1;
        }
    }
    return 0;
}

int probe_add_static_fields(PyObject* module);

int probe_add_sections(PyObject* module) { return probe_add_static_fields(module); }
