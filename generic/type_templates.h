// What every wrapped type repeats, written once: the cast helpers, the
// per-type converters and the validity steps. The generator describes each
// type by a small traits record and instantiates these templates with it;
// only the members' own conversions and calls stay generated code.
//
// A class-like traits record gives:
//   using Host;                      its host class (entry points btp_*)
//   static constexpr PyWrappedKind kind;
//   static constexpr const char* name, *full_name;
//   static PyTypeObject* type();     its type object
//   static bool gate();              raises the validity error; true when not valid
// An enumeration's record gives Host, name, gate(), using Value (int32_t or
// uint8_t), static PyObject* cls() (its class, or null before it is built)
// and static PyObject* member_of(long).
#pragma once

#include <Python.h>

#include <initializer_list>
#include <string>

#include "../abi/records.h"
#include "../runtime/core/call_check.h"
#include "../runtime/core/capsules.h"
#include "../runtime/objects/handle_args.h"
#include "../runtime/objects/host_class.h"
#include "../runtime/core/markers.h"
#include "../runtime/objects/object_args.h"
#include "../runtime/objects/object_base.h"
#include "../runtime/objects/result_wrapping.h"

enum class PyWrappedKind { Class, Static, Interface, Struct };

// ---- validity ---------------------------------------------------------------
// The state of a type from its host class and, in order, the queries of the
// types it depends on: the first that reports failure gives the text and the
// referenced-type cause, the rest are not asked.
PyHostState fn_aggregate_host_state(const PyHostClassBase& host,
                                    std::initializer_list<bool (*)(std::string&)> dependencies);
// A type's state, built once by its create function.
template <PyHostState (*Create)()>
const PyHostState& fn_host_state() {
    static const PyHostState state = Create();
    return state;
}
// The query form: true with the text copied when not valid, the text untouched otherwise.
inline bool fn_query_host_state(const PyHostState& state, std::string& text) {
    if (state.not_valid) text = state.text;
    return state.not_valid;
}
// Raises the gate's TypeError for a type that is not valid.
void fn_raise_host_state(const PyHostState& state);
// The gate form: true after raising the state's TypeError when not valid.
inline bool fn_gate_host_state(const PyHostState& state) {
    if (state.not_valid) fn_raise_host_state(state);
    return state.not_valid;
}

// ---- shared pieces ------------------------------------------------------------
PyObject* fn_cast_refused();  // the empty cast result, a new reference
PyObject* fn_cast_from_refused(PyObject*, PyObject*);
// The cast result of a class cast entry point (status, out handle).
PyObject* fn_make_class_cast_result(int32_t status, ClrHandle out, PyTypeObject* type, const char* operation);
// The same for an enumeration; to_member makes the member of a value.
PyObject* fn_make_enum_cast_result(int32_t status, long value, PyObject* (*to_member)(long), const char* operation);
// TypeError "can't build <name> value from '<type of obj>'", replacing any
// pending error.
int fn_refuse_argument(const char* type_name, PyObject* obj);
// The 32-bit word of an IntFlag argument, the same on every interpreter: a
// negative value (what ~flag gives before 3.11) becomes its complement within
// the members' bits, as ~flag is from 3.11 on, and a value beyond 32 bits
// raises OverflowError instead of losing its high bits. 1, or 0 with an error.
int fn_flag_enum_value(PyObject* obj, uint32_t members, int32_t* out);
// TypeError of _reinterpret_obj for an argument that is no .NET object; null.
PyObject* fn_refuse_reinterpret(PyObject* obj);
// A new reference to an object the capsule gave as its opaque type.
inline PyObject* fn_from_capsule(void* object) { return static_cast<PyObject*>(object); }

// ---- what classes and enumerations share ------------------------------------------
template <class T, bool ByVariant>
struct PyTypeCasts {
    static constexpr bool by_variant = ByVariant;
    static const typename T::Host& host() { return T::Host::get_instance(); }

