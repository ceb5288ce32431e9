#include "object_base.h"

#include "../../host/exchange_host.h"
#include "../core/call_check.h"
#include "disposed_objects.h"
#include "handle_args.h"
#include "../core/identifiers.h"

namespace {

using HashEntry = int32_t (ObjectHost::*)(ClrHandle) const;
using EqualsEntry = int32_t (ObjectHost::*)(ClrHandle, const VariantArg*) const;
using TextEntry = int32_t (ObjectHost::*)(ClrHandle, ClrPyObject*) const;

void release_and_free(PyObject* self, bool value_type) {
    fn_forget_disposed(self);
    ClrHandle handle = fn_handle_of(self);
    fn_set_handle_of(self, nullptr);
    fn_release_clr_handle(handle, value_type);
    Py_TYPE(self)->tp_free(self);
}

Py_hash_t hash_through(HashEntry entry, PyObject* self) {
    Py_hash_t code = (ObjectHost::get_instance().*entry)(fn_handle_of(self));
    if (fn_clr_error_pending()) return -1;
    return code == -1 ? -2 : code;
}

PyObject* compare_through(EqualsEntry entry, const char* operation, PyObject* self, PyObject* other, int op) {
    if (op != Py_EQ && op != Py_NE) Py_RETURN_NOTIMPLEMENTED;
    if (self == other) return PyBool_FromLong(op == Py_EQ);
    VariantArg arg = {kHandleRefObject, 0, nullptr};
    if (!fn_conv_py_obj_to_clr_gen_handle(other, &arg)) Py_RETURN_NOTIMPLEMENTED;
    int32_t equal = (ObjectHost::get_instance().*entry)(fn_handle_of(self), &arg);
    if (fn_clr_call_failed(equal == 0 || equal == 1, operation)) return nullptr;
    return PyBool_FromLong((equal == 1) == (op == Py_EQ));
}

// The text .NET makes for the object, its fallback, or null with an error.
PyObject* text_or_fallback(TextEntry entry, const char* operation, PyObject* self) {
    ClrPyObject text = nullptr;
    int32_t status = (ObjectHost::get_instance().*entry)(fn_handle_of(self), &text);
    PyObject* result = static_cast<PyObject*>(text);
    if (PyErr_Occurred()) {
        Py_XDECREF(result);
        return nullptr;
    }
    if (status == 1) {
        if (!result) fn_clr_call_failed(false, operation);
        return result;
    }
    Py_XDECREF(result);
    return PyUnicode_FromFormat("<%s object at %p>", Py_TYPE(self)->tp_name, self);
}

// repr() may be taken while the caller handles an error (formatting an
// error message, say): that error is set aside for the .NET call and comes
// back unchanged; a failure of the text itself is then only reported.
PyObject* text_through(TextEntry entry, const char* operation, PyObject* self) {
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyObject* result = text_or_fallback(entry, operation, self);
    if (type) {
        if (PyErr_Occurred()) PyErr_WriteUnraisable(PyWrpIdTraceBack_FormatExceptionWarning);
        PyErr_Restore(type, value, traceback);
    }
    return result;
}

}  // namespace

void fn_release_clr_handle(ClrHandle handle, bool value_type) {
    if (!handle) return;
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    const ExchangeHost& host = ExchangeHost::get_instance();
    if (value_type)
        host.free_struct(handle);
    else
        host.free_instance(handle);
    if (PyErr_Occurred()) PyErr_WriteUnraisable(nullptr);
    PyErr_Restore(type, value, traceback);
}

void wrapClrObject_tp_dealloc(PyObject* self) { release_and_free(self, false); }
void wrapClrStruct_tp_dealloc(PyObject* self) { release_and_free(self, true); }

Py_hash_t wrapClrObject_hash(PyObject* self) { return hash_through(&ObjectHost::get_hash_code_of_obj, self); }
Py_hash_t wrapClrStruct_hash(PyObject* self) { return hash_through(&ObjectHost::get_hash_code_of_stc, self); }

PyObject* wrapClrObject_tp_richcompare(PyObject* self, PyObject* other, int op) {
    return compare_through(&ObjectHost::equals_of_obj, fixed::object::IsEqualsOfObj::member, self, other, op);
}
PyObject* wrapClrStruct_tp_richcompare(PyObject* self, PyObject* other, int op) {
    return compare_through(&ObjectHost::equals_of_stc, fixed::object::IsEqualsOfStc::member, self, other, op);
}

PyObject* wrapClrObject_str(PyObject* self) {
    return text_through(&ObjectHost::to_string_of_obj, fixed::object::ToStringOfObj::member, self);
}
PyObject* wrapClrStruct_str(PyObject* self) {
    return text_through(&ObjectHost::to_string_of_stc, fixed::object::ToStringOfStc::member, self);
}

int wrapClrObject_tp_init_fault(PyObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_TypeError, "type has no available constructor");
    return -1;
}

int fn_is_this_module_clr_instance(PyObject* obj, int* kind) {
    destructor dealloc = Py_TYPE(obj)->tp_dealloc;
    if (dealloc == wrapClrObject_tp_dealloc) {
        *kind = 0;
        return 1;
    }
    if (dealloc == wrapClrStruct_tp_dealloc) {
        *kind = 1;
        return 1;
    }
    return 0;
}

int fn_is_this_module_clr_object(PyObject* obj) { return Py_TYPE(obj)->tp_dealloc == wrapClrObject_tp_dealloc; }
