// Probe section: System.Object arguments, with two stand-in wrapper types
// that carry the host markers as wrapped reference and value objects do.
#include "../../../runtime/core/markers.h"
#include "../../../runtime/objects/object_args.h"
#include "../../../runtime/objects/object_base.h"
#include "probe.h"

namespace {

PyTypeObject make_wrapper_type(const char* name) {
    PyTypeObject type = {PyVarObject_HEAD_INIT(nullptr, 0) name, sizeof(PyClrObject)};
    type.tp_flags = Py_TPFLAGS_DEFAULT;
    return type;
}

PyTypeObject probe_ref_type = make_wrapper_type("_velto_probe.WrappedRef");
PyTypeObject probe_value_type = make_wrapper_type("_velto_probe.WrappedValue");

bool ready_types() {
    static bool ready = false;
    if (ready) return true;
    if (PyType_Ready(&probe_ref_type) < 0 || PyType_Ready(&probe_value_type) < 0) return false;
    if (!fn_set_obj_type_host_markattr(&probe_ref_type) || !fn_set_stc_type_host_markattr(&probe_value_type))
        return false;
    ready = true;
    return true;
}

// A stand-in wrapped object with the given handle value (0 for none).
PyObject* probe_wrapped(PyObject*, PyObject* args) {
    unsigned long long handle;
    int value_type;
    if (!PyArg_ParseTuple(args, "Kp", &handle, &value_type)) return nullptr;
    if (!ready_types()) return nullptr;
    PyTypeObject* type = value_type ? &probe_value_type : &probe_ref_type;
    PyObject* object = type->tp_alloc(type, 0);
    if (object) reinterpret_cast<PyClrObject*>(object)->handle = reinterpret_cast<ClrHandle>(handle);
    return object;
}

// (kind, pointer): the pointer as the object itself when it is the object,
// else as the integer value of the handle.
PyObject* probe_variant(PyObject*, PyObject* object) {
    VariantArg record{-1, 0, nullptr};
    if (!fn_conv_py_variant_to_clr_variant(object, &record)) return nullptr;
    if (record.value == object) return Py_BuildValue("(iO)", record.kind, object);
    return Py_BuildValue("(iK)", record.kind, reinterpret_cast<unsigned long long>(record.value));
}

PyMethodDef methods[] = {
    {"wrapped", probe_wrapped, METH_VARARGS, nullptr},
    {"variant", probe_variant, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr}};

}  // namespace

int probe_add_object_args_section(PyObject* module) { return probe_add_functions(module, methods); }