    static PyObject* type_of(PyObject*, PyObject*) {
        if (T::gate()) return nullptr;
        ClrHandle type = nullptr;
        if (fn_clr_call_failed(host().btp_TypeOf(&type) != 0, T::name, T::Host::CastKeys::TypeOf::member)) return nullptr;
        return fn_from_capsule(wrpPyl_convcaps_clr_to_py_C08ECFAB_Type(type));
    }
    static PyObject* is_assignable(PyObject*, PyObject* value) {
        if (T::gate()) return nullptr;
        int32_t assignable;
        if constexpr (by_variant) {
            VariantArg arg{0, 0, nullptr};
            if (!fn_conv_py_obj_to_clr_gen_not_null_handle(value, &arg)) Py_RETURN_FALSE;
            assignable = host().btp_IsAssignable(&arg);
        } else {
            ClrHandle handle = nullptr;
            if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(value, &handle)) Py_RETURN_FALSE;
            assignable = host().btp_IsAssignable(handle);
        }
        if (fn_clr_error_pending()) return nullptr;
        return PyBool_FromLong(assignable != 0);
    }
};

// ---- classes, static classes, interfaces and the value type -----------------------
template <class T>
struct PyWrappedType
    : PyTypeCasts<T, T::kind == PyWrappedKind::Interface || T::kind == PyWrappedKind::Struct> {
    using Base = PyTypeCasts<T, T::kind == PyWrappedKind::Interface || T::kind == PyWrappedKind::Struct>;
    using Base::by_variant;
    using Base::host;

    // The argument converter: None, the type itself, or any .NET object that
    // .NET finds assignable.
    static int from_python(PyObject* obj, void* out) {
        if constexpr (!by_variant) {
            ClrHandle* handle = static_cast<ClrHandle*>(out);
            if (obj == Py_None) return *handle = nullptr, 1;
            if (PyObject_TypeCheck(obj, T::type())) return *handle = fn_handle_of(obj), 1;
            ClrHandle other = nullptr;
            if (fn_conv_py_obj_to_clr_refobj_not_null_handle(obj, &other)) {
                if (T::gate()) return 0;
                int32_t assignable = host().btp_IsAssignable(other);
                if (assignable && !PyErr_Occurred()) return *handle = other, 1;
            }
        } else {
            VariantArg* arg = static_cast<VariantArg*>(out);
            if constexpr (T::kind == PyWrappedKind::Interface) {
                if (obj == Py_None) return arg->kind = 0, arg->value = nullptr, 1;
                if (Py_TYPE(obj) == T::type()) return arg->kind = 0, arg->value = fn_handle_of(obj), 1;
                int kind = 0;
                if (fn_is_this_module_clr_instance(obj, &kind) && fn_contains_additional_ifc_markattr(obj, T::type()))
                    return arg->kind = kind, arg->value = fn_handle_of(obj), 1;
            } else {
                if (Py_TYPE(obj) == T::type()) return arg->kind = 1, arg->value = fn_handle_of(obj), 1;
            }
            VariantArg other{0, 0, nullptr};
            if (fn_conv_py_obj_to_clr_gen_not_null_handle(obj, &other)) {
                if (T::gate()) return 0;
                int32_t assignable = host().btp_IsAssignable(&other);
                if (assignable && !PyErr_Occurred()) return *arg = other, 1;
            }
        }
        return fn_refuse_argument(T::name, obj);
    }

    // tp_new: the validity gate, then an object without a handle.
    static PyObject* tp_new(PyTypeObject* type, PyObject*, PyObject*) {
        if (T::gate()) return nullptr;
        PyObject* self = PyType_GenericNew(type, nullptr, nullptr);
        if (self) fn_set_handle_of(self, nullptr);
        return self;
    }

    static PyObject* to_python(ClrHandle handle) { return fn_conv_clr_clsobj_to_py_clsobj(handle, T::type()); }
    static PyObject* to_python(const PyObjectOutArg* result) {
        return fn_wrap_interface_result(result->handle, result->type_id, 0, T::type());
    }

    // ---- the cast helpers ----
    static PyObject* cast_to(PyObject*, PyObject* value) {
        if (T::gate()) return nullptr;
        VariantArg arg{0, 0, nullptr};
        if (!fn_conv_py_obj_to_clr_gen_handle(value, &arg)) return fn_cast_refused();
        ClrHandle out = nullptr;
        int32_t status = host().btp_CastTo(&arg, &out);
        return fn_make_class_cast_result(status, out, T::type(), T::name);
    }
    static PyObject* reinterpret_obj(PyObject*, PyObject* obj) {
        if constexpr (T::kind == PyWrappedKind::Interface) {
            PyErr_Format(PyExc_TypeError, "cannot convert from  '%.100s' to '%.100s'", Py_TYPE(obj)->tp_name,
                         T::full_name);
            return nullptr;
        } else {
            if (T::gate()) return nullptr;
            ClrHandle handle = nullptr;
            if (!wrpPyl_trancaps_py_to_clr_359C4ED8_Object(obj, &handle)) return fn_refuse_reinterpret(obj);
            ClrHandle out = nullptr;
            if (fn_clr_call_failed(host().btp_ReInterpretObj(handle, &out) != 0, T::name, T::Host::CastKeys::ReInterpretObj::member)) {
                fn_release_clr_handle(out);
                return nullptr;
            }
            return fn_conv_clr_clsobj_to_py_clsobj(out, T::type());
        }
    }
    static PyObject* cast_as(PyObject*, PyObject* value) {
        if (T::gate()) return nullptr;
        ClrHandle out = nullptr;
        int32_t status;
        if constexpr (by_variant) {
            VariantArg arg{0, 0, nullptr};
            if (!fn_conv_py_obj_to_clr_gen_not_null_handle(value, &arg)) return fn_cast_refused();
            status = host().btp_CastAs(&arg, &out);
        } else {
            ClrHandle handle = nullptr;
            if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(value, &handle)) return fn_cast_refused();
            status = host().btp_CastAs(handle, &out);
        }
        return fn_make_class_cast_result(status, out, T::type(), T::name);
    }
};

