// Reads the static settings of VevadHelper through their generated getters,
// the functions that the static-field descriptors call on a class attribute
// read. Lets the settings be checked end to end while the descriptor type is
// still a stand-in of its own.
#include <cstring>

#include "probe.h"

PyObject* wrpPy_spvg_684AB988_VevadHelper_000_get_significant_digits_684AB988(PyObject* self, void*);
PyObject* wrpPy_spvg_684AB988_VevadHelper_000_get_dpi_684AB988(PyObject* self, void*);
PyObject* wrpPy_spvg_684AB988_VevadHelper_000_get_startup_path_684AB988(PyObject* self, void*);
PyObject* wrpPy_spvg_684AB988_VevadHelper_000_get_alt_start_path_684AB988(PyObject* self, void*);
PyObject* wrpPy_spvg_684AB988_VevadHelper_000_get_library_path_684AB988(PyObject* self, void*);
PyObject* wrpPy_spvg_684AB988_VevadHelper_000_get_custom_implementation_factory_684AB988(PyObject* self, void*);
PyObject* wrpPy_spvg_684AB988_VevadHelper_000_get_is_cloud_platform_684AB988(PyObject* self, void*);

namespace {

struct StaticGetter {
    const char* name;
    PyObject* (*get)(PyObject*, void*);
};

const StaticGetter kVevadHelperGetters[] = {
    {"significant_digits", wrpPy_spvg_684AB988_VevadHelper_000_get_significant_digits_684AB988},
    {"dpi", wrpPy_spvg_684AB988_VevadHelper_000_get_dpi_684AB988},
    {"startup_path", wrpPy_spvg_684AB988_VevadHelper_000_get_startup_path_684AB988},
    {"alt_start_path", wrpPy_spvg_684AB988_VevadHelper_000_get_alt_start_path_684AB988},
    {"library_path", wrpPy_spvg_684AB988_VevadHelper_000_get_library_path_684AB988},
    {"custom_implementation_factory", wrpPy_spvg_684AB988_VevadHelper_000_get_custom_implementation_factory_684AB988},
    {"is_cloud_platform", wrpPy_spvg_684AB988_VevadHelper_000_get_is_cloud_platform_684AB988},
};

PyObject* probe_vevad_helper_setting(PyObject*, PyObject* args) {
    const char* name;
    if (!PyArg_ParseTuple(args, "s", &name)) return nullptr;
    for (const StaticGetter& getter : kVevadHelperGetters)
        if (std::strcmp(getter.name, name) == 0) return getter.get(nullptr, nullptr);
    PyErr_Format(PyExc_KeyError, "no static setting %s", name);
    return nullptr;
}

PyMethodDef kMethods[] = {
    {"vevad_helper_setting", probe_vevad_helper_setting, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

int probe_add_static_fields(PyObject* module) { return probe_add_functions(module, kMethods); }
