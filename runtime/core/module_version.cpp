/*
 * Implements a version object of four integers and a display text, which Python code can read but
 * not set. Printing uses only the text, while comparison and hashing use only the four parts, so
 * two objects with equal parts but different texts are equal and hash alike.
 */
#include "module_version.h"

#include <initializer_list>

#include <structmember.h>

namespace {

void version_dealloc(PyObject* self) {
    Py_XDECREF(reinterpret_cast<PyShVersionObject*>(self)->view);
    PyObject_Free(self);
}

PyObject* version_repr(PyObject* self) {
    return PyUnicode_FromFormat("<%s: %U>", Py_TYPE(self)->tp_name,
                                reinterpret_cast<PyShVersionObject*>(self)->view);
}

PyObject* version_str(PyObject* self) {
    PyObject* view = reinterpret_cast<PyShVersionObject*>(self)->view;
    // tp_str has to return a new reference, and the object keeps its own.
    Py_INCREF(view);
    return view;
}

// 32-bit FNV-1a over the four parts as little-endian bytes.
Py_hash_t version_hash(PyObject* self) {
    auto* v = reinterpret_cast<PyShVersionObject*>(self);
    uint32_t hash = 2166136261u;
    for (int32_t part : {v->major, v->minor, v->patch, v->sub}) {
        uint32_t bits = static_cast<uint32_t>(part);
        // Lowest byte first: a part of 1 feeds in 1, 0, 0, 0, and a part of -1 feeds in 0xff four
        // times.
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (bits >> shift) & 0xffu;
            hash *= 16777619u;
        }
    }
    // The hash is read as signed, so 0xffffffff becomes -1. Python reserves -1 from tp_hash for an
    // error, hence -2.
    Py_hash_t result = static_cast<int32_t>(hash);
    return result == -1 ? -2 : result;
}

PyShVersionRef parts_of(PyObject* self) {
    auto* v = reinterpret_cast<PyShVersionObject*>(self);
    return PyShVersionRef{v->major, v->minor, v->patch, v->sub};
}

PyObject* version_richcompare(PyObject* a, PyObject* b, int op) {
    // parts_of casts without checking, so both operands must be exactly this type first.
    if (Py_TYPE(a) != &PyShVersionType || Py_TYPE(b) != &PyShVersionType) Py_RETURN_NOTIMPLEMENTED;
    int order = PyShVersionAttr_Compare(parts_of(a), parts_of(b));
    Py_RETURN_RICHCOMPARE(order, 0, op);
}

PyMemberDef version_members[] = {
    {const_cast<char*>("major"), T_INT, offsetof(PyShVersionObject, major), READONLY, nullptr},
    {const_cast<char*>("minor"), T_INT, offsetof(PyShVersionObject, minor), READONLY, nullptr},
    {const_cast<char*>("patch"), T_INT, offsetof(PyShVersionObject, patch), READONLY, nullptr},
    {const_cast<char*>("sub"), T_INT, offsetof(PyShVersionObject, sub), READONLY, nullptr},
    {const_cast<char*>("view"), T_OBJECT, offsetof(PyShVersionObject, view), READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr}};

PyTypeObject make_version_type() {
    PyTypeObject type = {PyVarObject_HEAD_INIT(nullptr, 0)};
    type.tp_name = "zorvex.velto._ModuleVersionType";
    type.tp_basicsize = sizeof(PyShVersionObject);
    type.tp_dealloc = version_dealloc;
    type.tp_repr = version_repr;
    type.tp_str = version_str;
    type.tp_hash = version_hash;
    type.tp_richcompare = version_richcompare;
    type.tp_members = version_members;
    // Without Py_TPFLAGS_BASETYPE Python code cannot subclass the type, which suits the exact type
    // test in version_richcompare.
    type.tp_flags = 0;
    return type;
}

}  // namespace

PyTypeObject PyShVersionType = make_version_type();

int PyShVersionAttr_Compare(const PyShVersionRef& reference, const PyShVersionRef& version) {
    const int32_t left[] = {reference.major, reference.minor, reference.patch, reference.sub};
    const int32_t right[] = {version.major, version.minor, version.patch, version.sub};
    for (int i = 0; i < 4; ++i)
        if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
    return 0;
}

PyObject* PyShVersionAttr_Create(int32_t major, int32_t minor, int32_t patch, int32_t sub, const char* text) {
    // The text is made first, so a failure here leaves no half-filled object for version_dealloc
    // to see.
    PyObject* view = PyUnicode_FromString(text);
    if (!view) return nullptr;
    auto* self = PyObject_New(PyShVersionObject, &PyShVersionType);
    if (!self) {
        Py_DECREF(view);
        return nullptr;
    }
    self->major = major;
    self->minor = minor;
    self->patch = patch;
    self->sub = sub;
    self->view = view;
    return reinterpret_cast<PyObject*>(self);
}

PyObject* PyShVersionAttr_GetView(PyObject* version) {
    // The reference is borrowed and lasts only as long as the version object holds it.
    return reinterpret_cast<PyShVersionObject*>(version)->view;
}