// The static type object of a wrapped type; prefix names the slot family
// (wrapClrObject, or wrapClrStruct for the value type).
#define VELTO_TYPE_OBJECT(full_name, prefix, sequence, mapping, iter, methods, getset, base, init, new_) \
    {                                                                                                 \
        PyVarObject_HEAD_INIT(nullptr, 0) full_name, sizeof(PyClrObject), 0, prefix##_tp_dealloc, 0,  \
            nullptr, nullptr, nullptr, prefix##_str, nullptr, sequence, mapping, prefix##_hash,        \
            nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr,                \
            prefix##_tp_richcompare, 0, iter, nullptr, methods, nullptr, getset, base, nullptr,        \
            nullptr, nullptr, 0, init, nullptr, new_                                                   \
    }

// The method-table rows of the six cast helpers, in table order.
#define VELTO_CAST_HELPER_ROWS(T)                                                                            \
    {"_type_of", fn_py_cfunction(PyWrappedType<T>::type_of), METH_NOARGS | METH_STATIC, nullptr},           \
        {"_cast_to", fn_py_cfunction(PyWrappedType<T>::cast_to), METH_O | METH_STATIC, nullptr},            \
        {"_cast_from", fn_cast_from_refused, METH_O, nullptr},                                               \
        {"_reinterpret_obj", fn_py_cfunction(PyWrappedType<T>::reinterpret_obj), METH_O | METH_STATIC, nullptr}, \
        {"_cast_as", fn_py_cfunction(PyWrappedType<T>::cast_as), METH_O | METH_STATIC, nullptr},            \
        {"_is_assignable", fn_py_cfunction(PyWrappedType<T>::is_assignable), METH_O | METH_STATIC, nullptr}

template <typename F>
inline PyCFunction fn_py_cfunction(F* function) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

// ---- enumerations ----------------------------------------------------------------
template <class T>
struct PyWrappedEnum : PyTypeCasts<T, false> {
    using Value = typename T::Value;
    static constexpr bool unsigned8 = sizeof(Value) == 1;
    using PyTypeCasts<T, false>::host;

    // Members of the class only; the class may not exist yet (or any more
    // as a module attribute: it keeps a reference of its own).
    static int from_python(PyObject* obj, void* out) {
        PyObject* cls = T::cls();
        if (!cls || !PyObject_TypeCheck(obj, reinterpret_cast<PyTypeObject*>(cls))) return fn_refuse_argument(T::name, obj);
        if constexpr (T::flags) return fn_flag_enum_value(obj, T::member_bits, static_cast<int32_t*>(out));
        long value = PyLong_AsLong(obj);
        if (value == -1 && PyErr_Occurred()) return 0;
        *static_cast<Value*>(out) = static_cast<Value>(value);
        return 1;
    }

