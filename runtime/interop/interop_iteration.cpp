// _IDisposableWrapper, _IterWrapper and _IterableWrapper, and the pieces
// that every interop type shares: allocation, wrapping a handle, the context
// manager and iteration.
#include <Python.h>

#include "../../host/exchange_host.h"
#include "../core/callback_lock.h"
#include "../objects/disposed_objects.h"
#include "interop_type_setup.h"
#include "interop_validity.h"
#include "../objects/object_base.h"
#include "../objects/result_wrapping.h"

PyTypeObject fn_interop_type_base(const char* name, Py_ssize_t basic_size) {
    PyTypeObject type = {PyVarObject_HEAD_INIT(nullptr, 0)};
    type.tp_name = name;
    type.tp_basicsize = basic_size;
    type.tp_dealloc = wrapClrObject_tp_dealloc;
    type.tp_hash = wrapClrObject_hash;
    type.tp_richcompare = wrapClrObject_tp_richcompare;
    type.tp_init = wrapClrObject_tp_init_fault;
    type.tp_flags = Py_TPFLAGS_DEFAULT;
    return type;
}

PyObject* fn_interop_tp_new(PyTypeObject* type, PyInteropHost::Kind kind) {
    if (fn_interop_invalidate(kind)) return nullptr;
    PyObject* self = PyType_GenericAlloc(type, 0);
    if (!self) return nullptr;
    reinterpret_cast<PyClrObject*>(self)->handle = nullptr;
    if (kind == PyInteropHost::Stream) reinterpret_cast<PyShStreamObject*>(self)->state = 0;
    return self;
}

namespace {
struct KindTypes {
    PyTypeObject* of[PyInteropHost::KindCount] = {};
    KindTypes() {
        of[PyInteropHost::Disposable] = &wrpPye_tyds_idisposable;
        of[PyInteropHost::Iter] = &wrpPye_tyds_iter;
        of[PyInteropHost::Iterable] = &wrpPye_tyds_iterable;
        of[PyInteropHost::Stream] = &wrpPye_tyds_stream;
    }
} g_kind_types;
}  // namespace

PyTypeObject* fn_interop_type_of(PyInteropHost::Kind kind) { return g_kind_types.of[kind]; }

void fn_interop_bind_type(PyInteropHost::Kind kind, PyTypeObject* type) { g_kind_types.of[kind] = type; }

extern "C" ClrPyObject fn_clbk_olist_write_clr_ilist(ClrHandle handle) {
    PyCallbackLock lock;
    return fn_conv_clr_clsobj_to_py_clsobj(handle, fn_interop_type_of(PyInteropHost::IList));
}

extern "C" ClrPyObject fn_clbk_olist_write_clr_arrlist(ClrHandle handle) {
    PyCallbackLock lock;
    return fn_conv_clr_clsobj_to_py_clsobj(handle, fn_interop_type_of(PyInteropHost::ArrList));
}

extern "C" ClrPyObject fn_clbk_olist_write_clr_array(ClrHandle handle) {
    PyCallbackLock lock;
    return fn_conv_clr_clsobj_to_py_clsobj(handle, fn_interop_type_of(PyInteropHost::Array));
}

PyObject* wrpPye_bltp_idisposable_enter(PyObject* self, PyObject*) {
    Py_INCREF(self);
    return self;
}

// Disposes but keeps the handle; an exception of the with-body propagates.
// Leaving a second block on the same wrapper does nothing: .NET's Dispose may
// be called any number of times, and the object is already gone.
PyObject* wrpPye_bltp_idisposable_exit(PyObject* self, PyObject*) {
    if (fn_is_disposed(self)) Py_RETURN_NONE;
    ObjectHost::get_instance().dispose(fn_handle_of(self));
    if (PyErr_Occurred()) return nullptr;
    fn_mark_disposed(self);
    Py_RETURN_NONE;
}

PyObject* wrpPye_bltp_iter_iter(PyObject* self) {
    Py_INCREF(self);
    return self;
}

