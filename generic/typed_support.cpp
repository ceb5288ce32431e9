// What the templates of the typed containers share, written once.
#include <Python.h>

#include "../runtime/core/capsules.h"
#include "../runtime/conversion/color_args.h"
#include "../runtime/objects/disposed_objects.h"
#include "../runtime/core/errors.h"
#include "../runtime/objects/handle_args.h"
#include "../runtime/objects/object_base.h"
#include "generic_callbacks.h"
#include "typed_arrays.h"

bool fn_generic_refuse_null_handle(PyObject* self) {
    if (fn_refuse_disposed(self)) return true;
    if (fn_handle_of(self)) return false;
    PyErr_Format(PyExc_TypeError, "the %.100s object holds no .NET object", Py_TYPE(self)->tp_name);
    return true;
}

bool fn_generic_invalidate(const PyHostState& state) {
    if (!state.not_valid) return false;
    fn_raise_host_state(state);
    return true;
}

PyObject* fn_generic_tp_new(PyTypeObject* type, const PyHostState& state) {
    if (fn_generic_invalidate(state)) return nullptr;
    PyObject* self = PyType_GenericNew(type, nullptr, nullptr);
    if (self) fn_set_handle_of(self, nullptr);
    return self;
}

PyObject* fn_generic_empty_cast_result() { return static_cast<PyObject*>(PyShCastOpResult_New(0, nullptr)); }

PyObject* fn_generic_cast_result(int32_t status, ClrHandle handle, PyTypeObject* type) {
    // A pending error fails the call whatever the status says; what .NET
    // handed back with it is released.
    if (PyErr_Occurred()) {
        if (status != 0) fn_release_clr_handle(handle);
        return nullptr;
    }
    if (status == 0) return fn_generic_empty_cast_result();
    PyObject* value = fn_conv_clr_clsobj_to_py_clsobj(handle, type);
    if (!value) return nullptr;
    PyObject* result = static_cast<PyObject*>(PyShCastOpResult_New(status, value));
    Py_DECREF(value);
    return result;
}

PyObject* fn_generic_type_result(int32_t status, ClrHandle handle) {
    if (PyErr_Occurred()) {
        if (status != 0) fn_release_clr_handle(handle);
        return nullptr;
    }
    return static_cast<PyObject*>(wrpPyl_convcaps_clr_to_py_C08ECFAB_Type(handle));
}

PyObject* fn_generic_take_finished(ClrPyObject value) {
    if (!value && !PyErr_Occurred()) PyErr_SetString(PyExc_SystemError, "the .NET side gave no element");
    return static_cast<PyObject*>(value);
}

PyObject* fn_generic_undescribed_result(ClrHandle handle, const char* type_name) {
    if (!handle) Py_RETURN_NONE;
    fn_release_clr_handle(handle);
    return fn_generic_undescribed_value(type_name);
}

PyObject* fn_generic_undescribed_value(const char* type_name) {
    PyErr_Format(PyExc_TypeError, "the element type %s is not available in this module", type_name);
    return nullptr;
}

int fn_generic_undescribed_handle_arg(PyObject* value, ClrHandle* out, const char* type_name) {
    if (value == Py_None) {
        *out = nullptr;
        return 1;
    }
    return fn_refuse_argument(type_name, value);
}

int fn_generic_undescribed_record_arg(PyObject* value, VariantArg* out, const char* type_name) {
    if (value == Py_None) {
        *out = VariantArg{0, 0, nullptr};
        return 1;
    }
    return fn_refuse_argument(type_name, value);
}

int fn_generic_undescribed_enum_arg(PyObject* value, int32_t*, const char* type_name) {
    return fn_refuse_argument(type_name, value);
}

// The argument converter's own refusal text, also where the sibling refuses
// without raising.
int fn_generic_color_arg(PyObject* value, ShlColorObject* out) { return fn_conv_py_color_to_clr_color(value, out); }

PyObject* fn_generic_color_result(ShlColorObject& value) {
    return static_cast<PyObject*>(wrpPyl_convcaps_clr_to_py_52DA2AC5_Color(&value));
}

int fn_generic_refuse_array(PyObject* value) {
    PyErr_Format(PyExc_TypeError, "can't build Array value from '%s'", Py_TYPE(value)->tp_name);
    return 0;
}

bool fn_generic_wrapped_source(PyObject* value, VariantArg* record) {
    *record = VariantArg{0, 0, nullptr};
    return fn_conv_py_obj_to_clr_gen_not_null_handle(value, record) != 0;
}

int fn_generic_slice_size_error(Py_ssize_t given, Py_ssize_t wanted) {
    PyErr_Format(PyExc_ValueError, "attempt to assign sequence of size %zd to extended slice of size %zd", given,
                 wanted);
    return -1;
}

int32_t fn_generic_read_failed() { return PyErr_ExceptionMatches(PyExc_IndexError) ? -2 : -1; }