    static PyObject* cast_to(PyObject*, PyObject* value) {
        if (T::gate()) return nullptr;
        VariantArg arg{0, 0, nullptr};
        if (!fn_conv_py_obj_to_clr_gen_handle(value, &arg)) return fn_cast_refused();
        Value out = 0;
        int32_t status = host().btp_CastTo(&arg, &out);
        return fn_make_enum_cast_result(status, out, T::member_of, T::name);
    }
    static PyObject* reinterpret_obj(PyObject*, PyObject* obj) {
        if (T::gate()) return nullptr;
        ClrHandle handle = nullptr;
        if (!wrpPyl_trancaps_py_to_clr_359C4ED8_Object(obj, &handle)) return fn_refuse_reinterpret(obj);
        Value out = 0;
        if (fn_clr_call_failed(host().btp_ReInterpretObj(handle, &out) != 0, T::name, T::Host::CastKeys::ReInterpretObj::member))
            return nullptr;
        return T::member_of(out);
    }
    // The value of the member the helper is called on.
    static bool own_value(PyObject* self, Value& out) {
        if constexpr (unsigned8) {
            unsigned long value = PyLong_AsUnsignedLong(self);
            if (value == static_cast<unsigned long>(-1) && PyErr_Occurred()) return false;
            out = static_cast<Value>(value);
        } else {
            long value = PyLong_AsLong(self);
            if (value == -1 && PyErr_Occurred()) return false;
            out = static_cast<Value>(value);
        }
        return true;
    }
    // The .NET object the member's value stands for (its Enum or its Type),
    // from the entry point given.
    template <class Key, FixedSlot<Key> PyEnumCastEntries<Value>::*Entry, CapsHandleToPy* ToPython>
    static PyObject* of_value(PyObject* self) {
        if (T::gate()) return nullptr;
        Value value;
        if (!own_value(self, value)) return nullptr;
        ClrHandle handle = nullptr;
        if (fn_clr_call_failed((host().*Entry)(value, &handle) != 0, T::name, Key::member)) return nullptr;
        return fn_from_capsule((*ToPython)(handle));
    }
    static PyObject* as_uni_enum(PyObject* self, PyObject*) {
        using Keys = typename PyEnumCastEntries<Value>::CastKeys;
        return of_value<typename Keys::AsUniEnum, &PyEnumCastEntries<Value>::btp_AsUniEnum,
                        &wrpPyl_convcaps_clr_to_py_738AFABA_Enum>(self);
    }
    static PyObject* get_type(PyObject* self, PyObject*) {
        using Keys = typename PyEnumCastEntries<Value>::CastKeys;
        return of_value<typename Keys::GetType, &PyEnumCastEntries<Value>::btp_GetType,
                        &wrpPyl_convcaps_clr_to_py_C08ECFAB_Type>(self);
    }
    static PyObject* cast_as(PyObject*, PyObject* value) {
        if (T::gate()) return nullptr;
        ClrHandle handle = nullptr;
        if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(value, &handle)) return fn_cast_refused();
        Value out = 0;
        int32_t status = host().btp_CastAs(handle, &out);
        return fn_make_enum_cast_result(status, out, T::member_of, T::name);
    }
};

// The eight helper rows of an enumeration class, in table order.
#define VELTO_ENUM_HELPER_ROWS(T)                                                                                \
    {"_type_of", fn_py_cfunction(PyWrappedEnum<T>::type_of), METH_NOARGS | METH_STATIC, nullptr},               \
        {"_cast_to", fn_py_cfunction(PyWrappedEnum<T>::cast_to), METH_O | METH_STATIC, nullptr},                \
        {"_cast_from", fn_cast_from_refused, METH_O, nullptr},                                                   \
        {"_reinterpret_obj", fn_py_cfunction(PyWrappedEnum<T>::reinterpret_obj), METH_O | METH_STATIC, nullptr}, \
        {"_as_uni_enum", fn_py_cfunction(PyWrappedEnum<T>::as_uni_enum), METH_NOARGS, nullptr},                 \
        {"_cast_as", fn_py_cfunction(PyWrappedEnum<T>::cast_as), METH_O | METH_STATIC, nullptr},                \
        {"_is_assignable", fn_py_cfunction(PyWrappedEnum<T>::is_assignable), METH_O | METH_STATIC, nullptr},    \
        {"get_type", fn_py_cfunction(PyWrappedEnum<T>::get_type), METH_NOARGS, nullptr}
