// Probe section: the argument converters of the interop types (handles are
// wrapped in them with the wrappers section's wrap).
#include <cstring>

#include "../../../runtime/interop/interop_types.h"
#include "probe.h"

namespace {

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
    {"convert", probe_convert, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

}  // namespace

int probe_add_interop(PyObject* module) { return probe_add_functions(module, probe_interop_methods); }
