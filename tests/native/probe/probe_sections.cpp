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

int probe_add_wrappers(PyObject* module);
int probe_add_args(PyObject* module);
int probe_add_descriptors(PyObject* module);
int probe_add_string_section(PyObject* module);
int probe_add_number_section(PyObject* module);
int probe_add_value_section(PyObject* module);
int probe_add_object_args_section(PyObject* module);
int probe_add_interop(PyObject* module);
int probe_add_static_fields(PyObject* module);
int probe_add_generic(PyObject* module);
int probe_add_overloads(PyObject* module);

int probe_add_sections(PyObject* module) {
    int (*const sections[])(PyObject*) = {probe_add_wrappers,         probe_add_args,
                                          probe_add_descriptors,      probe_add_string_section,
                                          probe_add_number_section,   probe_add_value_section,
                                          probe_add_object_args_section, probe_add_interop,
                                          probe_add_static_fields, probe_add_generic,
                                          probe_add_overloads};
    for (auto* add : sections)
        if (add(module) < 0) return -1;
    return 0;
}
