// Probe section: the array argument converters of the typed arrays, found
// by element identifier among the module's symbols.
#include <dlfcn.h>

#include <string>

#include "../../../abi/records.h"
#include "probe.h"

namespace {

// (kind, the record holds the object itself, the record's pointer).
PyObject* probe_array_arg(PyObject*, PyObject* args) {
    const char* id;
    PyObject* object;
    if (!PyArg_ParseTuple(args, "sO", &id, &object)) return nullptr;
    // The converters have C++ linkage: int (PyObject*, void*).
    std::string name = std::string("wrpPygn_conv_py_to_clr_array_") + id;
    std::string mangled = "_Z" + std::to_string(name.size()) + name + "P7_objectPv";
    auto convert = reinterpret_cast<int (*)(PyObject*, void*)>(dlsym(RTLD_DEFAULT, mangled.c_str()));
    if (!convert) {
        PyErr_SetString(PyExc_KeyError, id);
        return nullptr;
    }
    VariantArg record = {-1, 0, nullptr};
    if (!convert(object, &record)) return nullptr;
    return Py_BuildValue("iOK", record.kind, record.value == object ? Py_True : Py_False,
                         static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(record.value)));
}

PyMethodDef probe_generic_methods[] = {
    {"array_arg", probe_array_arg, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

}  // namespace

int probe_add_generic(PyObject* module) { return probe_add_functions(module, probe_generic_methods); }
