#include "object_args.h"

#include <structmember.h>

#include <cstddef>

#include "../conversion/datetime_conversion.h"
#include "../conversion/decimal_conversion.h"
#include "../conversion/guid_conversion.h"
#include "../core/markers.h"
#include "../conversion/number_conversion.h"
#include "object_base.h"

namespace {

int unknown_variant() {
    PyErr_SetString(PyExc_TypeError, "unknown variant type");
    return 0;
}

// The kinds decided by type comparisons alone, before any module lookup:
// the kind, or -1 when the value needs the further tests.
int32_t quick_kind(PyObject* object) {
    if (object == Py_None) return kVariantNone;
    if (PyBool_Check(object)) return kVariantBool;
    if (PyLong_CheckExact(object)) return kVariantInteger;
    return -1;
}

// Kinds of the standard value classes: 0 when none applies, -1 with an error.
int32_t value_class_kind(PyObject* object) {
    int kind = fn_py_decimal_variant_kind(object);
    if (kind) return kind;
    int uuid = fn_is_py_uuid(object);
    if (uuid) return uuid < 0 ? -1 : kVariantGuid;
    return fn_py_datetime_variant_kind(object);
}

int32_t builtin_kind(PyObject* object) {
    if (PyUnicode_Check(object)) return kVariantString;
    // memoryview cannot be subclassed, so its check is an exact one.
    bool bytes_like = PyBytes_Check(object) || PyByteArray_Check(object) || PyMemoryView_Check(object);
    if (bytes_like && PyObject_CheckBuffer(object)) return kVariantBytes;
    if (PyList_CheckExact(object)) return kVariantList;
    if (PyTuple_CheckExact(object)) return kVariantTuple;
    return 0;
}

// Whether the type's instances have room for a handle that nothing else
// uses: a marker copied onto a class of another layout must not make its
// dictionary, weak-reference list or slots pass for a .NET handle.
bool has_handle_layout(PyTypeObject* type) {
    const Py_ssize_t at = offsetof(PyClrObject, handle);
    if (type->tp_basicsize < static_cast<Py_ssize_t>(sizeof(PyClrObject))) return false;
    if (type->tp_dictoffset == at || type->tp_weaklistoffset == at) return false;
    for (PyMemberDef* member = type->tp_members; member && member->name; ++member)
        if (member->offset == at) return false;
    return true;
}

// A wrapped .NET object or value: its handle replaces the pointer. The
// module's own wrappers are known by their deallocator; other types by the
// host marker in their own dictionary.
int wrapped_kind(PyObject* object, VariantArg* out) {
    int host_kind = 0;
    if (!fn_is_this_module_clr_instance(object, &host_kind)) {
        int32_t marked_kind = 0;
        if (!fn_is_instance_has_host_markattr(object, &marked_kind)) return unknown_variant();
        if (!has_handle_layout(Py_TYPE(object))) return unknown_variant();
        host_kind = marked_kind;
    }
    ClrHandle handle = fn_handle_of(object);
    if (!handle) return unknown_variant();
    out->kind = host_kind == 0 ? kVariantRefObject : kVariantValueObject;
    out->value = handle;
    return 1;
}

}  // namespace

int fn_conv_py_variant_to_clr_variant(PyObject* object, VariantArg* out) {
    out->value = object;
    int32_t kind = quick_kind(object);
    if (kind < 0 && PyLong_Check(object)) {
        int member = fn_is_enum_type(Py_TYPE(object));
        if (member < 0) return 0;
        if (member) kind = kVariantInteger;
    }
    if (kind < 0 && PyFloat_Check(object)) kind = kVariantFloat;
    if (kind < 0) {
        kind = value_class_kind(object);
        if (kind < 0) return 0;
        if (kind == 0) kind = builtin_kind(object);
        if (kind == 0) return wrapped_kind(object, out);
    }
    out->kind = kind;
    return 1;
}
