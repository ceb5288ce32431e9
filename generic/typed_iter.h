// Typed iteration: the iteration slot of the typed collections and arrays,
// and the _IterWrapper_<N> types it hands out, with their validity gate and
// cast methods. One template per behaviour; the generator instantiates them
// once per element identifier (velto_generic_elements.h).
#pragma once

#include <Python.h>

#include <string>

#include "../runtime/core/errors.h"
#include "generated_support.h"
#include "../runtime/objects/handle_args.h"
#include "../runtime/interop/interop_types.h"
#include "../runtime/interop/interop_validity.h"
#include "../runtime/objects/object_base.h"
#include "../runtime/objects/result_wrapping.h"
#include "typed_hosts.h"

// TypeError for an object made by __new__ alone, whose null handle must not
// reach .NET; true when refused.
bool fn_generic_refuse_null_handle(PyObject* self);
// The cast result of a cast entry point: status 0 gives the empty result;
// -1 with an error pending fails; any other status wraps the handle (null
// allowed) as `type`. Also fails whenever an error is pending after the
// call, whatever the status.
PyObject* fn_generic_cast_result(int32_t status, ClrHandle handle, PyTypeObject* type);
// The empty cast result (status 0, no object).
PyObject* fn_generic_empty_cast_result();
// The System.Type of a btp_TypeOf call.
PyObject* fn_generic_type_result(int32_t status, ClrHandle handle);
// The gate of a typed container type: true, with its TypeError raised, when
// the type must not be used.
bool fn_generic_invalidate(const PyHostState& state);
// tp_new of a typed container type: the gate, then an object with a null
// handle that its creator fills.
PyObject* fn_generic_tp_new(PyTypeObject* type, const PyHostState& state);

// The first seven methods of every typed container type, named as the
// class's own functions.
#define ZVX_GENERIC_CAST_METHODS                                                                         \
    {"_type_of", type_of, METH_STATIC | METH_NOARGS, nullptr}, {"_cast_to", cast_to, METH_STATIC | METH_O, nullptr}, \
        {"_cast_from", cast_from, METH_O, nullptr},                                                      \
        {"_reinterpret_obj", reinterpret_obj, METH_STATIC | METH_O, nullptr},                            \
        {"_cast_as", cast_as, METH_STATIC | METH_O, nullptr},                                            \
        {"_is_assignable", is_assignable, METH_STATIC | METH_O, nullptr},                                \
        {"get_type", wrapClrObject_get_type, METH_NOARGS, nullptr}

template <class E>
struct PyTypedIter {
    using Form = typename E::Form;
    using Value = typename Form::Value;
    using Host = PyHost_gn_Iter<E>;

    // ---- the enumerable side: tp_iter of the collections and arrays -------
    static bool iterable_is_not_valid(std::string& text) {
        const auto& host = PyHost_gn_Iterable<E>::get_instance();
        if (host.is_not_valid()) text = host.error_msg();
        return host.is_not_valid();
    }

    static PyObject* iterable_iter(PyObject* self) {
        if (fn_generic_refuse_null_handle(self)) return nullptr;
        PyObjectOutArg record = {nullptr, 0};
        int32_t status = PyHost_gn_Iterable<E>::get_instance().get_enumerator(fn_handle_of(self), &record);
        if (status < 0 || PyErr_Occurred()) {
            fn_release_clr_handle(record.handle);
            if (!PyErr_Occurred()) PyErr_Format(PyExc_SystemError, "GetEnumerator failed with status %d", status);
            return nullptr;
        }
        return fn_wrap_interface_result(record.handle, record.type_id, 0, &E::iter_type);
    }

    // ---- the iterator type --------------------------------------------------
    static const PyHostState& state() {
        static const PyHostState s = fn_generic_host_state<Host>(wrpPye_bltp_idisposable_is_not_valid);
        return s;
    }
    static bool invalidate() { return fn_generic_invalidate(state()); }
    static PyObject* tp_new(PyTypeObject* type, PyObject*, PyObject*) { return fn_generic_tp_new(type, state()); }

