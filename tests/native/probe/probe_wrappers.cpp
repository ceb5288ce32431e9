// Wrapper types for the tests, built the way generated wrapper types are,
// registered under .NET names of the stand-in's test objects, and the
// runtime functions that wrap handles and take them out of objects.
#include "../../../runtime/core/call_check.h"
#include "../../../runtime/objects/handle_args.h"
#include "../../../runtime/core/markers.h"
#include "../../../runtime/objects/object_base.h"
#include "../../../runtime/objects/result_wrapping.h"
#include "probe.h"

namespace {

PyObject* probe_invalid_new(PyTypeObject* type, PyObject*, PyObject*) {
    PyErr_Format(PyExc_TypeError, "%s is not valid", type->tp_name);
    return nullptr;
}

// A wrapper of a sibling module: the same layout and marker, its own
// deallocator, which releases the handle as this module's does.
void probe_sibling_dealloc(PyObject* self) {
    fn_release_clr_handle(fn_handle_of(self));
    Py_TYPE(self)->tp_free(self);
}

PyMethodDef ref_methods[] = {{"get_type", wrapClrObject_get_type, METH_NOARGS, nullptr}, {}};
PyMethodDef struct_methods[] = {{"get_type", wrapClrStruct_get_type, METH_NOARGS, nullptr}, {}};

PyTypeObject reference_type(const char* name) {
    PyTypeObject t = {PyVarObject_HEAD_INIT(nullptr, 0)};
    t.tp_name = name;
    t.tp_basicsize = sizeof(PyClrObject);
    t.tp_flags = Py_TPFLAGS_DEFAULT;
    t.tp_dealloc = wrapClrObject_tp_dealloc;
    t.tp_repr = wrapClrObject_str;
    t.tp_hash = wrapClrObject_hash;
    t.tp_richcompare = wrapClrObject_tp_richcompare;
    t.tp_methods = ref_methods;
    t.tp_init = wrapClrObject_tp_init_fault;
    t.tp_new = PyType_GenericNew;
    return t;
}

PyTypeObject value_type(const char* name) {
    PyTypeObject t = reference_type(name);
    t.tp_dealloc = wrapClrStruct_tp_dealloc;
    t.tp_repr = wrapClrStruct_str;
    t.tp_hash = wrapClrStruct_hash;
    t.tp_richcompare = wrapClrStruct_tp_richcompare;
    t.tp_methods = struct_methods;
    return t;
}

// Interop wrapper types keep the interpreter's default text.
PyTypeObject interop_type(const char* name) {
    PyTypeObject t = reference_type(name);
    t.tp_repr = nullptr;
    return t;
}

PyTypeObject RefThing = reference_type("_velto_probe.RefThing");
PyTypeObject OtherThing = reference_type("_velto_probe.OtherThing");
PyTypeObject StructThing = value_type("_velto_probe.StructThing");
PyTypeObject IThing = reference_type("_velto_probe.IThing");
PyTypeObject ImplThing = reference_type("_velto_probe.ImplThing");
PyTypeObject InteropThing = interop_type("_velto_probe.InteropThing");
PyTypeObject InvalidThing = [] {
    PyTypeObject t = reference_type("_velto_probe.InvalidThing");
    t.tp_new = probe_invalid_new;
    return t;
}();
PyTypeObject SiblingThing = [] {
    PyTypeObject t = reference_type("_velto_probe.SiblingThing");
    t.tp_dealloc = probe_sibling_dealloc;
    return t;
}();
// Carries the marker but not the layout: no handle behind the header.
PyTypeObject SmallThing = [] {
    PyTypeObject t = reference_type("_velto_probe.SmallThing");
    t.tp_basicsize = sizeof(PyObject);
    t.tp_dealloc = nullptr;
    t.tp_repr = nullptr;
    t.tp_hash = nullptr;
    t.tp_richcompare = nullptr;
    t.tp_methods = nullptr;
    return t;
}();

struct ProbeType {
    PyTypeObject* type;
    const char* attribute;
    const char* dotnet_name;  // null: not registered
    bool value_type;
};

const ProbeType kTypes[] = {
    {&RefThing, "RefThing", "Zorvex.Velto.Tests.RefThing", false},
    {&OtherThing, "OtherThing", "Zorvex.Velto.Tests.OtherThing", false},
    {&StructThing, "StructThing", "Zorvex.Velto.Tests.StructThing", true},
    {&IThing, "IThing", "Zorvex.Velto.Tests.IThing", false},
    {&ImplThing, "ImplThing", "Zorvex.Velto.Tests.ImplThing", false},
    {&InteropThing, "InteropThing", nullptr, false},
    {&InvalidThing, "InvalidThing", "Zorvex.Velto.Tests.InvalidThing", false},
    {&SiblingThing, "SiblingThing", nullptr, false},
    {&SmallThing, "SmallThing", nullptr, false},
};

// ---- wrapping --------------------------------------------------------------
bool read_type(PyObject* obj, PyTypeObject** type) {
    if (!PyType_Check(obj)) {
        PyErr_SetString(PyExc_TypeError, "a type is required");
        return false;
    }
    *type = reinterpret_cast<PyTypeObject*>(obj);
    return true;
}

// A handle given as an int, or for kind 2 the Python object itself.
void* pointer_of(int kind, PyObject* obj) {
    if (kind == 2) return obj;
    return obj == Py_None ? nullptr : PyLong_AsVoidPtr(obj);
}

PyObject* probe_wrap(PyObject*, PyObject* args) {
    PyObject *handle, *type_obj;
    PyTypeObject* type;
    if (!PyArg_ParseTuple(args, "OO", &handle, &type_obj) || !read_type(type_obj, &type)) return nullptr;
    void* pointer = pointer_of(0, handle);
    if (PyErr_Occurred()) return nullptr;
    return fn_conv_clr_clsobj_to_py_clsobj(pointer, type);
}

PyObject* probe_wrap_variant(PyObject*, PyObject* args) {
    int kind;
    PyObject *handle, *ref_obj, *value_obj;
    PyTypeObject *ref_type, *val_type;
    if (!PyArg_ParseTuple(args, "iOOO", &kind, &handle, &ref_obj, &value_obj) || !read_type(ref_obj, &ref_type) ||
        !read_type(value_obj, &val_type))
        return nullptr;
    VariantArg arg = {kind, 0, pointer_of(0, handle)};
    if (PyErr_Occurred()) return nullptr;
    return fn_conv_clr_vlarr_to_py_vlarr(&arg, ref_type, val_type);
}

using CollectionWrapper = PyObject* (*)(const PyCollectionArg*, PyTypeObject*);

PyObject* wrap_collection(PyObject* args, CollectionWrapper wrapper) {
    int kind;
    PyObject *pointer_obj, *type_obj;
    long long type_id;
    PyTypeObject* type;
    if (!PyArg_ParseTuple(args, "iOLO", &kind, &pointer_obj, &type_id, &type_obj) || !read_type(type_obj, &type))
        return nullptr;
    PyCollectionArg arg;
    arg.kind = kind;
    arg.result.handle = pointer_of(kind, pointer_obj);
    arg.result.type_id = type_id;
    if (PyErr_Occurred()) return nullptr;
    return wrapper(&arg, type);
}

PyObject* probe_wrap_interface(PyObject*, PyObject* args) {
    return wrap_collection(args, fn_conv_clr_ifcimpl_to_py_ifcimpl_wps);
}
PyObject* probe_wrap_base(PyObject*, PyObject* args) { return wrap_collection(args, fn_conv_clr_btpobj_to_py_btpobj); }
PyObject* probe_wrap_abstract(PyObject*, PyObject* args) {
    return wrap_collection(args, fn_conv_clr_absobj_to_py_absobj);
}

PyObject* probe_write_tpo(PyObject*, PyObject* args) {
    PyObject* handle;
    long long type_id;
    if (!PyArg_ParseTuple(args, "OL", &handle, &type_id)) return nullptr;
    void* pointer = pointer_of(0, handle);
    if (PyErr_Occurred()) return nullptr;
    return static_cast<PyObject*>(fn_write_py_tpo(pointer, type_id));
}

// (status, out, error): out is "untouched", None for a null out, or the
// wrapper; error is the exception the call left pending, or None.
PyObject* probe_try_write_tpo(PyObject*, PyObject* args) {
    PyObject* handle;
    long long type_id;
    if (!PyArg_ParseTuple(args, "OL", &handle, &type_id)) return nullptr;
    void* pointer = pointer_of(0, handle);
    if (PyErr_Occurred()) return nullptr;
    ClrPyObject out = Py_Ellipsis;
    int32_t status = fn_try_write_py_tpo(pointer, type_id, &out);
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    PyObject* result;
    if (out == Py_Ellipsis)
        result = Py_BuildValue("isO", status, "untouched", value ? value : Py_None);
    else
        result = Py_BuildValue("iOO", status, out ? static_cast<PyObject*>(out) : Py_None, value ? value : Py_None);
    if (out != Py_Ellipsis) Py_XDECREF(static_cast<PyObject*>(out));
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    return result;
}

PyObject* probe_handle_of(PyObject*, PyObject* obj) {
    ClrHandle handle = nullptr;
    fn_py_unknown_to_clr_unknown(obj, &handle);
    return handle ? PyLong_FromVoidPtr(handle) : (Py_INCREF(Py_None), Py_None);
}

// ---- the registry ------------------------------------------------------------
PyObject* type_or_none(PyTypeObject* type) {
    if (PyErr_Occurred()) return nullptr;
    PyObject* result = type ? reinterpret_cast<PyObject*>(type) : Py_None;
    Py_INCREF(result);
    return result;
}

PyObject* probe_register_type(PyObject*, PyObject* args) {
    const char* name;
    PyObject* type_obj;
    PyTypeObject* type;
    if (!PyArg_ParseTuple(args, "sO", &name, &type_obj) || !read_type(type_obj, &type)) return nullptr;
    fn_register_wrapper_type(name, type);
    Py_RETURN_NONE;
}

PyObject* probe_lookup_type(PyObject*, PyObject* args) {
    PyObject* handle;
    long long type_id;
    int weak;
    if (!PyArg_ParseTuple(args, "OLp", &handle, &type_id, &weak)) return nullptr;
    void* pointer = pointer_of(0, handle);
    if (PyErr_Occurred()) return nullptr;
    if (!weak) return type_or_none(get_py_type_object_by_obj(pointer, type_id));
    PyObjectOutArg arg;
    arg.handle = pointer;
    arg.type_id = type_id;
    return type_or_none(get_py_type_weak_object_by_arg(&arg));
}

// ---- taking handles out of objects ------------------------------------------------
constexpr int32_t kUntouchedKind = 77;

PyObject* probe_refobj_handle(PyObject*, PyObject* obj) {
    ClrHandle handle = nullptr;
    int result = fn_conv_py_obj_to_clr_refobj_not_null_handle(obj, &handle);
    if (PyErr_Occurred()) return nullptr;
    return Py_BuildValue("iN", result, handle ? PyLong_FromVoidPtr(handle) : (Py_INCREF(Py_None), Py_None));
}

PyObject* variant_result(int result, const VariantArg& arg) {
    if (PyErr_Occurred()) return nullptr;
    return Py_BuildValue("iiN", result, arg.kind,
                         arg.value ? PyLong_FromVoidPtr(arg.value) : (Py_INCREF(Py_None), Py_None));
}

PyObject* probe_gen_handle(PyObject*, PyObject* args) {
    PyObject* obj;
    int allow_none;
    if (!PyArg_ParseTuple(args, "Op", &obj, &allow_none)) return nullptr;
    VariantArg arg = {kUntouchedKind, 0, nullptr};
    int result = allow_none ? fn_conv_py_obj_to_clr_gen_handle(obj, &arg)
                            : fn_conv_py_obj_to_clr_gen_not_null_handle(obj, &arg);
    return variant_result(result, arg);
}

PyObject* probe_is_clr_instance(PyObject*, PyObject* obj) {
    int kind = kUntouchedKind;
    int result = fn_is_this_module_clr_instance(obj, &kind);
    return Py_BuildValue("iii", result, kind, fn_is_this_module_clr_object(obj));
}

// ---- the text form with an error pending ------------------------------------------
// Raises ValueError("pending"), takes repr through the type's slot, and
// reports (text or None, the error pending afterwards).
PyObject* probe_repr_while_pending(PyObject*, PyObject* obj) {
    PyErr_SetString(PyExc_ValueError, "pending");
    PyObject* text = Py_TYPE(obj)->tp_repr(obj);
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    PyObject* result = Py_BuildValue("OO", text ? text : Py_None, value ? value : Py_None);
    Py_XDECREF(text);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    return result;
}

// Wraps the handle, raises ValueError("pending") and lets the wrapper go:
// the error pending after its release.
PyObject* probe_release_while_pending(PyObject*, PyObject* args) {
    PyObject *handle, *type_obj;
    PyTypeObject* type;
    if (!PyArg_ParseTuple(args, "OO", &handle, &type_obj) || !read_type(type_obj, &type)) return nullptr;
    void* pointer = pointer_of(0, handle);
    if (PyErr_Occurred()) return nullptr;
    PyObject* wrapper = fn_conv_clr_clsobj_to_py_clsobj(pointer, type);
    if (!wrapper) return nullptr;
    PyErr_SetString(PyExc_ValueError, "pending");
    Py_DECREF(wrapper);
    PyObject *etype, *value, *traceback;
    PyErr_Fetch(&etype, &value, &traceback);
    PyErr_NormalizeException(&etype, &value, &traceback);
    Py_XDECREF(etype);
    Py_XDECREF(traceback);
    return value ? value : (Py_INCREF(Py_None), Py_None);
}

PyObject* probe_call_failed(PyObject*, PyObject* args) {
    int succeeded;
    const char* operation;
    PyObject* pending;
    if (!PyArg_ParseTuple(args, "psO", &succeeded, &operation, &pending)) return nullptr;
    if (pending != Py_None) PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(pending)), pending);
    if (fn_clr_call_failed(succeeded != 0, operation)) return nullptr;
    Py_RETURN_FALSE;
}

