// Probe section: wrapping handles in the interop types and running their
// argument converters.
#include <cstring>

#include "../../../runtime/interop_types.h"
#include "../../../runtime/object_base.h"
#include "probe.h"

namespace {

PyObject* probe_wrap(PyObject*, PyObject* args) {
    unsigned long long handle;
    PyObject* type;
    if (!PyArg_ParseTuple(args, "KO!", &handle, &PyType_Type, &type)) return nullptr;
    return fn_py_clr_type_generic_new(reinterpret_cast<ClrHandle>(handle), reinterpret_cast<PyTypeObject*>(type));
}

PyObject* probe_handle_of(PyObject*, PyObject* object) {
    return PyLong_FromUnsignedLongLong(reinterpret_cast<uintptr_t>(fn_handle_of(object)));
}

struct Converter {
    const char* name;
    int (*convert)(PyObject*, VariantArg*);
};

const Converter kConverters[] = {
    {"idisposable", wrpPye_conv_py_to_clr_idisposable}, {"iter", wrpPye_conv_py_to_clr_iter},
    {"iterable", wrpPye_conv_py_to_clr_iterable},       {"icollection", wrpPye_conv_py_to_clr_icollection},
    {"ilist", wrpPye_conv_py_to_clr_ilist},             {"array", wrpPye_conv_py_to_clr_array},
    {"arrlist", wrpPye_conv_py_to_clr_arrlist},         {"colbase", wrpPye_conv_py_to_clr_colbase},
    {"rocolbase", wrpPye_conv_py_to_clr_rocolbase},     {"stream", wrpPye_conv_py_to_clr_stream},
};

// (kind, the record holds the object itself, the record's pointer).
PyObject* probe_convert(PyObject*, PyObject* args) {
    const char* name;
    PyObject* object;
    if (!PyArg_ParseTuple(args, "sO", &name, &object)) return nullptr;
    for (const Converter& c : kConverters) {
        if (strcmp(c.name, name) != 0) continue;
        VariantArg record = {-1, 0, nullptr};
        if (!c.convert(object, &record)) return nullptr;
        return Py_BuildValue("iOK", record.kind, record.value == object ? Py_True : Py_False,
                             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(record.value)));
    }
    PyErr_SetString(PyExc_KeyError, name);
    return nullptr;
}

PyMethodDef probe_interop_methods[] = {
    {"wrap", probe_wrap, METH_VARARGS, nullptr},
    {"handle_of", probe_handle_of, METH_O, nullptr},
    {"convert", probe_convert, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

}  // namespace

int probe_add_interop(PyObject* module) { return probe_add_functions(module, probe_interop_methods); }