    static PyObject* iter(PyObject* self) {
        Py_INCREF(self);
        return self;
    }

    static PyObject* iternext(PyObject* self) {
        if (fn_generic_refuse_null_handle(self)) return nullptr;
        Value value{};
        int32_t status = Host::get_instance().move_next(fn_handle_of(self), &value);
        if (status == 0 && !PyErr_Occurred()) return E::to_py(value);
        if (status == 0) Form::discard(value);
        else if (status == 1 && !PyErr_Occurred()) PyErr_SetNone(PyExc_StopIteration);
        else if (!PyErr_Occurred()) PyErr_Format(PyExc_SystemError, "MoveNext failed with status %d", status);
        return nullptr;
    }

    // ---- the methods -------------------------------------------------------
    static PyObject* type_of(PyObject*, PyObject*) {
        if (invalidate()) return nullptr;
        ClrHandle out = nullptr;
        int32_t status = Host::get_instance().btp_TypeOf(&out);
        return fn_generic_type_result(status, out);
    }

    template <int32_t (Host::*call)(const VariantArg*, ClrHandle*) const, int (*convert)(PyObject*, VariantArg*)>
    static PyObject* cast(PyObject* value) {
        if (invalidate()) return nullptr;
        VariantArg record = {0, 0, nullptr};
        if (!convert(value, &record)) return fn_generic_empty_cast_result();
        ClrHandle out = nullptr;
        int32_t status = (Host::get_instance().*call)(&record, &out);
        return fn_generic_cast_result(status, out, &E::iter_type);
    }
    static PyObject* cast_to(PyObject*, PyObject* value) {
        return cast<&Host::btp_CastTo, fn_conv_py_obj_to_clr_gen_handle>(value);
    }
    static PyObject* cast_as(PyObject*, PyObject* value) {
        return cast<&Host::btp_CastAs, fn_conv_py_obj_to_clr_gen_not_null_handle>(value);
    }
    static PyObject* cast_from(PyObject*, PyObject*) { return fn_generic_empty_cast_result(); }
    static PyObject* reinterpret_obj(PyObject*, PyObject* value) {
        // The enumerator facade has no reinterpretation entry point.
        PyErr_Format(PyExc_TypeError, "cannot convert from  '%.100s' to '%.100s'", Py_TYPE(value)->tp_name,
                     E::iter_type.tp_name);
        return nullptr;
    }
    static PyObject* is_assignable(PyObject*, PyObject* value) {
        if (invalidate()) return nullptr;
        VariantArg record = {0, 0, nullptr};
        if (!fn_conv_py_obj_to_clr_gen_not_null_handle(value, &record)) Py_RETURN_FALSE;
        int32_t answer = Host::get_instance().btp_IsAssignable(&record);
        if (PyErr_Occurred()) return nullptr;
        return PyBool_FromLong(answer != 0);
    }

    static PyMethodDef* methods() {
        static PyMethodDef table[] = {
            ZVX_GENERIC_CAST_METHODS,
            {"__enter__", wrpPye_bltp_idisposable_enter, METH_NOARGS, nullptr},
            {"__exit__", wrpPye_bltp_idisposable_exit, METH_VARARGS, nullptr},
            {nullptr, nullptr, 0, nullptr},
        };
        return table;
    }

    // The static type object; no flags: neither subclassing nor collection.
    static PyTypeObject make_type() {
        PyTypeObject type = {PyVarObject_HEAD_INIT(nullptr, 0)};
        type.tp_name = E::iter_name;
        type.tp_basicsize = sizeof(PyClrObject);
        type.tp_dealloc = wrapClrObject_tp_dealloc;
        type.tp_hash = wrapClrObject_hash;
        type.tp_richcompare = wrapClrObject_tp_richcompare;
        type.tp_iter = iter;
        type.tp_iternext = iternext;
        type.tp_methods = methods();
        type.tp_init = wrapClrObject_tp_init_fault;
        type.tp_new = tp_new;
        type.tp_flags = Py_TPFLAGS_DEFAULT;
        return type;
    }
};
