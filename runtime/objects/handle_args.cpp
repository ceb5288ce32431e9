// Taking the .NET handle out of a wrapped object.
#include "handle_args.h"

#include "../core/markers.h"
#include "object_base.h"

namespace {

// A sibling module of the same maker builds its wrappers as this module
// does: static types whose instances are a PyClrObject. The host marker
// alone proves nothing, since any Python class can carry it; a heap type or
// a smaller instance is never a wrapper, whatever its dictionary says.
bool has_wrapper_layout(PyTypeObject* type) {
    return !PyType_HasFeature(type, Py_TPFLAGS_HEAPTYPE) && type->tp_itemsize == 0 &&
           type->tp_basicsize >= static_cast<Py_ssize_t>(sizeof(PyClrObject));
}

bool wrapper_kind(PyObject* obj, int32_t* kind) {
    int own_kind;
    if (fn_is_this_module_clr_instance(obj, &own_kind)) {
        *kind = own_kind;
        return true;
    }
    return has_wrapper_layout(Py_TYPE(obj)) && fn_is_instance_has_host_markattr(obj, kind);
}

}  // namespace

int fn_conv_py_obj_to_clr_refobj_not_null_handle(PyObject* obj, ClrHandle* out) {
    int32_t kind;
    if (!wrapper_kind(obj, &kind) || kind != kHandleRefObject) return 0;
    *out = fn_handle_of(obj);
    return 1;
}

int fn_conv_py_obj_to_clr_gen_not_null_handle(PyObject* obj, VariantArg* out) {
    int32_t kind;
    if (!wrapper_kind(obj, &kind)) return 0;
    out->kind = kind;
    out->value = fn_handle_of(obj);
    return 1;
}

int fn_conv_py_obj_to_clr_gen_handle(PyObject* obj, VariantArg* out) {
    if (obj == Py_None) {
        out->kind = kHandleRefObject;
        out->value = nullptr;
        return 1;
    }
    return fn_conv_py_obj_to_clr_gen_not_null_handle(obj, out);
}
