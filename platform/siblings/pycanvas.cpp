// Stand-in zorvex.pycanvas: .NET colour and size values.
#include "sibling.h"

#include <structmember.h>

namespace {

struct Color {
    PyObject_HEAD
    ShlColorObject record;
};

struct Size {
    PyObject_HEAD
    ShlSizeObject record;
};

PyObject* color_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"argb", "known_color", nullptr};
    unsigned int argb = 0;
    int known = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|Ii", const_cast<char**>(keywords), &argb, &known)) return nullptr;
    auto* self = reinterpret_cast<Color*>(type->tp_alloc(type, 0));
    if (self) self->record = ShlColorObject{argb, known, 0, 0};
    return reinterpret_cast<PyObject*>(self);
}

PyObject* color_repr(PyObject* self) {
    return PyUnicode_FromFormat("Color(argb=0x%08x)", reinterpret_cast<Color*>(self)->record.argb);
}

PyObject* color_eq(PyObject* a, PyObject* b, int op);

PyMemberDef color_members[] = {
    {const_cast<char*>("argb"), T_UINT, offsetof(Color, record) + offsetof(ShlColorObject, argb), READONLY, nullptr},
    {const_cast<char*>("known_color"), T_INT, offsetof(Color, record) + offsetof(ShlColorObject, known_color), READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr}};

PyTypeObject ColorType = [] {
    PyTypeObject t = {PyVarObject_HEAD_INIT(nullptr, 0)};
    t.tp_name = "zorvex.pycanvas.Color";
    t.tp_basicsize = sizeof(Color);
    t.tp_flags = Py_TPFLAGS_DEFAULT;
    t.tp_new = color_new;
    t.tp_repr = color_repr;
    t.tp_richcompare = color_eq;
    t.tp_members = color_members;
    return t;
}();

PyObject* color_eq(PyObject* a, PyObject* b, int op) {
    if (!PyObject_TypeCheck(b, &ColorType) || (op != Py_EQ && op != Py_NE)) Py_RETURN_NOTIMPLEMENTED;
    bool same = reinterpret_cast<Color*>(a)->record.argb == reinterpret_cast<Color*>(b)->record.argb;
    return PyBool_FromLong(op == Py_EQ ? same : !same);
}

PyMemberDef size_members[] = {
    {const_cast<char*>("width"), T_INT, offsetof(Size, record) + offsetof(ShlSizeObject, width), READONLY, nullptr},
    {const_cast<char*>("height"), T_INT, offsetof(Size, record) + offsetof(ShlSizeObject, height), READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr}};

PyTypeObject SizeType = [] {
    PyTypeObject t = {PyVarObject_HEAD_INIT(nullptr, 0)};
    t.tp_name = "zorvex.pycanvas.Size";
    t.tp_basicsize = sizeof(Size);
    t.tp_flags = Py_TPFLAGS_DEFAULT;
    t.tp_members = size_members;
    return t;
}();

int32_t color_to_clr(ClrPyObject object, ShlColorObject* out) {
    auto* py = static_cast<PyObject*>(object);
    if (!PyObject_TypeCheck(py, &ColorType)) return 0;
    *out = reinterpret_cast<Color*>(py)->record;
    return 1;
}

ClrPyObject color_to_py(const ShlColorObject* record) {
    auto* self = PyObject_New(Color, &ColorType);
    if (self) self->record = *record;
    return self;
}

ClrPyObject size_to_py(const ShlSizeObject* record) {
    auto* self = PyObject_New(Size, &SizeType);
    if (self) self->record = *record;
    return self;
}

void* color_slots[] = {reinterpret_cast<void*>(color_to_clr), reinterpret_cast<void*>(color_to_py)};
void* size_slots[] = {nullptr, reinterpret_cast<void*>(size_to_py)};

PyModuleDef definition = {PyModuleDef_HEAD_INIT, "zorvex.pycanvas", nullptr, -1, nullptr,
                          nullptr, nullptr, nullptr, nullptr};

}  // namespace

PyMODINIT_FUNC PyInit_pycanvas() {
    PyObject* module = sibling_create(&definition, "pycanvas");
    if (!module) return nullptr;
    if (sibling_add_type(module, "Color", &ColorType) < 0 || sibling_add_type(module, "Size", &SizeType) < 0 ||
        sibling_add_capsule(module, "pycanvas", "_C_APITV1_Color", color_slots) < 0 ||
        sibling_add_capsule(module, "pycanvas", "_C_APITV1_Size", size_slots) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