PyObject* wrpPye_bltp_iter_iternext(PyObject* self) {
    ClrPyObject item = nullptr;
    int32_t status = PyHost_ph_Iter().move_next(fn_handle_of(self), &item);
    if (status == 0) {
        if (PyErr_Occurred()) {
            Py_XDECREF(static_cast<PyObject*>(item));
            return nullptr;
        }
        return static_cast<PyObject*>(item);
    }
    if (status == 1) {
        if (!PyErr_Occurred()) PyErr_SetNone(PyExc_StopIteration);
        return nullptr;
    }
    if (!PyErr_Occurred()) PyErr_Format(PyExc_SystemError, "the enumerator failed with status %d", status);
    return nullptr;
}

PyObject* wrpPye_bltp_iterable_iter(PyObject* self) {
    PyObjectOutArg result = {nullptr, 0};
    int32_t status = PyHost_ph_Iterable().get_enumerator(fn_handle_of(self), &result);
    if (status < 0 || PyErr_Occurred()) {
        if (result.handle) ExchangeHost::get_instance().free_instance(result.handle);
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_SystemError, "the enumerable gave no enumerator");
        return nullptr;
    }
    return fn_wrap_interface_result(result.handle, result.type_id, 0, &wrpPye_tyds_iter);
}

int PyShlObject_HasIter(PyObject* object) {
    return Py_TYPE(object)->tp_iter != nullptr || PySequence_Check(object) ? 1 : 0;
}

int PyShlObject_HasLength(PyObject* object) {
    PyTypeObject* type = Py_TYPE(object);
    bool sequence = type->tp_as_sequence && type->tp_as_sequence->sq_length;
    bool mapping = type->tp_as_mapping && type->tp_as_mapping->mp_length;
    return sequence || mapping ? 1 : 0;
}

namespace {

PyObject* disposable_new(PyTypeObject* t, PyObject*, PyObject*) { return fn_interop_tp_new(t, PyInteropHost::Disposable); }
PyObject* iter_new(PyTypeObject* t, PyObject*, PyObject*) { return fn_interop_tp_new(t, PyInteropHost::Iter); }
PyObject* iterable_new(PyTypeObject* t, PyObject*, PyObject*) { return fn_interop_tp_new(t, PyInteropHost::Iterable); }

const PyMethodDef kDisposableOwn[] = {
    {"__enter__", wrpPye_bltp_idisposable_enter, METH_NOARGS, nullptr},
    {"__exit__", wrpPye_bltp_idisposable_exit, METH_VARARGS, nullptr},
};
PyInteropMethodTable<2> g_disposable_methods(kDisposableOwn, PyInteropHost::Disposable);

struct NoOwnMethods {
    PyMethodDef defs[ZVX_INTEROP_CAST_METHOD_COUNT + 1];
    explicit NoOwnMethods(PyInteropHost::Kind kind) {
        fn_interop_cast_methods(kind, defs);
        defs[ZVX_INTEROP_CAST_METHOD_COUNT] = {nullptr, nullptr, 0, nullptr};
    }
};
NoOwnMethods g_iter_methods(PyInteropHost::Iter);
NoOwnMethods g_iterable_methods(PyInteropHost::Iterable);

}  // namespace

PyTypeObject wrpPye_tyds_idisposable = [] {
    PyTypeObject type = fn_interop_type_base("zorvex.velto._skeinor._interop._IDisposableWrapper");
    type.tp_new = disposable_new;
    type.tp_methods = g_disposable_methods.defs;
    return type;
}();

PyTypeObject wrpPye_tyds_iter = [] {
    PyTypeObject type = fn_interop_type_base("zorvex.velto._skeinor._interop._IterWrapper");
    type.tp_new = iter_new;
    type.tp_iter = wrpPye_bltp_iter_iter;
    type.tp_iternext = wrpPye_bltp_iter_iternext;
    type.tp_methods = g_iter_methods.defs;
    return type;
}();

PyTypeObject wrpPye_tyds_iterable = [] {
    PyTypeObject type = fn_interop_type_base("zorvex.velto._skeinor._interop._IterableWrapper");
    type.tp_new = iterable_new;
    type.tp_iter = wrpPye_bltp_iterable_iter;
    type.tp_methods = g_iterable_methods.defs;
    return type;
}();
