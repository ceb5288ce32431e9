// get_type and the cast helpers of the interop wrapper types. Interface-like
// facades take records and cannot re-type objects; class-like facades take
// handles and can.
#include <Python.h>

#include "../core/capsules.h"
#include "../objects/handle_args.h"
#include "interop_types.h"
#include "interop_validity.h"
#include "../objects/object_base.h"
#include "../objects/result_wrapping.h"

namespace {

using Kind = PyInteropHost::Kind;

// Kinds that go to .NET as a bare handle. is_assignable chooses its entry point by this, and
// reinterpret refuses all other kinds.
bool class_form(Kind kind) {
    return kind == PyInteropHost::Array || kind == PyInteropHost::ArrList || kind == PyInteropHost::ColBase ||
           kind == PyInteropHost::RoColBase || kind == PyInteropHost::Stream;
}

PyObject* cast_result_new(int32_t status, PyObject* value) {
    return static_cast<PyObject*>(PyShCastOpResult_New(status, value));
}

PyObject* empty_cast_result() { return cast_result_new(0, nullptr); }

// Steps after a cast call: status 0 empty, -1 with an error fails, else the
// value wrapped as exactly the interop type.
PyObject* cast_result(Kind kind, int32_t status, ClrHandle out) {
    if (status == 0) return empty_cast_result();
    // A status of -1 fails only with an error pending; without one it is carried on like any other
    // nonzero status.
    if (status == -1 && PyErr_Occurred()) return nullptr;
    PyObject* value = nullptr;
    // A nonzero status with a null handle is a cast that yielded null, shown to Python as None.
    // That differs from the empty result, which has status 0 and no value.
    if (!out) {
        Py_INCREF(Py_None);
        value = Py_None;
    } else {
        value = fn_conv_clr_clsobj_to_py_clsobj(out, fn_interop_type_of(kind));
    }
    // When wrapping fails without raising, the caller still gets the status, with no value beside
    // it.
    if (!value) return PyErr_Occurred() ? nullptr : cast_result_new(status, nullptr);
    PyObject* result = cast_result_new(status, value);
    Py_DECREF(value);
    return result;
}

PyObject* type_of(Kind kind) {
    // Checked before the host's entry points are used, so none is called for an invalidated kind.
    if (fn_interop_invalidate(kind)) return nullptr;
    ClrHandle type = nullptr;
    int32_t status = PyInteropHost::get(kind).casts.type_of(&type);
    // Status 0 alone is not a failure here; it takes a pending error as well.
    if (status == 0 && PyErr_Occurred()) return nullptr;
    return static_cast<PyObject*>(wrpPyl_convcaps_clr_to_py_C08ECFAB_Type(type));
}

// The flag picks the entry point, cast_as or cast_to; conversion of the argument and handling of
// the result are the same for both.
template <bool as>
PyObject* cast(Kind kind, PyObject* value) {
    if (fn_interop_invalidate(kind)) return nullptr;
    VariantArg arg = {0, 0, nullptr};
    // A value that cannot be converted gives the empty result, so the caller sees a failed cast
    // and not a null return.
    if (!fn_conv_py_obj_to_clr_gen_handle(value, &arg)) return empty_cast_result();
    const PyInteropCastMembers& casts = PyInteropHost::get(kind).casts;
    ClrHandle out = nullptr;
    int32_t status = as ? casts.cast_as(&arg, &out) : casts.cast_to(&arg, &out);
    return cast_result(kind, status, out);
}

PyObject* is_assignable(Kind kind, PyObject* value) {
    if (fn_interop_invalidate(kind)) return nullptr;
    VariantArg arg = {0, 0, nullptr};
    // A value the converter refuses is answered with False, as it cannot be assignable.
    if (!fn_conv_py_obj_to_clr_gen_not_null_handle(value, &arg)) Py_RETURN_FALSE;
    const PyInteropCastMembers& casts = PyInteropHost::get(kind).casts;
    // The class form needs only the handle from the record, while the interface form passes the
    // whole record, including its kind field.
    int32_t answer = class_form(kind) ? casts.is_assignable_handle(arg.value) : casts.is_assignable_record(&arg);
    // A pending error outranks the answer, even a nonzero one.
    if (PyErr_Occurred()) return nullptr;
    return PyBool_FromLong(answer != 0);
}

PyObject* reinterpret(Kind kind, PyObject* object) {
    PyTypeObject* type = fn_interop_type_of(kind);
    // Refused before the validity check, so interface kinds get this TypeError even when they are
    // invalidated.
    if (!class_form(kind)) {
        PyErr_Format(PyExc_TypeError, "cannot convert from  '%.100s' to '%.100s'", Py_TYPE(object)->tp_name,
                     type->tp_name);
        return nullptr;
    }
    if (fn_interop_invalidate(kind)) return nullptr;
    ClrHandle handle = nullptr;
    // The converter is a function pointer that may be null, so it is tested before the call. Both
    // cases end in the same TypeError.
    if (!wrpPyl_trancaps_py_to_clr_359C4ED8_Object ||
        !wrpPyl_trancaps_py_to_clr_359C4ED8_Object(object, &handle)) {
        PyErr_Format(PyExc_TypeError, "_reinterpret_obj() expects a .Net Object argument, got a %.100s object",
                     Py_TYPE(object)->tp_name);
        return nullptr;
    }
    ClrHandle out = nullptr;
    int32_t status = PyInteropHost::get(kind).casts.reinterpret(handle, &out);
    // The error test comes before the null test; otherwise a failed call that left out null would
    // return None with an exception pending.
    if (status == 0 && PyErr_Occurred()) return nullptr;
    if (!out) Py_RETURN_NONE;
    return fn_conv_clr_clsobj_to_py_clsobj(out, type);
}

PyObject* cast_from(PyObject*, PyObject*) { return empty_cast_result(); }

// A PyMethodDef function receives no kind, so K is fixed at compile time and each kind gets its
// own set of functions.
template <int K>
struct Methods {
    static PyObject* type_of_m(PyObject*, PyObject*) { return type_of(Kind(K)); }
    static PyObject* cast_to_m(PyObject*, PyObject* v) { return cast<false>(Kind(K), v); }
    static PyObject* cast_as_m(PyObject*, PyObject* v) { return cast<true>(Kind(K), v); }
    static PyObject* is_assignable_m(PyObject*, PyObject* v) { return is_assignable(Kind(K), v); }
    static PyObject* reinterpret_m(PyObject*, PyObject* v) { return reinterpret(Kind(K), v); }
    // Writes entries 0 to 6, so the caller's table needs room for seven from `out` on. No
    // terminating entry is written.
    static void fill(PyMethodDef* out) {
        out[0] = {"get_type", wrapClrObject_get_type, METH_NOARGS, nullptr};
        out[1] = {"_type_of", type_of_m, METH_NOARGS | METH_STATIC, nullptr};
        out[2] = {"_cast_to", cast_to_m, METH_O | METH_STATIC, nullptr};
        // Not static, unlike the other cast helpers, so it is called on an instance. One function
        // serves every kind, because it ignores its arguments.
        out[3] = {"_cast_from", cast_from, METH_O, nullptr};
        out[4] = {"_is_assignable", is_assignable_m, METH_O | METH_STATIC, nullptr};
        out[5] = {"_reinterpret_obj", reinterpret_m, METH_O | METH_STATIC, nullptr};
        out[6] = {"_cast_as", cast_as_m, METH_O | METH_STATIC, nullptr};
    }
};

}  // namespace

void fn_interop_cast_methods(Kind kind, PyMethodDef* out) {
    // Turns the run-time kind into a template argument. Stream is the default, so a kind without a
    // case of its own would get Stream's methods.
    switch (kind) {
    case PyInteropHost::Disposable: return Methods<PyInteropHost::Disposable>::fill(out);
    case PyInteropHost::Iter: return Methods<PyInteropHost::Iter>::fill(out);
    case PyInteropHost::Iterable: return Methods<PyInteropHost::Iterable>::fill(out);
    case PyInteropHost::ICol: return Methods<PyInteropHost::ICol>::fill(out);
    case PyInteropHost::IList: return Methods<PyInteropHost::IList>::fill(out);
    case PyInteropHost::Array: return Methods<PyInteropHost::Array>::fill(out);
    case PyInteropHost::ArrList: return Methods<PyInteropHost::ArrList>::fill(out);
    case PyInteropHost::ColBase: return Methods<PyInteropHost::ColBase>::fill(out);
    case PyInteropHost::RoColBase: return Methods<PyInteropHost::RoColBase>::fill(out);
    default: return Methods<PyInteropHost::Stream>::fill(out);
    }
}