PyMethodDef wrapper_methods[] = {
    {"wrap", probe_wrap, METH_VARARGS, nullptr},
    {"wrap_variant", probe_wrap_variant, METH_VARARGS, nullptr},
    {"wrap_interface", probe_wrap_interface, METH_VARARGS, nullptr},
    {"wrap_base", probe_wrap_base, METH_VARARGS, nullptr},
    {"wrap_abstract", probe_wrap_abstract, METH_VARARGS, nullptr},
    {"write_tpo", probe_write_tpo, METH_VARARGS, nullptr},
    {"try_write_tpo", probe_try_write_tpo, METH_VARARGS, nullptr},
    {"handle_of", probe_handle_of, METH_O, nullptr},
    {"register_type", probe_register_type, METH_VARARGS, nullptr},
    {"lookup_type", probe_lookup_type, METH_VARARGS, nullptr},
    {"refobj_handle", probe_refobj_handle, METH_O, nullptr},
    {"gen_handle", probe_gen_handle, METH_VARARGS, nullptr},
    {"is_clr_instance", probe_is_clr_instance, METH_O, nullptr},
    {"repr_while_pending", probe_repr_while_pending, METH_O, nullptr},
    {"call_failed", probe_call_failed, METH_VARARGS, nullptr},
    {"release_while_pending", probe_release_while_pending, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

}  // namespace

int probe_add_wrappers(PyObject* module) {
    for (const ProbeType& entry : kTypes) {
        if (PyType_Ready(entry.type) < 0) return -1;
        bool marked = entry.value_type ? fn_set_stc_type_host_markattr(entry.type)
                                       : fn_set_obj_type_host_markattr(entry.type);
        if (!marked) return -1;
        if (entry.dotnet_name) fn_register_wrapper_type(entry.dotnet_name, entry.type);
        Py_INCREF(entry.type);
        if (PyModule_AddObject(module, entry.attribute, reinterpret_cast<PyObject*>(entry.type)) < 0) {
            Py_DECREF(entry.type);
            return -1;
        }
    }
    if (!fn_set_implicit_ifcs_markattr(&ImplThing, 1, &IThing)) return -1;
    return probe_add_functions(module, wrapper_methods);
}
