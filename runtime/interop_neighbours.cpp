// PLACEHOLDER definitions for interop_neighbours.h; removed at the merge with
// the object-base and conversion branches, whose definitions replace them.
#include "interop_neighbours.h"

#include "../host/exchange_host.h"
#include "identifiers.h"
#include "markers.h"

void wrapClrObject_tp_dealloc(PyClrObject* self) {
    if (self->handle) ExchangeHost::get_instance().free_instance(self->handle);
    Py_TYPE(self)->tp_free(reinterpret_cast<PyObject*>(self));
}

void wrapClrStruct_tp_dealloc(PyClrObject* self) { wrapClrObject_tp_dealloc(self); }

Py_hash_t wrapClrObject_hash(PyClrObject* self) { return _Py_HashPointer(self->handle); }

PyObject* wrapClrObject_tp_richcompare(PyObject* self, PyObject* other, int op) {
    if ((op != Py_EQ && op != Py_NE) || !fn_is_refobj_has_host_markattr(other)) Py_RETURN_NOTIMPLEMENTED;
    bool same = fn_handle_of(self) == fn_handle_of(other);
    return PyBool_FromLong(op == Py_EQ ? same : !same);
}

int wrapClrObject_tp_init_fault(PyObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_TypeError, "type has no available constructor");
    return -1;
}

PyObject* wrapClrObject_get_type(PyObject*, PyObject*) {
    PyErr_SetString(PyExc_NotImplementedError, "get_type is not available yet");
    return nullptr;
}

int fn_conv_py_obj_to_clr_refobj_not_null_handle(PyObject* object, ClrHandle* out) {
    if (!fn_is_refobj_has_host_markattr(object)) return 0;
    *out = fn_handle_of(object);
    return 1;
}

int fn_conv_py_obj_to_clr_gen_not_null_handle(PyObject* object, VariantArg* out) {
    int32_t kind = 0;
    if (object == Py_None || !fn_is_instance_has_host_markattr(object, &kind)) return 0;
    out->kind = kind;
    out->value = fn_handle_of(object);
    return 1;
}

int fn_conv_py_obj_to_clr_gen_handle(PyObject* object, VariantArg* out) {
    if (object == Py_None) {
        out->kind = 0;
        out->value = nullptr;
        return 1;
    }
    return fn_conv_py_obj_to_clr_gen_not_null_handle(object, out);
}

PyObject* fn_conv_clr_ifcimpl_to_py_ifcimpl(PyObjectOutArg* result, PyTypeObject* declared) {
    if (!result->handle) Py_RETURN_NONE;
    PyObject* object = declared->tp_new(declared, nullptr, nullptr);
    if (!object) {
        ExchangeHost::get_instance().free_instance(result->handle);
        return nullptr;
    }
    reinterpret_cast<PyClrObject*>(object)->handle = result->handle;
    return object;
}

int fn_conv_py_variant_to_clr_variant(PyObject* object, VariantArg* out) {
    out->value = object;
    PyTypeObject* type = Py_TYPE(object);
    int32_t kind = -1;
    if (object == Py_None) kind = 0;
    else if (type == &PyBool_Type) kind = 5;
    else if (type == &PyLong_Type) kind = 6;
    else if (PyFloat_Check(object)) kind = 7;
    else if (PyUnicode_Check(object)) kind = 3;
    else if (PyBytes_Check(object) || PyByteArray_Check(object)) kind = 4;
    else if (type == &PyList_Type) kind = 15;
    else if (type == &PyTuple_Type) kind = 16;
    else {
        int32_t handle_kind = 0;
        if (fn_is_instance_has_host_markattr(object, &handle_kind) && fn_handle_of(object)) {
            out->kind = handle_kind + 1;
            out->value = fn_handle_of(object);
            return 1;
        }
    }
    if (kind < 0) {
        PyErr_SetString(PyExc_TypeError, "unknown variant type");
        return 0;
    }
    out->kind = kind;
    return 1;
}

namespace {
bool is_plain_integer(PyObject* object) {
    if (PyLong_Check(object) && !PyBool_Check(object)) return true;
    PyErr_Format(PyExc_TypeError, "an integer is required, not '%.200s'", Py_TYPE(object)->tp_name);
    return false;
}
}  // namespace

int fn_conv_py_long_to_clr_int32(PyObject* object, int32_t* out) {
    if (!is_plain_integer(object)) return 0;
    long long value = PyLong_AsLongLong(object);
    if (value == -1 && PyErr_Occurred()) return 0;
    if (value < INT32_MIN || value > INT32_MAX) {
        PyErr_SetString(PyExc_OverflowError, "the value is out of the INT32 range");
        return 0;
    }
    *out = static_cast<int32_t>(value);
    return 1;
}

int fn_conv_py_long_to_clr_int64(PyObject* object, int64_t* out) {
    if (!is_plain_integer(object)) return 0;
    long long value = PyLong_AsLongLong(object);
    if (value == -1 && PyErr_Occurred()) return 0;
    *out = value;
    return 1;
}

namespace {
struct PyShlBufferView {
    PyObject_HEAD
    void* data;
    Py_ssize_t length;
    int32_t read_only;
};

int shl_buffer_getbuffer(PyObject* self, Py_buffer* view, int flags) {
    auto* me = reinterpret_cast<PyShlBufferView*>(self);
    return PyBuffer_FillInfo(view, self, me->data, me->length, me->read_only, flags);
}

PyBufferProcs shl_buffer_procs = {shl_buffer_getbuffer, nullptr};
}  // namespace

PyTypeObject PyShlBufferView_Type = [] {
    PyTypeObject type = {PyVarObject_HEAD_INIT(nullptr, 0)};
    type.tp_name = "zorvex.velto._skeinor._interop._ShlBufferView";
    type.tp_basicsize = sizeof(PyShlBufferView);
    type.tp_as_buffer = &shl_buffer_procs;
    type.tp_flags = Py_TPFLAGS_DEFAULT;
    return type;
}();

PyObject* fn_create_shlbuffer_view(void* data, Py_ssize_t length, int32_t read_only) {
    if (PyType_Ready(&PyShlBufferView_Type) < 0) return nullptr;
    auto* view = PyObject_New(PyShlBufferView, &PyShlBufferView_Type);
    if (!view) return nullptr;
    view->data = data;
    view->length = length;
    view->read_only = read_only;
    return reinterpret_cast<PyObject*>(view);
}
