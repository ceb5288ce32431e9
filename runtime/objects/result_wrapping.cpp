// Turning returned .NET handles into wrapper objects that own them.
#include "result_wrapping.h"

#include "../../host/exchange_host.h"
#include "../core/call_check.h"
#include "../core/callback_lock.h"
#include "handle_args.h"
#include "../core/markers.h"
#include "object_base.h"

namespace {

bool is_wrapper_type(PyTypeObject* type) {
    return type->tp_itemsize == 0 && type->tp_basicsize >= static_cast<Py_ssize_t>(sizeof(PyClrObject));
}

// The wrapping step: the type's own allocation (and so its validity gate),
// then the new object owns the handle. On failure the handle is released,
// so it never leaks and never has two owners.
PyObject* wrap_handle(ClrHandle handle, PyTypeObject* type) {
    PyObject* obj = nullptr;
    if (!is_wrapper_type(type)) {
        PyErr_Format(PyExc_TypeError, "'%.100s' is not a wrapper type", type->tp_name);
    } else if (!type->tp_new) {
        PyErr_Format(PyExc_TypeError, "cannot create '%.100s' instances", type->tp_name);
    } else {
        // Wrapper allocations ignore their arguments; the empty tuple keeps
        // any other allocation slot safe.
        PyObject* no_args = PyTuple_New(0);
        if (no_args) obj = type->tp_new(type, no_args, nullptr);
        Py_XDECREF(no_args);
        if (obj && PyErr_Occurred()) Py_CLEAR(obj);
        if (!obj && !PyErr_Occurred())
            PyErr_Format(PyExc_SystemError, "allocating a '%.100s' wrapper failed", type->tp_name);
    }
    if (!obj) {
        fn_release_clr_handle(handle);
        return nullptr;
    }
    fn_set_handle_of(obj, handle);
    return obj;
}

PyObject* python_result(void* object) {
    auto* obj = static_cast<PyObject*>(object);
    Py_INCREF(obj);
    return obj;
}

// The registered wrapper type of the record's runtime type, if any; false
// when .NET raised while it was looked up (the handle is released then).
bool actual_type(const PyObjectOutArg* record, PyTypeObject** type) {
    *type = get_py_type_weak_object_by_arg(record);
    if (!PyErr_Occurred()) return true;
    fn_release_clr_handle(record->handle);
    return false;
}

}  // namespace

PyObject* fn_conv_clr_clsobj_to_py_clsobj(ClrHandle handle, PyTypeObject* type) {
    if (!handle) Py_RETURN_NONE;
    return wrap_handle(handle, type);
}

PyObject* fn_conv_clr_vlarr_to_py_vlarr(const VariantArg* arg, PyTypeObject* ref_type, PyTypeObject* value_type) {
    if (!arg->value) Py_RETURN_NONE;
    return wrap_handle(arg->value, arg->kind == kHandleRefObject ? ref_type : value_type);
}

PyObject* fn_wrap_interface_result(ClrHandle handle, int64_t type_id, int32_t kind, PyTypeObject* interface_type) {
    if (!handle) Py_RETURN_NONE;
    PyObjectOutArg record;
    record.handle = handle;
    record.type_id = type_id;
    PyTypeObject* type;
    if (!actual_type(&record, &type)) return nullptr;
    if (type && fn_contains_implicit_ifc_markattr(type, interface_type)) return wrap_handle(handle, type);
    if (kind == 1) {
        // The wrapper owns the boxed copy; the value handle is done with.
        ClrHandle boxed = ExchangeHost::get_instance().box_stc_target(handle);
        fn_release_clr_handle(handle);
        if (fn_clr_call_failed(boxed != nullptr, "BoxStcTarget")) {
            fn_release_clr_handle(boxed);
            return nullptr;
        }
        handle = boxed;
    }
    return wrap_handle(handle, interface_type);
}

PyObject* fn_conv_clr_ifcimpl_to_py_ifcimpl_wps(const PyCollectionArg* arg, PyTypeObject* interface_type) {
    if (!arg->result.handle) Py_RETURN_NONE;
    if (arg->kind == 2) return python_result(arg->result.handle);
    return fn_wrap_interface_result(arg->result.handle, arg->result.type_id, arg->kind, interface_type);
}

PyObject* fn_conv_clr_btpobj_to_py_btpobj(const PyCollectionArg* arg, PyTypeObject* declared_type) {
    if (!arg->result.handle) Py_RETURN_NONE;
    // Kind 2 carries a Python object, not a handle: wrapping it would hand
    // .NET a Python pointer to free.
    if (arg->kind == 2) return python_result(arg->result.handle);
    PyTypeObject* type = nullptr;
    if (arg->kind == 1 && !actual_type(&arg->result, &type)) return nullptr;
    return wrap_handle(arg->result.handle, type ? type : declared_type);
}

PyObject* fn_conv_clr_absobj_to_py_absobj(const PyCollectionArg* arg, PyTypeObject* declared_type) {
    if (!arg->result.handle) Py_RETURN_NONE;
    if (arg->kind == 2) return python_result(arg->result.handle);
    PyTypeObject* type;
    if (!actual_type(&arg->result, &type)) return nullptr;
    return wrap_handle(arg->result.handle, type ? type : declared_type);
}

// .NET calls these while a Python call is in progress, on its thread; they
// do nothing to Python without the interpreter lock.
extern "C" ClrPyObject fn_write_py_tpo(ClrHandle handle, int64_t type_id) {
    if (!fn_thread_holds_interpreter_lock()) return nullptr;
    if (!handle) Py_RETURN_NONE;
    PyTypeObject* type = get_py_type_object_by_obj(handle, type_id);
    if (!type) {
        fn_release_clr_handle(handle);
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_TypeError, "unknown wrapper type");
        return nullptr;
    }
    return wrap_handle(handle, type);
}

extern "C" int32_t fn_try_write_py_tpo(ClrHandle handle, int64_t type_id, ClrPyObject* out) {
    if (!fn_thread_holds_interpreter_lock()) return -1;
    if (!handle) {
        *out = fn_py_return_none();
        return 1;
    }
    PyTypeObject* type = get_py_type_object_by_obj(handle, type_id);
    if (!type) {
        fn_release_clr_handle(handle);
        if (!PyErr_Occurred()) return 0;
        *out = nullptr;
        return -1;
    }
    PyObject* obj = wrap_handle(handle, type);
    *out = obj;
    return obj ? 1 : -1;
}

int fn_py_unknown_to_clr_unknown(PyObject* obj, ClrHandle* out) {
    *out = fn_handle_of(obj);
    return 1;
}

PyObject* fn_py_return_none() { Py_RETURN_NONE; }
